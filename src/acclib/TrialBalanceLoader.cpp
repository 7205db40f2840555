/*
 * Loads a trial-balance statement into two parallel vectors: TBALANCE lines and the TQSORT entries
 * that order them. Slots below layout_.FirstLine() are total lines filled from ACCTOTALNAME;
 * account rows from one stored-procedure statement are appended after them. For the closing
 * layout, bills lines may then be offset against bills receivable and heading keys and names
 * applied, before the order entries are sorted. LoadTrialBalance clears both vectors and runs one
 * TrialBalanceLoader inside LoadInSnapshot. The steps in Load must keep their order, because later
 * steps overwrite keys set earlier and rely on slots recorded while reading.
 */
#include "acclib/LineReading.h"
#include "acclib/StatementLines.h"
#include "acclib/TrialBalance.h"
#include "data/install/DataKind.h"
#include "data/text/WideText.h"

#include <set>
#include <stdexcept>
#include <string_view>

namespace zr {

namespace {

// Rows arrive in KGROUP order, so if two rows share an ARRAYNUM, the later one overwrites that
// slot.
constexpr const char* kTotalNamesSql = "SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ";
// Read as a single integer; an empty result counts as 0 where it is used.
constexpr const char* kDepartmentUseSql = "SELECT BUMON FROM ACCDEF1 WHERE REC=1";
// Lists the department codes of group GCODE; scope 4 runs the statement once per code.
constexpr const char* kDepartmentGroupSql = "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE";

// The A4 short-name clean-up; the A3 one is the same on EXTERA3 and EXT1_A3, its first
// statement writing COUNT(*) without blanks.
constexpr const char* kClearShortNamesHead = "UPDATE \"EXTERA4\" SET KNAME1='' ";
// JoinLines puts a newline after the head and between the two pieces, and that newline is the only
// separator between the trailing "AND" and "KNAME1".
constexpr const char* kClearShortNamesFirst[] = {
    "WHERE REC IN ( SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT EXT1_A4 "
    "FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) > 1 )  GROUP BY EXT1_A4  HAVING  "
    "COUNT( * ) = 1) AND",
    "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT EXT1_A4 FROM "
    "\"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * )>1 ))",
};
constexpr const char* kClearShortNamesSecond[] = {
    "WHERE ( REC  IN (SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN (SELECT "
    "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )",
    " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN (SELECT "
    "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )",
};

// Scope kinds; kDepartmentTotal is scope 0 with a department code.
constexpr int kDepartmentTotal = -1;

// ReadStatements keeps the entry whose layoutMode and scope both equal the loader's.
struct StatementText {
    int layoutMode;
    int scope;
    const char* sql;
};
// Not consulted for the closing layout; the kDepartmentTotal entries are chosen only for scope 0
// with a non-blank department code.
constexpr StatementText kStatements[] = {
    {0, kDepartmentTotal, "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE ) "},
    {0, 0, "SELECT * From SP_SISANHYO( :TAX, '' ,'' ) "},
    {0, 1, "SELECT * From SP_SISANHYO( :TAX, '' , :SITENGROUP ) "},
    {0, 2, "SELECT * From SP_SISANHYO( :TAX, :SCODE ,''  ) "},
    {0, 3, "SELECT * From SP_SISANHYO_BUMON(  :TAX, :HAIBUN,  :SCODE, :BCODE ) "},
    {0, 4, "SELECT * FROM SP_SISANHYO_BUMON( :TAX, :HAIBUN,  :SCODE, :BCODE) "},
    {1, kDepartmentTotal, "SELECT * From SP_Sisanhyo_BumonGokei_A4( :TAX, :BCODE ) "},
    {1, 0, "SELECT * From SP_SISANHYO_A4( :TAX, '' , '' ) "},
    {1, 1, "SELECT * From SP_SISANHYO_A4( :TAX, '' ,:SITENGROUP ) "},
    {1, 2, "SELECT * From SP_SISANHYO_A4( :TAX, :SCODE , '' ) "},
    {1, 3, "SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN, :SCODE, :BCODE ) "},
    {1, 4, "SELECT * From SP_SISANHYO_BUMON_A4( :TAX, :HAIBUN,  :SCODE, :BCODE) "},
    {2, kDepartmentTotal, "SELECT * From SP_Sisanhyo_BumonGokei_A3( :TAX, :BCODE ) "},
    {2, 0, "SELECT * From SP_SISANHYO_A3(:TAX, '', '' ) "},
    {2, 1, "SELECT * From SP_SISANHYO_A3(:TAX, '', :SITENGROUP) "},
    {2, 2, "SELECT * From SP_SISANHYO_A3(:TAX, :SCODE , '' ) "},
    {2, 3, "SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) "},
    {2, 4, "SELECT * From SP_SISANHYO_BUMON_A3( :TAX, :HAIBUN, :SCODE, :BCODE ) "},
};
// Used for every closing scope; only TAX and ZENTAX are bound by name.
constexpr const char* kClosingStatement = "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ";

// Section headings of the closing statements, by array number.
const std::set<int> kBracketHeadings = {5,  9,  10, 12, 13, 14, 23, 24, 25, 28,
                                        30, 31, 32, 33, 37, 39, 40, 42, 43, 46};
// Applied only in the heading variant and only to rows with KESSAN_USE 1; any other slot keeps
// PLUSNAME.
const std::set<int> kParenthesisHeadings = {6, 7, 8};
const std::set<int> kBareHeadings = {19, 22};

// Sole proprietors: income and expense accounts numbered high within their statement code
// belong to the other income/expense section, and the other way round.
struct Regrouping {
    int codeType;
    const char* from;
    bool above; // MSTREC above the limit, else below it
    int limit;
    const char* to;
};
// Regroup tests every rule in order without stopping, but each rule and its reverse use limits one
// apart. A 4100 line with MSTREC 99 under CODETYPE 1 becomes 7100, then fails the 7100 rule (99 <
// 98), so it moves once.
constexpr Regrouping kRegroupings[] = {
    {1, "4100", true, 97, "7100"},  {1, "6100", true, 97, "7200"}, {1, "7100", false, 98, "4100"},
    {1, "7200", false, 98, "6100"}, {2, "6100", true, 63, "7200"}, {2, "7200", false, 64, "6100"},
    {4, "4100", true, 78, "7100"},  {4, "6100", true, 78, "7200"}, {4, "7100", false, 79, "4100"},
    {4, "7200", false, 79, "6100"},
};

// Periods before the start month for start months 1 to 12.
constexpr int kPeriodsBeforeStartMonth[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

// Yields head, newline, first piece, newline, second piece.
std::string JoinLines(const char* head, const char* const (&pieces)[2]) {
    return std::string(head) + "\n" + pieces[0] + "\n" + pieces[1];
}

class TrialBalanceLoader {
public:
    // Keeps references to the context's layout and facts and to the caller's vectors, so none of
    // them may go away while the loader is used.
    TrialBalanceLoader(const StatementContext& context, std::vector<TBALANCE>& lines,
                       std::vector<TQSORT>& order)
        : context_(context), layout_(context.Layout), facts_(context.Facts), lines_(lines),
          order_(order) {}

    // Public settings, copied in by LoadTrialBalance before Load; the defaults hold otherwise.
    int scopeKind = 0;
    int layoutMode = 0;
    int reportKind = 1;
    int taxMode = 0;
    int allocationFlag = 0;
    int previousYearFlag = 0;
    std::string scopeCode;
    std::string departmentCode;

    void Load() {
        // Passes the last total slot, FirstLine() - 1, before any total slot is written through
        // the bounds-checked Line and OrderOf.
        LineForSlot(lines_, order_, layout_.FirstLine() - 1);
        SetUpTotalLines();
        // Rows fill slots from FirstLine() upward; the result is the last slot written.
        const int lastFilled = ReadStatements();
        if (Closing()) {
            RelocateBills();
            ApplyClosingVariant();
        }
        // Sorts slots 0 through the last filled one; when no rows were read, only the total slots.
        SortOrder(order_, 0, std::max(lastFilled, layout_.FirstLine() - 1));
    }

private:
    bool Closing() const { return layoutMode == LayoutMode::Closing; }
    bool HeadingVariant() const { return Closing() && (scopeKind == 10 || scopeKind == 30); }
    // at() throws std::out_of_range for a slot beyond the vector.
    TBALANCE& Line(int slot) { return lines_.at(static_cast<std::size_t>(slot)); }
    TQSORT& OrderOf(int slot) { return order_.at(static_cast<std::size_t>(slot)); }
    int Slot(TotalGroup group) const { return layout_.Slot(group); }

    void SetUpTotalLines() {
        StatementSource& source = context_.Source;
        // Writes group codes, name and, for this report kind, sign side and order key of each
        // total slot named by ARRAYNUM.
        for (const TotalNameRow& row : source.ReadTotalNameRows(SqlCall{kTotalNamesSql, {}})) {
            const int a = row.ARRAYNUM;
            // Slots at or past FirstLine() belong to account rows, so such a row stops the load
            // with an error naming its KGROUP.
            if (a < 0 || a >= layout_.FirstLine()) {
                throw std::runtime_error("ACCTOTALNAME " + row.KGROUP + ": ARRAYNUM " +
                                         std::to_string(a) + " is not a total slot");
            }
            TBALANCE& line = Line(a);
            line.GROUPM1 = line.GROUPM2 = row.KGROUP;
            line.KCODE.clear();
            line.KNAME = row.PLUSNAME;
            if (HeadingVariant() && row.KESSAN_USE == 1) {
                if (kBracketHeadings.count(a) != 0) {
                    line.KNAME = "【" + row.KESSAN_TEXT + "】";
                } else if (kParenthesisHeadings.count(a) != 0) {
                    line.KNAME = "（" + row.KESSAN_TEXT + "）";
                } else if (kBareHeadings.count(a) != 0) {
                    line.KNAME = row.KESSAN_TEXT;
                }
            }
            // Rows for another report kind still get codes and name, but no BSPL or order entry
            // here.
            if (row.KESKUBUN == 0 || row.KESKUBUN == reportKind) {
                // A string comparison: "3999" gives "B" and "4000" gives "P".
                line.BSPL = row.KGROUP < "4000" ? "B" : "P";
                OrderOf(a) = TQSORT{row.KGROUP, a};
            }
        }
        // Copied after the loop, so it takes the name as the loop left it, heading decoration
        // included.
        Line(Slot(TotalGroup::ManufacturingInCostOfSales)).KNAME =
            Line(Slot(TotalGroup::CostOfManufacturing)).KNAME;
        // A hidden key and cleared codes take these three totals out of report kind 1.
        if (reportKind == 1) {
            for (TotalGroup group : {TotalGroup::QuickAssets, TotalGroup::Inventories,
                                     TotalGroup::OtherCurrentAssets}) {
                OrderOf(Slot(group)).Key = kHiddenKey;
                Line(Slot(group)).GROUPM1.clear();
                Line(Slot(group)).GROUPM2.clear();
            }
        }
        // With departments in use (BUMON 1) and scope 3 or 4, slots 1–27 and 42–45 are hidden and
        // lose GROUPM1 only; slot 0 and slots 28–41 are left alone.
        if ((scopeKind == 3 || scopeKind == 4) &&
            source.ReadInteger(SqlCall{kDepartmentUseSql, {}}).value_or(0) == 1) {
            for (int slot = 1; slot <= 45; ++slot) {
                if (slot <= 27 || slot >= 42) {
                    OrderOf(slot).Key = kHiddenKey;
                    Line(slot).GROUPM1.clear();
                }
            }
        }
    }

    int ReadStatements() {
        StatementSource& source = context_.Source;
        // These key changes must follow SetUpTotalLines, which would otherwise overwrite them.
        if (layoutMode == LayoutMode::A4 || layoutMode == LayoutMode::A3) {
            ClearDuplicateShortNames();
        } else if (layoutMode == LayoutMode::Plain) {
            OrderOf(Slot(TotalGroup::ManufacturingInCostOfSales)).Key = kHiddenKey;
            // Plain keys put GROUPM1 "5300" rows under "5881" plus user code, so they sort just
            // before this "5882" total.
            OrderOf(Slot(TotalGroup::CostOfSales)).Key = "5882";
            if (facts_.GENKA_USE == 0) {
                OrderOf(Slot(TotalGroup::CostOfManufacturing)).Key = kHiddenKey;
            }
        }
        // ZENTAX is 1 for a positive previousYearFlag, else -1; SITENGROUP and SCODE both carry
        // scopeCode, and BCODE is added per run below.
        std::vector<SqlCall::Param> values = {
            {"TAX", taxMode},           {"ZENTAX", previousYearFlag > 0 ? 1 : -1},
            {"SITENGROUP", scopeCode},  {"SCODE", scopeCode},
            {"HAIBUN", allocationFlag},
        };
        std::string sql;
        if (Closing()) {
            sql = kClosingStatement;
        } else {
            const int scope =
                scopeKind == 0 && !IsBlank(departmentCode) ? kDepartmentTotal : scopeKind;
            // There is no break, so the last matching entry would win; each pair in the table is
            // unique.
            for (const StatementText& text : kStatements) {
                if (text.layoutMode == layoutMode && text.scope == scope) {
                    sql = text.sql;
                }
            }
        }
        int lastFilled = layout_.FirstLine() - 1;
        // No entry matched, for example scope 10 outside the closing layout, so no rows are read
        // and only the total slots remain.
        if (sql.empty()) {
            return lastFilled;
        }
        // Each department's rows are appended after the previous department's in list order; an
        // empty list reads nothing.
        if (!Closing() && scopeKind == 4) {
            const SqlCall list{kDepartmentGroupSql, {{"GCODE", departmentCode}}};
            for (const std::string& department : source.ReadStrings(list)) {
                std::vector<SqlCall::Param> perDepartment = values;
                perDepartment.push_back({"BCODE", department});
                lastFilled = ReadRows(Bind(sql, perDepartment), lastFilled);
            }
            return lastFilled;
        }
        values.push_back({"BCODE", departmentCode});
        return ReadRows(Bind(sql, values), lastFilled);
    }

    // Runs two UPDATEs that blank KNAME1 in the short-name table for in-use accounts whose EXT1
    // group is shared or single, as set out in the SQL.
    void ClearDuplicateShortNames() {
        std::string first = JoinLines(kClearShortNamesHead, kClearShortNamesFirst);
        std::string second = JoinLines(kClearShortNamesHead, kClearShortNamesSecond);
        if (layoutMode == LayoutMode::A3) {
            for (std::string* sql : {&first, &second}) {
                *sql = ReplaceAll(ReplaceAll(*sql, "EXTERA4", "EXTERA3"), "EXT1_A4", "EXT1_A3");
            }
            // Only the first statement gets the blank-free COUNT(*).
            first = ReplaceAll(first, "COUNT( * )", "COUNT(*)");
        }
        // Both run in this order with no parameters, before the statement rows are read.
        context_.Source.Execute(SqlCall{first, {}});
        context_.Source.Execute(SqlCall{second, {}});
    }

    // Reads the rows of one statement behind the last filled slot; returns the new last slot.
    int ReadRows(const SqlCall& call, int lastFilled) {
        const auto cursor = context_.Source.OpenTrialBalance(call);
        RowReader reader(*cursor);
        TrialBalanceRow row;
        while (reader.Next(row)) {
            // Rows with GROUPM1 "9900" are dropped without using up a slot.
            if (row.GROUPM1 == "9900") {
                continue;
            }
            const int slot = ++lastFilled;
            TBALANCE& line = LineForSlot(lines_, order_, slot);
            FillLine(line, row, slot);
            // Only the plain layout reads sub-account rows, handing the same reader on before this
            // loop reads its next row.
            if (layoutMode == LayoutMode::Plain && line.HOJCNT > 0) {
                ReadSubAccounts(reader, line);
            }
        }
        return lastFilled;
    }

    void FillLine(TBALANCE& line, const TrialBalanceRow& row, int slot) {
        line.GROUPM1 = row.GROUPM1;
        line.GROUPM2 = row.GROUPM2;
        line.USERCODE = row.USERCODE;
        line.KCODE = row.KCODE;
        line.KNAME = row.KNAME;
        line.BSPL = row.BSPL;
        line.TAISHAKU = row.TAISHAKU;
        if (layoutMode == LayoutMode::Plain) {
            line.HOJCNT = row.HOJCNT;
        } else {
            line.MSTREC = row.MSTREC;
            line.SUBREC = row.SUBREC;
            // Only non-plain layouts record bills slots, and RelocateBills uses them only for the
            // closing layout.
            RememberBills(line.KCODE, slot);
        }
        FillPeriodFigures(line, line.TAISHAKU, row);
        if (Closing() && scopeKind == 30) {
            FillPreviousYear(line, row);
        }
        if (Closing() && facts_.KAISINO > 1) {
            FillBeforeStartMonth(line, row);
        }
        // The key is taken last, because KeyOf may rewrite GROUPM1 for a sole proprietor's closing
        // statement.
        OrderOf(slot) = TQSORT{KeyOf(line), slot};
    }

    void FillBeforeStartMonth(TBALANCE& line, const TrialBalanceRow& row) const {
        line.KISHU0 = row.KISHU0;
        // Called only when KAISINO > 1, so the index is at least 1. For KAISINO 4, n is 4:
        // ZOUGEN[1..4] take ZANP[0..3], RUIKEI[1] is ZANP[0] + KISHU0, and each later RUIKEI adds
        // the next movement. KAISINO above 12 fills nothing.
        const int n = facts_.KAISINO <= 12 ? kPeriodsBeforeStartMonth[facts_.KAISINO - 1] : 0;
        for (int k = 1; k <= n; ++k) {
            const Amount movement = row.ZANP[static_cast<std::size_t>(k - 1)];
            line.ZOUGEN[k] = movement;
            line.RUIKEI[k] = k == 1 ? movement + row.KISHU0 : line.RUIKEI[k - 1] + movement;
        }
    }

    std::string KeyOf(TBALANCE& line) const {
        switch (layoutMode) {
        case LayoutMode::Closing:
            if (facts_.DATATYPE == kSoleProprietor) {
                Regroup(line);
            }
            // Closing keys use GROUPM1 after any regrouping, so a regrouped line sorts under its
            // new section.
            return SubrecKey(line.GROUPM1, line.SUBREC);
        case LayoutMode::A4:
        case LayoutMode::A3:
            return SubrecKey(line.GROUPM2, line.SUBREC);
        default:
            // Plain and any other layout: GROUPM1 "5300" becomes "5881"; every other line uses
            // GROUPM2, followed by the user code fitted to kUserCodeWidth.
            return (line.GROUPM1 == "5300" ? std::string("5881") : line.GROUPM2) +
                   FitLeft(line.USERCODE, kUserCodeWidth);
        }
    }

    void Regroup(TBALANCE& line) const {
        for (const Regrouping& rule : kRegroupings) {
            if (rule.codeType == facts_.CODETYPE && line.GROUPM1 == rule.from &&
                (rule.above ? line.MSTREC > rule.limit : line.MSTREC < rule.limit)) {
                line.GROUPM1 = rule.to;
            }
        }
    }

    void RememberBills(const std::string& kcode, int slot) {
        // Lines without an account code are ignored. Each code is checked separately, so a later
        // matching row replaces an earlier slot, and one line can be recorded as both discounted
        // and endorsed.
        if (kcode.empty()) {
            return;
        }
        if (kcode == facts_.BillsReceivableCode) {
            receivableSlot_ = slot;
        }
        if (kcode == facts_.DiscountedBillsCode) {
            discountedSlot_ = slot;
        }
        if (kcode == facts_.EndorsedBillsCode) {
            endorsedSlot_ = slot;
        }
    }

    void RelocateBills() {
        // Only a corporation with KessanTegataSousai 1 offsets bills; 0 in a slot field means no
        // such line was read.
        if (facts_.DATATYPE != kCorporation || facts_.KessanTegataSousai != 1) {
            return;
        }
        // When discounted and endorsed bills share one line, it is moved only once, as discounted
        // bills.
        if (discountedSlot_ != 0 && discountedSlot_ == endorsedSlot_) {
            endorsedSlot_ = 0;
        }
        // Without a bills receivable line there is nothing to offset against, so nothing moves.
        if (receivableSlot_ == 0) {
            return;
        }
        if (discountedSlot_ != 0) {
            MoveBills(discountedSlot_, StatementLayout::kDiscountedBillsSlot);
        }
        if (endorsedSlot_ != 0) {
            MoveBills(endorsedSlot_, StatementLayout::kEndorsedBillsSlot);
        }
    }

    // Moves a bills line to its own slot and offsets it against the bills receivable.
    void MoveBills(int from, int to) {
        TBALANCE& moved = Line(from);
        TBALANCE& target = Line(to);
        TBALANCE& receivable = Line(receivableSlot_);
        target.GROUPM1 = moved.GROUPM1;
        target.GROUPM2 = moved.GROUPM2;
        target.USERCODE = moved.USERCODE;
        target.KCODE = moved.KCODE;
        target.KNAME = moved.KNAME;
        target.BSPL = moved.BSPL;
        target.TAISHAKU = moved.TAISHAKU;
        target.KAISIZAN = moved.KAISIZAN;
        // Openings carry the sign of their own account's nature, so a credit-nature bills
        // line (discounted or endorsed bills kept against the receivable) lowers the
        // receivable's opening, as its movements lower the receivable below.
        receivable.KAISIZAN += IsDebitNature(moved.TAISHAKU) ? moved.KAISIZAN : -moved.KAISIZAN;
        // Indices run upward, so RUIKEI[0] is adjusted at k = 0 before k = 1 chains from it.
        for (int k = -15; k <= 16; ++k) {
            if (k > 0) {
                // Positive indices add the moved debits and credits and then rebuild the net
                // movement and running total from them.
                receivable.KARI[k] += moved.KARI[k];
                receivable.KASI[k] += moved.KASI[k];
                receivable.ZOUGEN[k] =
                    NetMovement(receivable.TAISHAKU, receivable.KARI[k], receivable.KASI[k]);
                receivable.RUIKEI[k] = receivable.RUIKEI[k - 1] + receivable.ZOUGEN[k];
            } else if (IsDebitNature(receivable.TAISHAKU)) {
                receivable.RUIKEI[k] -= moved.RUIKEI[k];
                receivable.ZOUGEN[k] -= moved.ZOUGEN[k];
            } else {
                receivable.RUIKEI[k] += moved.RUIKEI[k];
                receivable.ZOUGEN[k] += moved.ZOUGEN[k];
            }
            // The target receives the moved figures at every index, untouched by the adjustment.
            target.KARI[k] = moved.KARI[k];
            target.KASI[k] = moved.KASI[k];
            target.ZOUGEN[k] = moved.ZOUGEN[k];
            target.RUIKEI[k] = moved.RUIKEI[k];
        }
        for (int k = -15; k <= 16; ++k) {
            // Debits and credits at indices below 1 stay on the moved line; its net and running
            // figures are cleared at every index.
            if (k >= 1) {
                moved.KARI[k] = Amount();
                moved.KASI[k] = Amount();
            }
            moved.ZOUGEN[k] = Amount();
            moved.RUIKEI[k] = Amount();
        }
        moved.KAISIZAN = Amount();
        // The emptied line keeps its codes but gets a hidden key, so only the target shows.
        OrderOf(from).Key = kHiddenKey;
    }

    void ApplyClosingVariant() {
        // Scopes 10 and 30 get the heading layout, 20 gets cost-section names and a
        // subscription-rights relabel, and any other scope is left as read.
        if (scopeKind == 10 || scopeKind == 30) {
            ApplyHeadings();
        } else if (scopeKind == 20) {
            // Each slot takes its name from the data set's total names for that group code.
            const std::pair<int, const std::string*> names[] = {
                {Slot(TotalGroup::Materials), &facts_.TotalNames.G5580},
                {Slot(TotalGroup::Labour), &facts_.TotalNames.G5680},
                {StatementLayout::kSlot5688, &facts_.TotalNames.G5688},
                {Slot(TotalGroup::ManufacturingOverhead), &facts_.TotalNames.G5780},
            };
            for (const auto& [slot, name] : names) {
                Line(slot).KNAME = *name;
            }
            const int rights = Slot(TotalGroup::SubscriptionRights);
            OrderOf(rights).Key = "3680";
            Relabel(rights, "3680");
        }
    }

    void ApplyHeadings() {
        struct Heading {
            int slot;
            const char* key;
        };
        // In byte order '-' and '/' come before every digit, so "140-" precedes "140/", which
        // precedes any key starting "1400".
        const Heading headings[] = {
            {Slot(TotalGroup::CurrentAssets), "110/"},
            {Slot(TotalGroup::NoncurrentAssets), "140-"},
            {Slot(TotalGroup::TangibleAssets), "140/"},
            {Slot(TotalGroup::IntangibleAssets), "160/"},
            {Slot(TotalGroup::Investments), "170/"},
            {Slot(TotalGroup::DeferredAssets), "180/"},
            {Slot(TotalGroup::CurrentLiabilities), "210/"},
            {Slot(TotalGroup::NoncurrentLiabilities), "220/"},
            {Slot(TotalGroup::Reserves), "230/"},
            {Slot(TotalGroup::ShareholdersEquity), "310/"},
            {Slot(TotalGroup::CapitalSurplus), "320/"},
            {Slot(TotalGroup::CapitalReserve), "322/"},
            {Slot(TotalGroup::RetainedEarnings), "330/"},
            {Slot(TotalGroup::OtherRetainedEarnings), "332/"},
            {Slot(TotalGroup::ValuationDifferences), "350/"},
            {Slot(TotalGroup::SubscriptionRights), "360/"},
            {Slot(TotalGroup::NetSales), "410/"},
            {Slot(TotalGroup::CostOfSales), "510/"},
            {Slot(TotalGroup::SellingAndAdministrative), "610/"},
            {Slot(TotalGroup::NonOperatingIncome), "710/"},
            {Slot(TotalGroup::NonOperatingExpenses), "720/"},
            {Slot(TotalGroup::ExtraordinaryIncome), "810/"},
            {Slot(TotalGroup::ExtraordinaryLosses), "820/"},
            {Slot(TotalGroup::Materials), "551/"},
            {Slot(TotalGroup::Labour), "560/"},
            {StatementLayout::kSlot5688, "565/"},
            {Slot(TotalGroup::ManufacturingOverhead), "570/"},
        };
        for (const Heading& heading : headings) {
            OrderOf(heading.slot).Key = heading.key;
        }
        // Both "other" lines are named from the section above them, with a fixed prefix.
        Line(Slot(TotalGroup::CapitalReserve)).KNAME =
            "その他" + Line(Slot(TotalGroup::CapitalSurplus)).KNAME;
        Line(Slot(TotalGroup::OtherRetainedEarnings)).KNAME =
            "その他" + Line(Slot(TotalGroup::RetainedEarnings)).KNAME;
        Line(Slot(TotalGroup::Materials)).KNAME = "【" + facts_.GENKA_HWORD3 + "】";
        Line(Slot(TotalGroup::Labour)).KNAME = "【" + facts_.GENKA_HWORD4 + "】";
        Line(StatementLayout::kSlot5688).KNAME = "【" + facts_.GENKA_HWORD6 + "】";
        Line(Slot(TotalGroup::ManufacturingOverhead)).KNAME = "【" + facts_.GENKA_HWORD5 + "】";
        // These slots are moved to fixed balance-sheet group codes after their names are set.
        Relabel(Slot(TotalGroup::CapitalReserve), "3270");
        Relabel(Slot(TotalGroup::OtherRetainedEarnings), "3330");
        Relabel(Slot(TotalGroup::SubscriptionRights), "3680");
    }

    // Writes the same code into both group fields, marks the line as balance sheet and resets
    // Flag.
    void Relabel(int slot, const char* code) {
        TBALANCE& line = Line(slot);
        line.GROUPM1 = line.GROUPM2 = code;
        line.BSPL = "B";
        line.Flag = 0;
    }

    const StatementContext& context_;
    const StatementLayout& layout_;
    const DataSetFacts& facts_;
    std::vector<TBALANCE>& lines_;
    std::vector<TQSORT>& order_;
    // Filled by RememberBills while rows are read and reset only when the object is built.
    int receivableSlot_ = 0;
    int discountedSlot_ = 0;
    int endorsedSlot_ = 0;
};

} // namespace

// scopeKind, layoutMode and reportKind select the statement, keys and headings as traced above;
// scopeCode and departmentCode feed the statement's parameters.
void LoadTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                      std::vector<TQSORT>& order, const std::string& scopeCode,
                      const std::string& departmentCode, int taxMode, int scopeKind, int layoutMode,
                      int reportKind, int allocationFlag, int previousYearFlag) {
    LoadInSnapshot(context.Source, [&] {
        // Both vectors are cleared before loading, so no lines from an earlier load remain.
        ClearLines(lines, order);
        TrialBalanceLoader loader(context, lines, order);
        loader.scopeCode = scopeCode;
        loader.departmentCode = departmentCode;
        loader.taxMode = taxMode;
        loader.scopeKind = scopeKind;
        loader.layoutMode = layoutMode;
        loader.reportKind = reportKind;
        loader.allocationFlag = allocationFlag;
        loader.previousYearFlag = previousYearFlag;
        loader.Load();
    });
}

} // namespace zr
