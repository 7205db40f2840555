#include "export/ExportRun.h"

#include "export/Cp932XmlEncoding.h"
#include "export/DataExportError.h"
#include "export/XmlSaveDoc.h"
#include "platform/StopRequest.h"

namespace zr {

RunOutcome RunExport(TComDataExport& exportObject, UiPort& ui) {
    try {
        TXmlSaveDoc doc("1.0", kShiftJisEncoding);
        exportObject.SetSystemNode(doc);
        exportObject.SetBasicNode(doc);
        exportObject.SetDataNode(doc);
        // Work that was asked to stop may have been cut short in a way it did not notice: its
        // file is never written.
        ThrowIfStopRequested();
        doc.SaveToFile(exportObject.ExportFile);
        return RunOutcome::Written;
    } catch (const EDataExportError& error) {
        // What failed was stopped on purpose.
        ThrowIfStopRequested();
        const std::string text = std::string(error.what()) + "\r" + error.Where + "\r";
        const bool information = error.ErrorCode == kExportErrorEquity;
        ui.ShowMessage(text, exportObject.Caption,
                       information ? MessageIcon::Information : MessageIcon::Error,
                       MessageButtons::Ok);
        return information ? RunOutcome::Stopped : RunOutcome::Failed;
    }
}

} // namespace zr
