/*
 * Loads the multi-business trial balance into lines and Order. Total slots below FirstLine are set
 * up from ACCTOTALNAME for the chosen division type, and their Order keys are hidden by report
 * kind, department scope or divisions without facilities. Account rows then come from a stored
 * procedure picked by layout mode, scope kind and whether a department is given; they fill the
 * slots from FirstLine on, and Order is sorted. MultiTrialBalanceLoader takes its public fields as
 * input, and SetUpTotalLines runs before ReadStatements because it sets fund_, which FillLine and
 * KeyOf read.
 */
#include "acclib/LineReading.h"
#include "acclib/MultiTrialBalance.h"
#include "acclib/StatementLines.h"
#include "data/settings/SettingValue.h"
#include "data/text/WideText.h"

#include <stdexcept>

namespace zr {

namespace {

struct TotalNamesByType {
    int type;
    const char* sql;
};
// Types 1, 2, 4 and 8 select the total names carrying that bit of MB_JIGYOU. Any other type falls
// back to bit 16, the corporation's names.
constexpr TotalNamesByType kTotalNamesByType[] = {
    {1, "SELECT * FROM ACCTOTALNAME WHERE 1=BIN_AND( MB_JIGYOU, 1 ) ORDER BY KGROUP "},
    {2, "SELECT * FROM ACCTOTALNAME WHERE 2=BIN_AND( MB_JIGYOU, 2 ) ORDER BY KGROUP "},
    {4, "SELECT * FROM ACCTOTALNAME WHERE 4=BIN_AND( MB_JIGYOU, 4 ) ORDER BY KGROUP "},
    {8, "SELECT * FROM ACCTOTALNAME WHERE 8=BIN_AND( MB_JIGYOU, 8 ) ORDER BY KGROUP "},
};
constexpr const char* kCorporationTotalNames =
    "SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( MB_JIGYOU,16 ) ORDER BY KGROUP ";
constexpr const char* kFacilityDivisionSql = "SELECT MB_JIGYOU FROM SISETUMST WHERE SCODE=:SCODE ";
constexpr const char* kDivisionFacilitiesSql =
    "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:MB_JIGYOU";
constexpr const char* kGroupDivisionFacilitiesSql =
    "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=:MB_JIGYOU AND (SCODE IN ( SELECT G.SCODE "
    "FROM SISETUGROUPLIST G WHERE G.GCODE=:GCODE )) ";
constexpr const char* kDepartmentGroupSql =
    "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE AND ( BCODE IN (SELECT BCODE FROM SISETUBUM "
    "WHERE SCODE=:SCODE)) ";

constexpr const char* kFundGroup = "法人概要";
// The setting's code is also the name under which the capital account is shown.
constexpr const char* kFund = "基金";
// The fund setting counts as on only when it reads "有"; its default is "無".
constexpr const char* kFundDefault = "無";
constexpr const char* kFundYes = "有";

// Scope kinds with a part of their own.
constexpr int kScopeDepartmentGroup = 4;
constexpr int kScopeFacilityGroup = 5;

struct StatementText {
    int layoutMode;
    int scope;
    bool departmentGiven;
    const char* sql;
};
// FindStatement returns the first entry matching layout mode, scope kind and whether a department
// code is given. A combination missing here loads no account rows.
constexpr StatementText kStatements[] = {
    {0, 0, true, "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, 0 ) "},
    {0, 0, false, "SELECT * From SP_SISANHYO( '' ,:TAX,0 ) "},
    {0, 1, true, "SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) "},
    {0, 1, false, "SELECT * From SP_SISANHYO( '' ,:TAX ,:JIGYOU ) "},
    {0, 2, false, "SELECT * From SP_SISANHYO_SISETU( :SCODE, :TAX ) "},
    {0, 3, false, "SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN ) "},
    {0, 4, false, "SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN ) "},
    {0, 5, false, "SELECT * FROM SP_SISANHYO_GROUP( :GCODE ,:TAX) "},
    {1, 1, true, "SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A4( :TAX, :BCODE, :JIGYOU ) "},
    {1, 1, false, "SELECT * From SP_SISANHYO_A4( '' , :TAX, :JIGYOU ) "},
    {1, 2, false, "SELECT * From SP_SISANHYO_A4( :SCODE, :TAX ,0 ) "},
    {1, 3, false, "SELECT * From SP_SISANHYO_BUMON_A4( :SCODE, :BCODE ,:TAX, :HAIBUN ) "},
    {1, 4, false, "SELECT * From SP_SISANHYO_BUMON_A4(:SCODE, :BCODE ,:TAX, :HAIBUN ) "},
    {2, 1, true, "SELECT * FROM SP_SISANHYO_JIGYOBETUBUMON_A3( :TAX, :BCODE, :JIGYOU )"},
    {2, 1, false, "SELECT * From SP_SISANHYO_A3( '' ,:TAX,:JIGYOU  ) "},
    {2, 2, false, "SELECT * From SP_SISANHYO_A3( :SCODE, :TAX, 0 ) "},
    {2, 3, false, "SELECT * From SP_SISANHYO_BUMON_A3( :SCODE, :BCODE ,:TAX, :HAIBUN) "},
    {2, 4, false, "SELECT * From SP_SISANHYO_BUMON_A3( :SCODE, :BCODE ,:TAX, :HAIBUN ) "},
    {3, 0, true, "SELECT * FROM SP_SISANHYO_BUMONGOKEI_KS( :TAX ,:BCODE )"},
    {3, 0, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX , 0, 0)"},
    {3, 1, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','' ,:TAX ,:JIGYOU, 0) "},
    {3, 2, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE, '', :TAX ,0, 0) "},
    {3, 5, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :GCODE ,:TAX ,0, 0) "},
    {4, 0, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '','',:TAX ,0 ,0 )"},
    {4, 1, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE,:TAX ,:JIGYOU , 1 ) "},
    {4, 2, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( :SCODE,'' ,:TAX ,0, 1 ) "},
    {4, 5, false, "SELECT * FROM SP_SISETUHIKAKU_SISANHYO( '', :SCODE ,:TAX ,0, 1) "},
};

// Division total lines (Order entries) and the facility flag each stands for.
constexpr std::pair<int, int> kDivisionEntries[] = {{26, 8}, {28, 4}, {30, 2}, {31, 1}};
// The Order entry of the total of all divisions.
constexpr int kAllDivisionsEntry = 32;

class MultiTrialBalanceLoader {
public:
    MultiTrialBalanceLoader(const StatementContext& context, std::vector<TBALANCE>& lines,
                            std::vector<TQSORT>& order)
        : context_(context), source_(context.Source), lines_(lines), order_(order) {}

    std::string scopeCode;
    std::string departmentCode;
    int taxMode = 0;
    int scopeKind = 0;
    int layoutMode = 0;
    int reportKind = 1;
    int allocationFlag = 0;
    int calcType = 0;
    int previousYearFlag = 0;

    void Load() {
        const int firstLine = context_.Layout.FirstLine();
        // Makes sure slots 0 to FirstLine-1 exist in both vectors before total lines are written
        // through at.
        LineForSlot(lines_, order_, firstLine - 1);
        const bool byDivision =
            layoutMode == MultiLayoutMode::A4 || layoutMode == MultiLayoutMode::A3 ||
            layoutMode == MultiLayoutMode::ComparisonByPeriod ||
            (layoutMode == MultiLayoutMode::Plain && scopeKind >= 1 && scopeKind <= 4);
        const bool wholeCorporation =
            layoutMode == MultiLayoutMode::FacilityComparison ||
            (layoutMode == MultiLayoutMode::Plain && (scopeKind == 0 || scopeKind == 5));
        // Comparison by period also satisfies byDivision, so it is tested first. It always uses
        // kind 2 and the corporation's names.
        if (layoutMode == MultiLayoutMode::ComparisonByPeriod) {
            SetUpTotalLines(false, 2, 0);
            ShowDivisions();
        } else if (byDivision) {
            int type = calcType;
            // Type 0 takes the division flag of the facility in scopeCode. With no such facility
            // it stays 0, and the corporation's names are used.
            if (type == 0) {
                type = source_.ReadInteger(SqlCall{kFacilityDivisionSql, {{"SCODE", scopeCode}}})
                           .value_or(0);
            }
            SetUpTotalLines(scopeKind == 3 || scopeKind == 4, reportKind, type);
        } else if (wholeCorporation) {
            SetUpTotalLines(layoutMode == MultiLayoutMode::Plain && scopeKind == 0 &&
                                !IsBlank(departmentCode),
                            2, 0);
            ShowDivisions();
        }
        // Account slots start right after the last total slot. A plain layout with a scope kind
        // outside 0-5 sets up no total lines and leaves fund_ false.
        const int lastFilled = ReadStatements(firstLine - 1);
        // Sorting never ends below the last total slot, even when no account row was read.
        SortOrder(order_, 1, std::max(lastFilled, firstLine - 1));
    }

private:
    TBALANCE& Line(int slot) { return lines_.at(static_cast<std::size_t>(slot)); }
    TQSORT& OrderOf(int slot) { return order_.at(static_cast<std::size_t>(slot)); }

    void SetUpTotalLines(bool departmentFlag, int kind, int type) {
        // This is read first, because the rows below and the account rows both depend on it.
        fund_ = source_.GetReportText(kFundGroup, kFund, kSettingText, kFundDefault) == kFundYes;
        std::string sql = kCorporationTotalNames;
        for (const TotalNamesByType& byType : kTotalNamesByType) {
            if (byType.type == type) {
                sql = byType.sql;
            }
        }
        const bool wholeCorporation = type == 0 || type == 255;
        const int firstLine = context_.Layout.FirstLine();
        for (const TotalNameRow& row : source_.ReadTotalNameRows(SqlCall{sql, {}})) {
            const int a = row.ARRAYNUM;
            // Any value outside 0 to FirstLine-1 stops the load with an error naming the group,
            // instead of writing into an account slot or past the vector.
            if (a < 0 || a >= firstLine) {
                throw std::runtime_error("ACCTOTALNAME " + row.KGROUP + ": ARRAYNUM " +
                                         std::to_string(a) + " is not a total slot");
            }
            TBALANCE& line = Line(a);
            line.GROUPM1 = line.GROUPM2 = line.GROUPM3 = line.GROUPM4 = row.KGROUP;
            line.KCODE.clear();
            line.KNAME = row.PLUSNAME;
            // Rows whose KESKUBUN is neither 0 nor the kind keep their names but get no Order key
            // here.
            if (row.KESKUBUN == 0 || row.KESKUBUN == kind) {
                line.BSPL = row.KGROUP < "4000" ? "B" : "P";
                OrderOf(a) = TQSORT{row.KGROUP, a};
                // For the whole corporation, every name except 4180 has 医業 replaced by 事業 and 臨時
                // by 特別.
                if (wholeCorporation && row.KGROUP != "4180") {
                    line.KNAME = ReplaceAll(ReplaceAll(line.KNAME, "医業", "事業"), "臨時", "特別");
                }
                if (wholeCorporation && row.KGROUP == "4480") {
                    line.KNAME = "その他事業収益合計";
                }
            }
            // With a fund, total 3180 sorts as 3680 even when its KESKUBUN did not match. This
            // pairs it with the key 3610 that KeyOf gives the capital accounts of 3110.
            if (fund_ && row.KGROUP == "3180") {
                OrderOf(a).Key = "3680";
                line.KNAME = "基金合計";
            }
            if (row.KGROUP == "3800") {
                line.KNAME = "純資産の部合計";
            } else if (row.KGROUP == "3900") {
                line.KNAME = "負債純資産の部合計";
            }
        }
        if (kind == 2) {
            OrderOf(1).Key = kHiddenKey;
        }
        // These group codes bound the account ranges that the calculation adds into slots 18, 32
        // and 39.
        Line(18).GROUPM1 = Line(18).GROUPM3 = "3460";
        Line(32).GROUPM1 = Line(32).GROUPM3 = "4800";
        Line(39).GROUPM1 = "6780";
        // Scopes 3 and 4 hide slots 46-53 and clear their group codes, so the calculation skips
        // them when adding accounts into totals.
        if (departmentFlag) {
            for (int slot = 46; slot <= 53; ++slot) {
                OrderOf(slot).Key = kHiddenKey;
                Line(slot).GROUPM1.clear();
                Line(slot).GROUPM2.clear();
                Line(slot).KNAME.clear();
            }
        }
    }

    // Shows a division's total only when a facility belongs to it, and the total of all
    // divisions only when at least two are shown.
    void ShowDivisions() {
        int shown = 0;
        for (const auto& [entry, flag] : kDivisionEntries) {
            SqlCall count{kDivisionFacilitiesSql, {{"MB_JIGYOU", flag}}};
            if (scopeKind == kScopeFacilityGroup) {
                // For a facility-group scope, the count covers only the facilities of group
                // scopeCode.
                count = SqlCall{kGroupDivisionFacilitiesSql,
                                {{"MB_JIGYOU", flag}, {"GCODE", scopeCode}}};
            }
            // No result counts as zero facilities.
            if (source_.ReadInteger(count).value_or(0) > 0) {
                ++shown;
            } else {
                OrderOf(entry).Key = kHiddenKey;
            }
        }
        // Divisions are only ever hidden here. With facilities in flags 8 and 1 only, two
        // divisions and the all-divisions total stay shown; with flag 8 alone, that total is
        // hidden too.
        if (shown < 2) {
            OrderOf(kAllDivisionsEntry).Key = kHiddenKey;
        }
    }

    int ReadStatements(int lastFilled) {
        const bool departmentGiven = !IsBlank(departmentCode);
        const char* sql = FindStatement(departmentGiven);
        // Without a department-specific statement for this layout and scope, the statement without
        // a department is used. The department code is then bound only if that text names :BCODE.
        if (sql == nullptr && departmentGiven) {
            sql = FindStatement(false);
        }
        if (sql == nullptr) {
            return lastFilled;
        }
        // Every value is offered, and Bind keeps only those the chosen text names. GCODE and SCODE
        // both take scopeCode.
        std::vector<SqlCall::Param> values = {
            {"TAX", taxMode},     {"JIGYOU", calcType},       {"SCODE", scopeCode},
            {"GCODE", scopeCode}, {"HAIBUN", allocationFlag},
        };
        // A department group is read once for each member department of group departmentCode
        // within facility scopeCode. Each read continues the slot numbering, so an account appears
        // once per department, and an empty group reads nothing.
        if (scopeKind == kScopeDepartmentGroup) {
            const SqlCall list{kDepartmentGroupSql,
                               {{"GCODE", departmentCode}, {"SCODE", scopeCode}}};
            for (const std::string& department : source_.ReadStrings(list)) {
                std::vector<SqlCall::Param> perDepartment = values;
                perDepartment.push_back({"BCODE", department});
                lastFilled = ReadRows(Bind(sql, perDepartment), lastFilled);
            }
            return lastFilled;
        }
        values.push_back({"BCODE", departmentCode});
        return ReadRows(Bind(sql, values), lastFilled);
    }

    const char* FindStatement(bool departmentGiven) const {
        for (const StatementText& text : kStatements) {
            if (text.layoutMode == layoutMode && text.scope == scopeKind &&
                text.departmentGiven == departmentGiven) {
                return text.sql;
            }
        }
        return nullptr;
    }

    int ReadRows(const SqlCall& call, int lastFilled) {
        const auto cursor = source_.OpenTrialBalance(call);
        RowReader reader(*cursor);
        TrialBalanceRow row;
        while (reader.Next(row)) {
            // Rows of group 9900 are skipped without using a slot.
            if (row.GROUPM1 == "9900") {
                continue;
            }
            const int slot = ++lastFilled;
            TBALANCE& line = LineForSlot(lines_, order_, slot);
            FillLine(line, row);
            OrderOf(slot) = TQSORT{KeyOf(line), slot};
            // ReadSubAccounts takes the sub-account rows out of the reader, so this loop never
            // sees them as accounts.
            if (layoutMode == MultiLayoutMode::Plain && line.HOJCNT > 0) {
                ReadSubAccounts(reader, line);
            }
        }
        return lastFilled;
    }

    void FillLine(TBALANCE& line, const TrialBalanceRow& row) const {
        // Comparison layouts take the row's GROUPM3 for both codes, and division types 2 and 4
        // take the GROUPR codes. GROUPM3 and GROUPM4 then copy whatever was chosen.
        if (layoutMode == MultiLayoutMode::FacilityComparison ||
            layoutMode == MultiLayoutMode::ComparisonByPeriod) {
            line.GROUPM1 = line.GROUPM2 = row.GROUPM3;
        } else if (calcType == 2 || calcType == 4) {
            line.GROUPM1 = row.GROUPR1;
            line.GROUPM2 = row.GROUPR2;
        } else {
            line.GROUPM1 = row.GROUPM1;
            line.GROUPM2 = row.GROUPM2;
        }
        line.GROUPM3 = line.GROUPM1;
        line.GROUPM4 = line.GROUPM2;
        line.USERCODE = row.USERCODE;
        line.KCODE = row.KCODE;
        line.KNAME = row.KNAME;
        line.BSPL = row.BSPL;
        line.TAISHAKU = row.TAISHAKU;
        // With a fund, the capital account of group 3110 is shown under the fund's name.
        if (fund_ && line.GROUPM1 == "3110" && line.KNAME == "資本金") {
            line.KNAME = kFund;
        }
        // The plain layout keeps the sub-account count for ReadSubAccounts. The other layouts keep
        // SUBREC, which KeyOf uses.
        if (layoutMode == MultiLayoutMode::Plain) {
            line.HOJCNT = row.HOJCNT;
        } else {
            line.MSTREC = row.MSTREC;
            line.SUBREC = row.SUBREC;
        }
        FillPeriodFigures(line, line.TAISHAKU, row);
        const bool facilityComparison = layoutMode == MultiLayoutMode::FacilityComparison ||
                                        layoutMode == MultiLayoutMode::ComparisonByPeriod;
        // This runs after FillPeriodFigures, so index 0 ends with the previous year's last
        // movement and balance. Periods 1-16, already summed from the opening, are not affected.
        if (facilityComparison && previousYearFlag > 0) {
            FillPreviousYear(line, row);
        }
    }

    std::string KeyOf(const TBALANCE& line) const {
        const bool fundCapital = fund_ && line.GROUPM1 == "3110";
        // A plain key is the group code followed by the user code passed through FitLeft with
        // kUserCodeWidth. Other layouts append the two-digit SUBREC to GROUPM2, so "1110" with
        // SUBREC 3 gives "111003".
        if (layoutMode == MultiLayoutMode::Plain) {
            return (fundCapital ? std::string("3610") : line.GROUPM1) +
                   FitLeft(line.USERCODE, kUserCodeWidth);
        }
        return SubrecKey(fundCapital ? std::string("3610") : line.GROUPM2, line.SUBREC);
    }

    const StatementContext& context_;
    StatementSource& source_;
    std::vector<TBALANCE>& lines_;
    std::vector<TQSORT>& order_;
    bool fund_ = false;
};

} // namespace

void LoadMultiTrialBalance(const StatementContext& context, std::vector<TBALANCE>& lines,
                           std::vector<TQSORT>& order, const std::string& scopeCode,
                           const std::string& departmentCode, int taxMode, int scopeKind,
                           int layoutMode, int reportKind, int allocationFlag, int calcType,
                           int previousYearFlag) {
    // The lines and Order are cleared and refilled inside LoadInSnapshot, and the loader's fields
    // are all set before Load runs.
    LoadInSnapshot(context.Source, [&] {
        ClearLines(lines, order);
        MultiTrialBalanceLoader loader(context, lines, order);
        loader.scopeCode = scopeCode;
        loader.departmentCode = departmentCode;
        loader.taxMode = taxMode;
        loader.scopeKind = scopeKind;
        loader.layoutMode = layoutMode;
        loader.reportKind = reportKind;
        loader.allocationFlag = allocationFlag;
        loader.calcType = calcType;
        loader.previousYearFlag = previousYearFlag;
        loader.Load();
    });
}

} // namespace zr
