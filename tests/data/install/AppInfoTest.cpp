/*
 * Checks how AppInfo.ini is loaded into TAppInfoRec, which result code each failure gives and the
 * text shown for it, and how missing or non-numeric numbers default. It also checks how
 * CopyAppInfo turns the record into AppConstants, including the names of the initial data files
 * and the partner theme colours. LoadAppInfo takes a folder and fills the record passed in,
 * returning a result code.
 */
#include "data/install/AppInfo.h"

#include "data/install/AppConstants.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

TEST(LoadAppInfo, ReadsTheStandardInstallationFile) {
    TAppInfoRec record;
    // Reads the AppInfo.ini kept in the source tree's config folder.
    ASSERT_EQ(LoadAppInfo(fs::path(ZR_SOURCE_DIR) / "config", record), kAppInfoLoaded);
    EXPECT_EQ(record.Application.OEM, "Tavrel");
    EXPECT_EQ(record.Application.RegKey, "SOFTWARE\\Tavrel");
    EXPECT_EQ(record.Company.Name, "タブレル株式会社");
    EXPECT_EQ(record.Company.URL, "https://tavrel.example/");
    EXPECT_EQ(record.Zaimu.AppName, "qdzaimu");
    EXPECT_EQ(record.Zaimu.AppTitle, "クエンダ財務");
    EXPECT_EQ(record.Zaimu.RegKey, "QdZaimu");
    EXPECT_EQ(record.Zaimu.HomeDir, "tavrel/quendazaimu");
    EXPECT_EQ(record.Zaimu.DataInitFile, "qdinit%d.fdb");
    EXPECT_EQ(record.Zaimu.DataListCnt, 120);
}

// An empty OEM and a missing Application section give the same result. Bytes that cannot be
// decoded give their own result, and an OEM value alone is enough to load.
TEST(LoadAppInfo, ResultTellsWhyNothingUsableWasRead) {
    struct Case {
        const char* what;
        // With no bytes, no file is written, so the folder is empty.
        std::optional<std::string> bytes; // no file when empty
        int result;
    };
    const Case cases[] = {
        {"no file", std::nullopt, kAppInfoMissing},
        {"OEM empty", "[Application]\r\nOEM=\r\nSince=2009\r\n", kAppInfoNoOem},
        {"no Application section", "[Zaimu]\r\nAppName=qdzaimu\r\n", kAppInfoNoOem},
        {"bytes that are not CP932", "[Application]\r\nOEM=\x85\x40\r\n", kAppInfoUnreadable},
        {"OEM only", "[Application]\r\nOEM=X\r\n", kAppInfoLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, so no file from an earlier case is read.
        test::TestFolder folder;
        if (c.bytes) {
            test::WriteBytes(folder.Path() / "AppInfo.ini", *c.bytes);
        }
        TAppInfoRec record;
        EXPECT_EQ(LoadAppInfo(folder.Path(), record), c.result);
    }
}

TEST(LoadAppInfo, EachFailureHasItsOwnText) {
    const std::string end = "\rアプリケーションを強制終了します。";
    EXPECT_EQ(AppInfoFailureText(kAppInfoLoaded), "");
    EXPECT_EQ(AppInfoFailureText(kAppInfoMissing),
              "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。" + end);
    EXPECT_EQ(AppInfoFailureText(kAppInfoNoOem),
              "アプリケーションの設定ファイル(AppInfo.ini)の値を参照できませんでした。" + end);
    // -2 gets the same text as kAppInfoUnreadable.
    for (const int result : {-2, kAppInfoUnreadable}) {
        EXPECT_EQ(AppInfoFailureText(result),
                  "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。" + end);
    }
}

// A value that is not a number reads as 0, like a missing key, while an empty DataListCnt falls
// back to 120 rather than 0.
TEST(LoadAppInfo, NumbersDefaultWhenMissingOrNotNumbers) {
    test::TestFolder folder;
    test::WriteBytes(folder.Path() / "AppInfo.ini",
                     "[Application]\r\nOEM=X\r\nVerMajorDiff=2\r\nVerMinorDiff=abc\r\n"
                     "[Zaimu]\r\nDataListCnt=\r\n");
    TAppInfoRec record;
    ASSERT_EQ(LoadAppInfo(folder.Path(), record), kAppInfoLoaded);
    EXPECT_EQ(record.Application.VerMajorDiff, 2);
    EXPECT_EQ(record.Application.VerMinorDiff, 0);
    EXPECT_EQ(record.Application.VerRevDiff, 0);
    EXPECT_EQ(record.Zaimu.DataListCnt, 120);
}

TEST(AppConstants, CopiesAppInfoAndNamesTheInitialDataFiles) {
    TAppInfoRec record;
    record.Company.Name = "タブレル株式会社";
    record.Zaimu.DataFile = "qdacc.fdb";
    record.Zaimu.DataListCnt = 50;
    record.Zaimu.DataInitFile = "qdinit%d.fdb";

    const AppConstants constants = CopyAppInfo(record, false);
    EXPECT_EQ(constants.CompanyName, "タブレル株式会社");
    EXPECT_EQ(constants.DataFile, "qdacc.fdb");
    EXPECT_EQ(constants.DataListCnt, 50);
    // The five names come from putting five fixed numbers, in this order, where the pattern holds
    // %d.
    EXPECT_EQ(constants.InitialDataFiles,
              (std::array<std::string, 5>{"qdinit11.fdb", "qdinit21.fdb", "qdinit22.fdb",
                                          "qdinit23.fdb", "qdinit31.fdb"}));
    EXPECT_FALSE(constants.PartnerThemeColours);
}

// The result is the pattern unchanged, so the pattern is substituted as text and never handed to a
// format function.
TEST(AppConstants, InitialDataPatternIsNeverUsedAsAFormat) {
    TAppInfoRec record;
    record.Zaimu.DataInitFile = "init%s%n.fdb";
    EXPECT_EQ(CopyAppInfo(record, false).InitialDataFiles[0], "init%s%n.fdb");
}

// The partner test compares the OEM exactly and is case-sensitive. Passing true to CopyAppInfo
// brings the three colours whatever the record holds.
TEST(AppConstants, PartnerEditionIsTheExactOemAndBringsItsColours) {
    for (const auto& [oem, partner] : std::initializer_list<std::pair<const char*, bool>>{
             {"VelmarcData", true}, {"velmarcdata", false}, {"Tavrel", false}}) {
        TAppInfoRec record;
        record.Application.OEM = oem;
        EXPECT_EQ(IsPartnerEdition(record), partner) << oem;
    }
    TAppInfoRec record;
    const auto colours = CopyAppInfo(record, true).PartnerThemeColours;
    ASSERT_TRUE(colours);
    EXPECT_EQ(*colours, (std::array<std::uint32_t, 3>{15925230, 14090184, 32768}));
}

} // namespace
} // namespace zr
