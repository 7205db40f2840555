/*
 * Checks ReadSisetReg against a fresh settings database. A missing setting is written back with
 * its default, stored text is converted by the type the caller asks for, a transaction the caller
 * opened is left open, and rows under another setting code are not seen. Each test reads through
 * the fixture's dm and inspects rows with the fixture's own queries.
 */
#include "export/ReadSisetReg.h"

#include "SettingsDatabase.h"

namespace zr::test {
namespace {

using ReadSisetRegTest = SettingsDatabaseTest;

// Every setting here is written and read under this group, and it matches the group PutFacility
// and Facility use.
constexpr const char* kGroup = "施設別決算書";

TEST_F(ReadSisetRegTest, StoresAMissingSettingWithItsDefault) {
    // No row exists for this code, so the default text "0" is read as an amount and also stored.
    const SettingValue value = ReadSisetReg(dm, "", kGroup, "利益金処分１￥(0)", "金額", "0");

    EXPECT_EQ(value, SettingValue(Amount()));
    // The function started and ended its own transaction here, because none was open before the
    // call.
    EXPECT_FALSE(dm.IBTransactionDAT.InTransaction());
    // The row is stored with the requested type and the default text, not the converted value.
    EXPECT_EQ(Facility("利益金処分１￥(0)"), std::make_pair(std::string("金額"), std::string("0")));
}

// Each text is stored as type 文字, so only the type passed to the read decides the conversion. Text
// that does not parse gives the empty value of that type: "十二" as an integer gives 0 and "百円"
// gives a zero amount. "1" read as a logical value gives false. Types outside the known set give
// the string "Data Type Error". The default "999" is never returned, because every key exists.
TEST_F(ReadSisetRegTest, ConvertsTheStoredTextByTheTypeAskedFor) {
    struct Case {
        const char* text;
        const char* type;
        SettingValue expected;
    };
    const Case cases[] = {
        {"損失金処理（案）", "文字", std::string("損失金処理（案）")},
        {"", "文字", std::string()},
        {"true", "論理", true},
        {"1", "論理", false},
        {"12", "整数", 12},
        {"十二", "整数", 0},
        {"1250000", "金額", Amount::FromYen(1250000)},
        {"百円", "金額", Amount()},
        {"2009/06/28", "日付", Date::FromYmd(2009, 6, 28)},
        {"平成21年", "日付", Date()},
        {"3.5", "実数", std::string("Data Type Error")},
        {"3.5", "数", std::string("Data Type Error")},
    };
    // Numbering the keys gives each case its own row, since SISETREG's primary key (SCODE, RGROUP,
    // RCODE) would reject a repeated code.
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "設定" + std::to_string(++n);
        PutFacility(key, "文字", c.text);
        EXPECT_EQ(ReadSisetReg(dm, "", kGroup, key, c.type, "999"), c.expected)
            << c.text << " as " << c.type;
    }
}

TEST_F(ReadSisetRegTest, LeavesATransactionItDidNotStartOpen) {
    // A transaction opened by the caller before the read.
    dm.IBTransactionDAT.Start();

    ReadSisetReg(dm, "", kGroup, "タイトル－(0)", "文字", "損失金処理（案）");

    EXPECT_TRUE(dm.IBTransactionDAT.InTransaction());
    // After the rollback the default row is gone, which shows it was written inside the caller's
    // transaction and not committed on its own.
    dm.IBTransactionDAT.Rollback();
    EXPECT_EQ(Facility("タイトル－(0)"), std::nullopt);
}

// A row stored under code '01' is read only with '01'. Asking with the empty code finds no row and
// gets the default.
TEST_F(ReadSisetRegTest, KeepsTheSettingCodeApart) {
    Sql("INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT)"
        " VALUES('01','施設別決算書','タイトル＋(0)','文字','病院の利益処分');");

    EXPECT_EQ(ReadSisetReg(dm, "01", kGroup, "タイトル＋(0)", "文字", "既定"),
              SettingValue(std::string("病院の利益処分")));
    EXPECT_EQ(ReadSisetReg(dm, "", kGroup, "タイトル＋(0)", "文字", "既定"),
              SettingValue(std::string("既定")));
}

} // namespace
} // namespace zr::test
