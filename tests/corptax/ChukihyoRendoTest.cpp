/*
 * Tests the notes block: the fixed table of note items with hierarchical identifiers and XBRL
 * keys, the rewriting of the tax-method wording, the formatting of values by type, and
 * TChukihyoRendoIO loading stored rows from KESSAN_CHUKIHYO_RENDO for WriteNotes to nest into XML.
 * The table test checks the invariants the writer relies on: unique identifiers and keys, parents
 * listed before children, and levels that follow the identifiers. The database tests replace the
 * stored rows, load them and compare the written block.
 */
#include "EquityFixture.h"
#include "corptax/ChukihyoRendoIO.h"
#include "export/XmlSaveDoc.h"
#include "fb/Error.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace zr {
namespace {

using test::ReadBytes;

TEST(ChukihyoRendoTable, HoldsTheNoteItemsWithIdentifiersThatNameTheirParents) {
    const TChukihyoRendoList& table = ChukihyoRendoTable();
    // Seq runs 1 to 179 in table order, so a record's index is Seq - 1.
    ASSERT_EQ(table.size(), 179u);
    EXPECT_EQ(table.front().Id, "ID-0");
    EXPECT_EQ(table.front().XbrlKey, "ListNotesNonConsolidated");
    EXPECT_EQ(table.front().ParentId, "");
    EXPECT_EQ(table.back().Id, "ID-0-12-2");
    EXPECT_EQ(table.back().XbrlKey, "ItemDescriptionOtherNotes");

    std::set<std::string> ids;
    std::set<std::string> keys;
    std::map<std::string, int> types;
    std::map<int, int> depths;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TChukihyoRendoRec& rec = table[i];
        EXPECT_EQ(rec.Seq, static_cast<int>(i) + 1);
        EXPECT_EQ(rec.KindFilter, 0);
        EXPECT_TRUE(ids.insert(rec.Id).second) << "identifier twice: " << rec.Id;
        EXPECT_TRUE(keys.insert(rec.XbrlKey).second) << "element twice: " << rec.XbrlKey;
        ++types[rec.ValueType];
        ++depths[rec.Depth];
        if (i == 0) {
            continue;
        }
        // A child is its parent's identifier, a hyphen and a number; the parent comes first.
        EXPECT_TRUE(ids.count(rec.ParentId) == 1 && rec.ParentId != rec.Id) << rec.Id;
        const std::string tail = rec.Id.substr(rec.ParentId.size());
        EXPECT_TRUE(rec.Id.starts_with(rec.ParentId) && tail.size() >= 2 && tail[0] == '-' &&
                    tail.find_first_not_of("0123456789", 1) == std::string::npos)
            << rec.Id;
        // Each step adds one to Level, so ID-0-8-1-6-1-1, five steps below ID-0, has Level 5.
        EXPECT_EQ(rec.Level, FindChukihyoRendoRec(rec.ParentId)->Level + 1) << rec.Id;
        // An item nests at most one level below its parent.
        EXPECT_LE(rec.Depth, FindChukihyoRendoRec(rec.ParentId)->Depth + 1) << rec.Id;
    }
    // The type counts add to 179 (99+31+25+14+8+2), as do the depth counts (1+146+30+2): every
    // record has one of these types and depths, and only the root has depth 0.
    EXPECT_EQ(types,
              (std::map<std::string, int>{
                  {"文字", 99}, {"金額", 31}, {"株", 25}, {"－", 14}, {"日付", 8}, {"割合", 2}}));
    EXPECT_EQ(depths, (std::map<int, int>{{0, 1}, {1, 146}, {2, 30}, {3, 2}}));

    const TChukihyoRendoRec* transactionType = FindChukihyoRendoRec("ID-0-8-1-6-1-1");
    ASSERT_NE(transactionType, nullptr);
    EXPECT_EQ(transactionType->XbrlKey, "TransactionType");
    EXPECT_EQ(transactionType->Level, 5);
    EXPECT_EQ(transactionType->Depth, 3);
    EXPECT_EQ(transactionType->ParentId, "ID-0-8-1-6-1");
    EXPECT_EQ(FindChukihyoRendoRec("ID-0-5-4-3-2")->XbrlKey, "FundsDividendAfterPeriod");
    // Sibling numbers need not be contiguous, and an unknown identifier gives null.
    EXPECT_EQ(FindChukihyoRendoRec("ID-0-5-4-3-1"), nullptr);
}

struct FormatCase {
    const char* type;
    const char* value;
    const char* expected;
};

class ChukihyoFormatValue : public ::testing::TestWithParam<FormatCase> {};

