/*
 * Tests RunExport, which runs an export's write and reports through a UiPort. An EDataExportError
 * becomes exactly one message and a RunOutcome, and the older file stays as it was. Any other
 * exception reaches the caller with no message. RecordingUi keeps each message so that text,
 * caption, icon and buttons can be checked.
 */
#include "export/ExportRun.h"

#include "ExportFixture.h"
#include "export/DataExportError.h"
#include "support/FileBytes.h"
#include "support/RecordingUi.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace zr {
namespace {

namespace fs = std::filesystem;

using test::RecordingUi;

class ExportRunTest : public test::ExportFixture {
protected:
    fs::path File() const { return folder_.Path() / "out.xml"; }
};

TEST_F(ExportRunTest, ExportErrorsAreShownAndTurnedIntoResults) {
    struct Case {
        const char* what;
        std::optional<EDataExportError> error;
        RunOutcome result;
        std::optional<MessageIcon> icon; // no message when empty
    };
    // The error code selects outcome and icon. The equity mismatch stops the run with an
    // information icon, while the totals and empty-label codes fail it with an error icon.
    const Case cases[] = {
        {"success", std::nullopt, RunOutcome::Written, std::nullopt},
        {"equity statement disagrees",
         EDataExportError("株主資本等変動計算書が一致しません。", "SetDataNode",
                          kExportErrorEquity),
         RunOutcome::Stopped, MessageIcon::Information},
        {"totals failed",
         EDataExportError("決算書の集計処理に失敗しました。", "SetDataNode", kExportErrorTotals),
         RunOutcome::Failed, MessageIcon::Error},
        {"empty print name",
         EDataExportError("決算書項目で空の印刷名称が存在します。", "", kExportErrorEmptyLabel),
         RunOutcome::Failed, MessageIcon::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The older content shows that success replaces the file and a failed export leaves it
        // untouched.
        test::WriteBytes(File(), "older file");
        test::SkeletonExport exportObject(0, "", AppInfo());
        exportObject.ExportFile = File().string();
        exportObject.WriteData = [&](TXmlSaveDoc& doc) {
            doc.AddNode(nullptr, "DATA");
            if (c.error) {
                // The throw comes after DATA is added, so a half-built document exists but is
                // never saved.
                throw *c.error;
            }
        };
        RecordingUi ui;

        EXPECT_EQ(RunExport(exportObject, ui), c.result);

        if (!c.icon) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_NE(test::ReadBytes(File()).find("<DATA/></REPORT>"), std::string::npos);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        // The text is what() and Where, each followed by a carriage return, even when Where is
        // empty as in the last case.
        EXPECT_EQ(ui.messages[0].text, std::string(c.error->what()) + "\r" + c.error->Where + "\r");
        EXPECT_EQ(ui.messages[0].caption, exportObject.Caption);
        EXPECT_EQ(ui.messages[0].icon, *c.icon);
        EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(test::ReadBytes(File()), "older file");
    }
}

// An exception that is not an export error passes through without a message, and no file is
// created.
TEST_F(ExportRunTest, OtherFailuresReachTheCallerWithoutMessageOrFile) {
    test::SkeletonExport exportObject(0, "", AppInfo());
    exportObject.ExportFile = File().string();
    exportObject.WriteData = [](TXmlSaveDoc&) { throw std::runtime_error("database gone"); };
    RecordingUi ui;

    EXPECT_THROW(RunExport(exportObject, ui), std::runtime_error);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(fs::exists(File()));
}

// Saving into a missing folder throws filesystem_error, which RunExport passes on instead of
// showing it as an export error.
TEST_F(ExportRunTest, AFileThatCannotBeSavedIsNotAnExportError) {
    test::SkeletonExport exportObject(0, "", AppInfo());
    exportObject.ExportFile = (folder_.Path() / "missing" / "out.xml").string();
    RecordingUi ui;

    EXPECT_THROW(RunExport(exportObject, ui), fs::filesystem_error);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace zr
