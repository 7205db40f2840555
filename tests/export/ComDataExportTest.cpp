/*
 * Tests TComDataExport through SkeletonExport. The written file is compared byte for byte with
 * stored fixtures. The product name and version are looked up in the file-based registry. The
 * settings the constructor reads from Zenomu.ini are checked against what the destructor writes
 * back. Each test gets the fixture's own application-data folder, and the loops clear it with
 * remove_all so that no case sees another's registry or settings.
 */
#include "export/ComDataExport.h"

#include "ExportFixture.h"
#include "export/ExportRun.h"
#include "platform/IniFile.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>
#include <memory>

namespace zr {
namespace {

namespace fs = std::filesystem;

class ComDataExportTest : public test::ExportFixture {};

// UiPort for runs that must stay silent. Any message fails the test, yet is answered Ok so the run
// can finish. Progress and cursor calls do nothing.
class NoUi : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon,
                              MessageButtons) override {
        ADD_FAILURE() << "unexpected message: " << text;
        return MessageAnswer::Ok;
    }
    void OpenProgress(const std::string&, const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}
};

TEST_F(ComDataExportTest, SkeletonFileMatchesTheFixtureByteForByte) {
    struct Case {
        const char* what;
        const char* subKey;
        const char* fixture;
        const char* caption;
    };
    // The company name holds characters found only in the Windows code page and an ampersand, so
    // the fixtures pin both encoding and escaping. The caption ends in the product name when the
    // accounting product is registered, and in nothing when only another product's subkey exists.
    const Case cases[] = {
        {"no subkey of the product", "QdKyuyo0901", "skeleton.xml",
         "法人税のゼノム（平成21年度版 以降） from "},
        {"product installed", "QdZaimu0901", "skeleton-registered.xml",
         "法人税のゼノム（平成21年度版 以降） from クエンダ財務"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(AppData());
        // RegisterProduct recreates the ini folder that remove_all has just deleted.
        RegisterProduct(c.subKey, "クエンダ財務", "9.1.0");
        const fs::path file = folder_.Path() / "out.xml";

        test::SkeletonExport exportObject(0, "", AppInfo());
        exportObject.CompanyName = "株式会社～①㈱ & Co";
        exportObject.PeriodStart = Date::FromYmd(2024, 4, 1);
        exportObject.PeriodEnd = Date::FromYmd(2025, 3, 31);
        exportObject.ExportFile = file.string();
        NoUi ui;
        // ASSERT ends the case here, because the comparisons below need the written file.
        ASSERT_EQ(RunExport(exportObject, ui), RunOutcome::Written);

        EXPECT_EQ(exportObject.Caption, c.caption);
        EXPECT_EQ(test::ReadBytes(file),
                  test::ReadBytes(fs::path(ZR_SOURCE_DIR) / "tests/export/fixtures" / c.fixture));
    }
}

// Only the accounting code's subkeys of major version 9 count, and the code is matched regardless
// of case. QDZAIMU0905 wins over QdZaimu0901, while the version 10 key and the QdKyuyo product are
// passed over.
TEST_F(ComDataExportTest, TakesTheLastSubkeyOfTheProductsMajorVersion9) {
    RegisterProduct("QdZaimu0901", "old", "9.0.1");
    RegisterProduct("QDZAIMU0905", "newest 9", "9.5.0");
    RegisterProduct("QdZaimu1009", "version 10", "10.0.9");
    RegisterProduct("QdKyuyo0909", "other product", "9.9.0");

    test::SkeletonExport exportObject(0, "", AppInfo());
    EXPECT_EQ(exportObject.ProgramName, "newest 9");
    EXPECT_EQ(exportObject.ProgramVer, "9.5.0");
}

// With no registry file, name and version stay empty, but the constructor still creates the ini
// folder.
TEST_F(ComDataExportTest, WithoutRegistryFileTheProductIsUnknown) {
    test::SkeletonExport exportObject(0, "", AppInfo());
    EXPECT_EQ(exportObject.ProgramName, "");
    EXPECT_EQ(exportObject.ProgramVer, "");
    EXPECT_TRUE(fs::is_directory(IniDir()));
}

TEST_F(ComDataExportTest, ExportFileIsRememberedOnlyWhenStartedDirectly) {
    struct Case {
        const char* what;
        int launchId;
        const char* argumentFile;
        int functionId;
        const char* exportFile;      // after construction
        const char* savedExportFile; // in the settings after destruction
    };
    // Started directly (launch id 0), the object gets function id 3 and the remembered EXPORTFILE,
    // and the path set during the run is saved. Launched with id 7, the argument file replaces the
    // path for this run only, and the saved EXPORTFILE keeps its earlier value. The company name
    // is saved in both cases.
    const Case cases[] = {
        {"started directly", 0, "", 3, "/last/run.xml", "/this/run.xml"},
        {"launched", 7, "/host/named.xml", 7, "/host/named.xml", "/last/run.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(AppData());
        fs::create_directories(IniDir());
        {
            // Scoped so that UpdateFile has written the settings before the export object reads
            // them.
            IniFile settings(IniDir() / "Zenomu.ini");
            settings.WriteString("HOJINZEI", "DATA", "/data/folder");
            settings.WriteString("HOJINZEI", "KOMONSAKI", "前回の会社");
            settings.WriteString("HOJINZEI", "EXPORTFILE", "/last/run.xml");
            settings.UpdateFile();
        }
        {
            // Leaving this block destroys the object, which saves the settings checked below.
            test::SkeletonExport exportObject(c.launchId, c.argumentFile, AppInfo());
            EXPECT_EQ(exportObject.LaunchFunctionId, c.launchId);
            EXPECT_EQ(exportObject.FunctionId, c.functionId);
            EXPECT_EQ(exportObject.ExportFile, c.exportFile);
            EXPECT_EQ(exportObject.DataFolder, "/data/folder");
            EXPECT_EQ(exportObject.CompanyName, "前回の会社");
            exportObject.CompanyName = "今回の会社";
            exportObject.ExportFile = "/this/run.xml";
        }
        const IniFile saved(IniDir() / "Zenomu.ini");
        EXPECT_EQ(saved.ReadString("HOJINZEI", "KOMONSAKI"), "今回の会社");
        EXPECT_EQ(saved.ReadString("HOJINZEI", "DATA"), "/data/folder");
        EXPECT_EQ(saved.ReadString("HOJINZEI", "EXPORTFILE"), c.savedExportFile);
    }
}

// A plain file in place of the ini folder makes SaveSettings throw filesystem_error. The reset
// then shows that destruction, which saves again, still completes.
TEST_F(ComDataExportTest, SettingsThatCannotBeSavedAreReportedButDoNotStopDestruction) {
    auto exportObject = std::make_unique<test::SkeletonExport>(0, "", AppInfo());
    fs::remove_all(IniDir());
    test::WriteBytes(IniDir(), "a file where the settings folder was");

    EXPECT_THROW(exportObject->SaveSettings(), fs::filesystem_error);
    exportObject.reset();
}

} // namespace
} // namespace zr