// The notes name the method of the presentation the file shows, not the books': each mention
// of the other method in a text note is turned, nothing else of the note and no figure moves.
TEST(ChukihyoTaxMethod, TheNoteNamesThePresentedMethod) {
    // Builds a record with only the key, type and value set, which is all StateTaxMethod reads
    // here.
    const auto note = [](const char* key, const char* type, const char* value) {
        TChukihyoRendoRec rec;
        rec.XbrlKey = key;
        rec.ValueType = type;
        rec.Value = value;
        return rec;
    };
    const TChukihyoRendoList books = {
        note("SignificantAccountingPoliciesDescription", "文字", "税抜方式によっています。"),
        note("AccountingMethodConsumptionTaxes", "文字",
             "消費税等の会計処理：税抜方式\r\n（控除対象外は税抜方式の例外）"),
        note("NotesGoingConcernAssumption", "文字", "該当事項はありません。"),
        note("AmountNotesReceivableDiscounted", "金額", "29704000"),
    };
    TChukihyoRendoList included = books;
    // Every mention of the excluded method in a text note becomes the included one, even twice in
    // one value; the note without it and the amount note keep their values.
    StateTaxMethod(included, TaxPresentation::Included);
    EXPECT_EQ(included[0].Value, "税込方式によっています。");
    EXPECT_EQ(included[1].Value, "消費税等の会計処理：税込方式\r\n（控除対象外は税込方式の例外）");
    EXPECT_EQ(included[2].Value, books[2].Value);
    EXPECT_EQ(included[3].Value, books[3].Value);
    // Back again: the excluded presentation of tax-included books.
    StateTaxMethod(included, TaxPresentation::Excluded);
    // Switching back restores every value exactly, so the change is a swap of the two wordings in
    // both directions.
    for (std::size_t i = 0; i < books.size(); ++i) {
        EXPECT_EQ(included[i].Value, books[i].Value) << books[i].XbrlKey;
    }
}

TEST_P(ChukihyoFormatValue, WritesTheValueByItsType) {
    TChukihyoRendoRec entry;
    entry.ValueType = GetParam().type;
    entry.Value = GetParam().value;
    EXPECT_EQ(TChukihyoRendoIO::FormatValue(entry), GetParam().expected);
}

// Amounts and shares round half away from zero (1234.5 to 1235, -1234.5 to -1235) and drop commas,
// and a non-number gives 0. Dates are serial days from 1899-12-30, so 2 gives 1900-01-01, 45000
// gives 2023-03-15 and a non-number gives the epoch. Rates keep their decimals but drop trailing
// zeros, and the "－" type or an empty type gives "".
INSTANTIATE_TEST_SUITE_P(
    Types, ChukihyoFormatValue,
    ::testing::Values(FormatCase{"文字", "一行目\r\n二行目", "一行目\r\n二行目"},
                      FormatCase{"金額", "1234.5", "1235"}, FormatCase{"金額", "-1234.5", "-1235"},
                      FormatCase{"金額", "1234.4999", "1234"}, FormatCase{"金額", "0", "0"},
                      FormatCase{"金額", "1,250,000", "1250000"}, FormatCase{"金額", "百円", "0"},
                      FormatCase{"株", "2000", "2000"}, FormatCase{"株", "2.5", "3"},
                      FormatCase{"日付", "45000", "2023-03-15"},
                      FormatCase{"日付", "2", "1900-01-01"},
                      FormatCase{"日付", "昨日", "1899-12-30"}, FormatCase{"割合", "35.5", "35.5"},
                      FormatCase{"割合", "33.0", "33"}, FormatCase{"割合", "0.1", "0.1"},
                      FormatCase{"割合", "-12.25", "-12.25"}, FormatCase{"割合", "半分", "0"},
                      FormatCase{"－", "x", ""}, FormatCase{"", "x", ""}));

// The notes of the demo corporation replaced by a small set of stored rows.
class ChukihyoNotes : public test::DataSetTest {
protected:
    // FTYPE is stored empty, yet values come out formatted by type, so the type comes from the
    // table record; template_ fills FRENDO_ID.
    void Store(const std::string& key, int row, const std::string& value, int template_ = 1) {
        Sql("INSERT INTO KESSAN_CHUKIHYO_RENDO(FRENDO_ID,FXBRL_KEY,FROW_NO,FTYPE,FVALUE) VALUES(" +
            std::to_string(template_) + ",'" + key + "'," + std::to_string(row) + ",'','" + value +
            "')");
    }

    // The block as saved in a file, decoded.
    std::string Block(const TChukihyoRendoIO& io) {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.CreateRootNode("REPORT");
        XmlNode data = doc.AddNode(nullptr, "DATA");
        WriteNotes(doc, data, io);
        const auto file = folder.Path() / "notes.xml";
        doc.SaveToFile(file);
        // The file is saved in CP932 and decoded to UTF-8 before comparing.
        const std::string xml = Cp932ToUtf8(ReadBytes(file));
        // Adding 6 skips the "<DATA>" tag itself.
        const auto begin = xml.find("<DATA>") + 6;
        return xml.substr(begin, xml.find("</DATA>") - begin);
    }
};

