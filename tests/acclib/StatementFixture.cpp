/*
 * Stands in for the database side of the statement loader in unit tests. A fixed table of
 * corporation totals becomes total-name rows, AccountRow builds trial-balance rows, and
 * FakeStatementSource serves both from its public fields. It records each query call in Calls
 * before answering, and can throw FakeDataError on demand. Cursors it opens walk a copy of the
 * chosen row vector through VectorCursor. ParamText reads the parameters that the department and
 * name look-ups key on.
 */
#include "StatementFixture.h"

namespace zr::test {

namespace {

// One row of the totals table; an empty minusname marks a total with no loss name, and an empty
// kessanText marks one with no closing text.
struct TotalSpec {
    const char* kgroup;
    int keskubun;
    int arraynum;
    const char* plusname;
    const char* minusname; // signed totals only
    const char* kessanText;
};

// REC comes from a row's place here, starting at 1, while ARRAYNUM is taken as written and skips
// numbers. So "3280" is REC 15 but ARRAYNUM 19.
constexpr TotalSpec kCorporationTotals[] = {
    {"1180", 2, 2, "当座資産合計", "", ""},
    {"1280", 2, 3, "棚卸資産合計", "", ""},
    {"1380", 2, 4, "その他流動資産合計", "", ""},
    {"1390", 0, 5, "流動資産合計", "", "流動資産"},
    {"1580", 0, 6, "有形固定資産合計", "", "有形固定資産"},
    {"1680", 0, 7, "無形固定資産合計", "", "無形固定資産"},
    {"1780", 0, 8, "投資その他の資産合計", "", "投資その他の資産"},
    {"1790", 0, 9, "固定資産合計", "", "固定資産"},
    {"1880", 0, 10, "繰延資産合計", "", "繰延資産"},
    {"1900", 0, 11, "資産の部合計", "", "資産の部"},
    {"2180", 0, 12, "流動負債合計", "", "流動負債"},
    {"2280", 0, 13, "固定負債合計", "", "固定負債"},
    {"2380", 0, 14, "引当金合計", "", "引当金"},
    {"2800", 0, 15, "負債の部合計", "", "負債の部"},
    {"3280", 0, 19, "資本剰余金合計", "", "資本剰余金"},
    {"3380", 0, 22, "利益剰余金合計", "", "利益剰余金"},
    {"3480", 0, 23, "株主資本合計", "", "株主資本"},
    {"3580", 0, 24, "評価・換算差額等合計", "", "評価・換算差額等"},
    {"3680", 1, 25, "新株予約権合計", "", "新株予約権"},
    {"3800", 0, 26, "純資産の部合計", "", "純資産の部"},
    {"3900", 0, 27, "負債純資産の部合計", "", "負債・純資産の部"},
    {"4800", 0, 28, "純売上高", "", "売上高"},
    {"5250", 0, 29, "当期製造原価", "", ""},
    {"5400", 0, 30, "売上原価", "", "売上原価"},
    {"5580", 0, 31, "材料費計", "", "材料費"},
    {"5680", 0, 32, "労務費計", "", "労務費"},
    {"5780", 0, 33, "製造経費計", "", "製造経費"},
    {"5880", 0, 35, "当期製造原価", "", "製造原価報告書"},
    {"5900", 0, 36, "売上総利益", "売上総損失", ""},
    {"6180", 0, 37, "販売費・一般管理費", "", "販売費及び一般管理費"},
    {"6200", 0, 38, "営業利益", "営業損失", ""},
    {"7180", 0, 39, "営業外収益", "", "営業外収益"},
    {"7280", 0, 40, "営業外費用", "", "営業外費用"},
    {"7300", 0, 41, "経常利益", "経常損失", ""},
    {"8180", 0, 42, "特別利益", "", "特別利益"},
    {"8280", 0, 43, "特別損失", "", "特別損失"},
    {"8290", 0, 44, "税引前当期純利益", "税引前当期純損失", ""},
    {"8400", 0, 45, "当期純利益", "当期純損失", ""},
};

class VectorCursor : public TrialBalanceCursor {
public:
    explicit VectorCursor(std::vector<TrialBalanceRow> rows) : rows_(std::move(rows)) {}
    bool Next(TrialBalanceRow& row) override {
        // Once the rows are used up, every later call returns false and leaves row as it was.
        if (next_ >= rows_.size()) {
            return false;
        }
        row = rows_[next_++];
        return true;
    }

private:
    std::vector<TrialBalanceRow> rows_;
    std::size_t next_ = 0;
};

} // namespace

std::vector<TotalNameRow> CorporationTotalRows() {
    std::vector<TotalNameRow> rows;
    int rec = 1;
    for (const TotalSpec& spec : kCorporationTotals) {
        TotalNameRow row;
        row.REC = rec++;
        row.KGROUP = spec.kgroup;
        row.KESKUBUN = spec.keskubun;
        row.ARRAYNUM = spec.arraynum;
        row.PLUSNAME = spec.plusname;
        row.MINUSNAME = spec.minusname;
        // Both flags come from the texts. For example, "5900" has 売上総損失 and gets MODIFY 1, while
        // "1180" gets 0. "1390" has closing text 流動資産 and gets KESSAN_USE 1.
        row.MODIFY = row.MINUSNAME.empty() ? 0 : 1;
        row.KESSAN_TEXT = spec.kessanText;
        row.KESSAN_USE = row.KESSAN_TEXT.empty() ? 0 : 1;
        rows.push_back(row);
    }
    return rows;
}

TrialBalanceRow AccountRow(const std::string& code, const std::string& kcode, int taishaku,
                           const std::string& bspl, std::int64_t opening) {
    TrialBalanceRow row;
    // The three statement codes are given the same value, so one argument places the account under
    // one group at every level.
    row.GROUPM1 = row.GROUPM2 = row.GROUPM3 = code;
    row.KCODE = kcode;
    row.USERCODE = kcode;
    row.KNAME = "科目" + kcode;
    row.TAISHAKU = taishaku;
    row.BSPL = bspl;
    row.KAISIZAN = Amount::FromYen(opening);
    return row;
}

std::vector<TotalNameRow> FakeStatementSource::ReadTotalNameRows(const SqlCall& call) {
    Calls.push_back(call);
    return TotalRows;
}

std::unique_ptr<TrialBalanceCursor> FakeStatementSource::OpenTrialBalance(const SqlCall& call) {
    Calls.push_back(call);
    // The call is recorded before the throw, so Calls still shows the failed open.
    if (FailOnOpen) {
        throw FakeDataError("SP_SISANHYO_KESSAN,lost connection");
    }
    // With no :BCODE parameter, or a department without an entry, the cursor gets the shared Rows.
    const std::string department = ParamText(call, "BCODE");
    const auto byDepartment = RowsByDepartment.find(department);
    return std::make_unique<VectorCursor>(
        byDepartment != RowsByDepartment.end() ? byDepartment->second : Rows);
}

std::optional<TotalNameText> FakeStatementSource::ReadTotalNameText(const SqlCall& call) {
    Calls.push_back(call);
    // Like the open, the look-up is recorded before it fails.
    if (FailOnNames) {
        throw FakeDataError("ACCTOTALNAME,locked");
    }
    // The first total row with that group code answers. A code missing from TotalRows gives
    // nullopt, not an error.
    const std::string code = ParamText(call, "KGROUP");
    for (const TotalNameRow& row : TotalRows) {
        if (row.KGROUP == code) {
            return TotalNameText{row.PLUSNAME, row.MINUSNAME, row.MODIFY};
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> FakeStatementSource::ReadInteger(const SqlCall& call) {
    Calls.push_back(call);
    // With no Integers callback set, every integer query comes back empty.
    return Integers ? Integers(call) : std::nullopt;
}

std::vector<std::string> FakeStatementSource::ReadStrings(const SqlCall& call) {
    Calls.push_back(call);
    return Strings;
}

std::string FakeStatementSource::GetReportText(const std::string& group, const std::string& code,
                                               const std::string&, const std::string& defaultText) {
    // The type argument plays no part. Texts are keyed "group/code", and anything not set falls
    // back to defaultText.
    const auto found = ReportTexts.find(group + "/" + code);
    return found != ReportTexts.end() ? found->second : defaultText;
}

bool FakeStatementSource::ShowDataError(const std::exception& error, const std::string& title) {
    // Only FakeDataError counts as data access. Other exceptions return false, leave ShownErrors
    // unchanged, and stay with the caller.
    if (dynamic_cast<const FakeDataError*>(&error) == nullptr) {
        return false;
    }
    ShownErrors.push_back(title + ": " + error.what());
    return true;
}

void FakeStatementSource::ReportDbError(const std::exception& error, const std::string& where) {
    // Unlike ShowDataError, this keeps every exception type.
    ReportedErrors.push_back(where + ": " + error.what());
}

std::vector<SqlCall> FakeStatementSource::CallsWith(const std::string& text) const {
    std::vector<SqlCall> found;
    for (const SqlCall& call : Calls) {
        // This is a plain substring match, and results keep the order in which calls were made.
        if (call.Sql.find(text) != std::string::npos) {
            found.push_back(call);
        }
    }
    return found;
}

std::string ParamText(const SqlCall& call, const std::string& name) {
    for (const SqlCall::Param& param : call.Params) {
        if (param.Name == name) {
            if (const auto* text = std::get_if<std::string>(&param.Value)) {
                return *text;
            }
            // A value that is not text is read as a 32-bit integer and written in decimal, so 7
            // becomes "7".
            return std::to_string(std::get<std::int32_t>(param.Value));
        }
    }
    return "";
}

} // namespace zr::test
