#include "export/ExportRun.h"

#include "export/Cp932XmlEncoding.h"
#include "export/DataExportError.h"
#include "export/XmlSaveDoc.h"

namespace zr {

int RunExport(TComDataExport& exportObject, UiPort& ui) {
    try {
        TXmlSaveDoc doc("1.0", kShiftJisEncoding);
        exportObject.SetSystemNode(doc);
        exportObject.SetBasicNode(doc);
        exportObject.SetDataNode(doc);
        doc.SaveToFile(exportObject.ExportFile);
        return kExportWritten;
    } catch (const EDataExportError& error) {
        const std::string text = std::string(error.what()) + "\r" + error.Where + "\r";
        const bool information = error.ErrorCode == kExportErrorEquity;
        ui.ShowMessage(text, exportObject.Caption,
                       information ? MessageIcon::Information : MessageIcon::Error,
                       MessageButtons::Ok);
        return information ? kExportStopped : kExportFailed;
    }
}

} // namespace zr