// Only rows of template 1 are written, and an unknown key writes nothing. Of two rows of one key
// only row 1 appears. Text is split into Line elements at CRLF, CR or LF, dropping the empty tail;
// other types end their line with a CR entity and a newline; an empty value gives an empty
// element.
TEST_F(ChukihyoNotes, StoredValuesAreWrittenByTypeWithTheirGroupsAndEachKeyOnce) {
    Sql("DELETE FROM KESSAN_CHUKIHYO_RENDO");
    Store("NotesGoingConcernAssumption", 1, "一行目\r\n二行目\r三行目\n");
    Store("MonetaryReceivablesPayablesAffiliatesAccountName", 1, "親会社");
    Store("MonetaryReceivablesPayablesAffiliatesAccountName", 2, "子会社");
    Store("MonetaryReceivablesPayablesAffiliatesAmount", 1, "1234.5");
    Store("DepreciationTangibleAssets", 1, "0");
    Store("IncomeTaxesPastYear", 1, "");
    Store("NoSuchNote", 1, "x");
    Store("AmountGuaranties", 1, "99", 2);

    TChukihyoRendoIO io(*dm);
    io.Load(1, 2);
    EXPECT_EQ(io.Count(), 6);
    EXPECT_EQ(Block(io), "<ListNotesNonConsolidated>"
                         "<DepreciationTangibleAssets><Line>0&#13;\n</Line>"
                         "</DepreciationTangibleAssets>"
                         "<IncomeTaxesPastYear/>"
                         "<MonetaryReceivablesPayablesAffiliatesDetails>"
                         "<MonetaryReceivablesPayablesAffiliatesAccountName><Line>親会社</Line>"
                         "</MonetaryReceivablesPayablesAffiliatesAccountName>"
                         "<MonetaryReceivablesPayablesAffiliatesAmount><Line>1235&#13;\n</Line>"
                         "</MonetaryReceivablesPayablesAffiliatesAmount>"
                         "</MonetaryReceivablesPayablesAffiliatesDetails>"
                         "<NotesGoingConcernAssumption><Line>一行目</Line><Line>二行目</Line>"
                         "<Line>三行目</Line></NotesGoingConcernAssumption>"
                         "</ListNotesNonConsolidated>");
}

// Items sharing a parent are written inside one parent element even when another note's row lies
// between them; a sibling group with no rows is still written, empty.
TEST_F(ChukihyoNotes, ItemsOfAGroupStayInTheirGroupWhateverComesBetween) {
    Sql("DELETE FROM KESSAN_CHUKIHYO_RENDO");
    Store("SignificantAccountingPoliciesItemName", 1, "消費税");
    Store("AmountGuaranties", 2, "500");
    Store("SignificantAccountingPoliciesDescription", 2, "税抜");
    Store("TransactionType", 1, "売上");

    TChukihyoRendoIO io(*dm);
    io.Load(1, 2);
    EXPECT_EQ(Block(io), "<ListNotesNonConsolidated>"
                         "<SignificantAccountingPoliciesOther>"
                         "<SignificantAccountingPoliciesItemName><Line>消費税</Line>"
                         "</SignificantAccountingPoliciesItemName>"
                         "<SignificantAccountingPoliciesDescription><Line>税抜</Line>"
                         "</SignificantAccountingPoliciesDescription>"
                         "</SignificantAccountingPoliciesOther>"
                         "<BreakdownRelatedPartyTransactions>"
                         "<TransactionAmountTransactionType/>"
                         "<ItemsTransactions><TransactionType><Line>売上</Line></TransactionType>"
                         "</ItemsTransactions>"
                         "</BreakdownRelatedPartyTransactions>"
                         "<AmountGuaranties><Line>500&#13;\n</Line></AmountGuaranties>"
                         "</ListNotesNonConsolidated>");
}

// MakeNotes loads and returns true only while the ACCREG setting names the linkage template;
// another value or a missing row gives false and loads nothing.
TEST_F(ChukihyoNotes, OnlyTheLinkageTemplateBringsTheBlock) {
    TChukihyoRendoIO io(*dm);
    EXPECT_TRUE(MakeNotes(*dm, io));
    EXPECT_GT(io.Count(), 0);

    Sql("UPDATE ACCREG SET ATEXT='標準' WHERE AGROUP='法人決算書' AND "
        "ACODE='個別注記表テンプレート'");
    TChukihyoRendoIO other(*dm);
    EXPECT_FALSE(MakeNotes(*dm, other));
    EXPECT_EQ(other.Count(), 0);

    Sql("DELETE FROM ACCREG WHERE AGROUP='法人決算書' AND ACODE='個別注記表テンプレート'");
    EXPECT_FALSE(MakeNotes(*dm, other));
}

// With the table gone, Load throws fb::Error, and no database transaction is left open.
TEST_F(ChukihyoNotes, AReadFailurePassesOnRatherThanWritingPartOfTheNotes) {
    Sql("DROP TABLE KESSAN_CHUKIHYO_RENDO");
    TChukihyoRendoIO io(*dm);
    EXPECT_THROW(io.Load(1, 2), fb::Error);
    EXPECT_FALSE(dm->IBTransactionDAT.InTransaction());
}

} // namespace
} // namespace zr
