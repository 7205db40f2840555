/*
 * Checks the form of an intermediate file rather than its amounts: the XML declaration, the
 * sections under REPORT, the SYSTEM and BASIC fields, the fiscal year, the DATA blocks and their
 * order, and the officers' reporting dates. CheckFormat builds one FormatCheck per call, and Run
 * calls the checks in a fixed order and then moves out the results they collected. Each check adds
 * one result through Result, except OfficersDates, which adds nothing for a file without the
 * appropriation. Within a check, only the first fault found is reported.
 */
#include "review/FileDates.h"
#include "review/StatementChecks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

namespace zr::review {
namespace {

// Compared by SameNames, so REPORT must hold exactly these three, in this order, with nothing
// else.
constexpr std::array<std::string_view, 3> kSections = {"SYSTEM", "BASIC", "DATA"};
constexpr std::array<std::string_view, 6> kSystemFields = {
    "GYOUMUPREFIX", "VERSION", "FUNCTIONID", "CONNECTEDPROGRAMVER", "PROGRAMNAME", "PROGRAMVER"};
constexpr std::array<std::string_view, 4> kBasicFields = {"KOMONSAKINAME", "JIGYOUNENDOFROM",
                                                          "JIGYOUNENDOTO", "PATTERN"};
// Always written, in this order; then a corporation's optional blocks in their order, or a
// medical corporation's appropriation.
constexpr std::array<std::string_view, 3> kStatementBlocks = {"BalanceSheet", "IncomeStatement",
                                                              "ScheduleCostGoodsManufactured"};
constexpr std::array<std::string_view, 2> kCorporationBlocks = {"StatementChangesNetAssets",
                                                                "ListNotesNonConsolidated"};
constexpr std::string_view kMedicalBlock = "StatementAppropriationRetainedEarnings";
constexpr std::string_view kVersion = "1.0";
constexpr std::string_view kEncoding = "Shift_JIS";

// Joins the names with ", "; an empty list gives an empty string.
std::string Listed(const auto& names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// The four-iterator std::equal also requires equal lengths, so a missing or extra name fails just
// as a reordered one does.
bool SameNames(const std::vector<std::string>& written, const auto& expected) {
    return std::equal(written.begin(), written.end(), expected.begin(), expected.end());
}

std::vector<std::string> NamesOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.push_back(field.first);
    }
    return names;
}

// The text of the first field with that name; an absent name gives an empty text, which the
// callers then report as empty or as not a number.
std::string FieldText(const std::vector<std::pair<std::string, std::string>>& fields,
                      std::string_view name) {
    for (const auto& [field, text] : fields) {
        if (field == name) {
            return text;
        }
    }
    return {};
}

class FormatCheck {
public:
    explicit FormatCheck(const IntermediateFile& file) : file_(file) {}

    std::vector<CheckResult> Run() {
        Declaration();
        Sections();
        System();
        Basic();
        FiscalYear();
        Blocks();
        OfficersDates();
        return std::move(results_);
    }

private:
    // Every id starts with "format/"; an empty fault means Passed with the detail "OK", otherwise
    // the fault text becomes the detail.
    void Result(std::string id, std::string title, std::string fault) {
        CheckResult result;
        result.Id = "format/" + id;
        result.Title = std::move(title);
        result.Part = CheckPart::Format;
        result.State = fault.empty() ? CheckState::Passed : CheckState::Failed;
        result.Detail = fault.empty() ? "OK" : std::move(fault);
        results_.push_back(std::move(result));
    }

    void Declaration() {
        std::string fault;
        // An empty version is taken to mean no declaration at all, so it is tested before the
        // version's value.
        if (file_.XmlVersion.empty()) {
            fault = "ファイルがXML宣言で始まっていません";
        } else if (file_.XmlVersion != kVersion) {
            fault = "version が \"" + file_.XmlVersion + "\" です（1.0 であること）";
        } else if (file_.XmlEncoding != kEncoding) {
            fault = "encoding が \"" + file_.XmlEncoding + "\" です（Shift_JIS であること）";
        }
        Result("declaration", "XML宣言（version 1.0、encoding Shift_JIS）", std::move(fault));
    }

    void Sections() {
        Result("sections", "REPORT の構成（" + Listed(kSections) + "）",
               SameNames(file_.Sections, kSections)
                   ? std::string()
                   : "REPORT の要素が " + Listed(file_.Sections) + " です");
    }

    void System() {
        std::string fault;
        const std::vector<std::string> names = NamesOf(file_.SystemFields);
        // Names and their order are settled first, so the FieldText calls below always find their
        // fields.
        if (!SameNames(names, kSystemFields)) {
            fault = names.empty() ? "SYSTEM がないか空です"
                                  : "SYSTEM の要素が " + Listed(names) + " です";
        } else if (FieldText(file_.SystemFields, "GYOUMUPREFIX").empty()) {
            fault = "GYOUMUPREFIX が空です";
        } else {
            for (std::string_view number : {"VERSION", "FUNCTIONID"}) {
                const std::string text = FieldText(file_.SystemFields, number);
                // The fault.empty() test keeps the first bad field: when both VERSION and
                // FUNCTIONID are not numbers, only VERSION is reported.
                if (fault.empty() && !IsDecimal(text)) {
                    fault = std::string(number) + " が数字ではありません: \"" + text + "\"";
                }
            }
        }
        Result("system", "SYSTEM（" + Listed(kSystemFields) + "）", std::move(fault));
    }

    void Basic() {
        std::string fault;
        const std::vector<std::string> names = NamesOf(file_.BasicFields);
        if (!SameNames(names, kBasicFields)) {
            fault = names.empty() ? "BASIC がないか空です"
                                  : "BASIC の要素が " + Listed(names) + " です";
        } else if (file_.Company.empty()) {
            fault = "KOMONSAKINAME（会社名）が空です";
        }
        Result("basic", "BASIC（" + Listed(kBasicFields) + "）", std::move(fault));
    }

    void FiscalYear() {
        std::string fault;
        // Both dates use the undashed yyyymmdd form; when both are bad, only the start date is
        // reported.
        const auto from = DateOf(file_.YearFrom, false);
        const auto to = DateOf(file_.YearTo, false);
        if (!from) {
            fault = "JIGYOUNENDOFROM が日付ではありません: \"" + file_.YearFrom + "\"";
        } else if (!to) {
            fault = "JIGYOUNENDOTO が日付ではありません: \"" + file_.YearTo + "\"";
        } else if (std::chrono::sys_days(*to) <= std::chrono::sys_days(*from)) {
            fault = "事業年度の終了日 " + file_.YearTo + " が開始日 " + file_.YearFrom +
                    " より後ではありません";
        } else if (std::chrono::sys_days(*to) >= YearAfter(*from)) {
            fault =
                "事業年度 " + file_.YearFrom + " ～ " + file_.YearTo + " が12か月を超えています";
        }
        Result("fiscal-year", "事業年度（yyyymmdd、終了日が開始日より後、12か月以内）",
               std::move(fault));
    }

    void Blocks() {
        std::vector<std::string> blocks;
        for (const IntermediateFile::Block& block : file_.Blocks) {
            blocks.push_back(block.Name);
        }
        std::string fault;
        // The size test comes first, so std::equal never reads past the end of blocks.
        const bool statementsFirst =
            blocks.size() >= kStatementBlocks.size() &&
            std::equal(kStatementBlocks.begin(), kStatementBlocks.end(), blocks.begin());
        if (!statementsFirst) {
            fault = "DATA のブロックが " +
                    (blocks.empty() ? std::string("（なし）") : Listed(blocks)) + " です（" +
                    Listed(kStatementBlocks) + " がこの順に必要）";
        } else {
            const std::vector<std::string> rest(blocks.begin() + kStatementBlocks.size(),
                                                blocks.end());
            // The medical form: exactly one block after the statements, the appropriation.
            const bool medical = rest.size() == 1 && rest.front() == kMedicalBlock;
            // A corporation's optional blocks: each at most once, in their order.
            auto next = kCorporationBlocks.begin();
            bool corporation = true;
            for (const std::string& block : rest) {
                next = std::find(next, kCorporationBlocks.end(), block);
                if (next == kCorporationBlocks.end()) {
                    corporation = false;
                    break;
                }
                ++next;
            }
            if (!medical && !corporation) {
                fault = "DATA のブロックが " + Listed(blocks) + " です（" +
                        Listed(kStatementBlocks) + " の後は " + Listed(kCorporationBlocks) +
                        " がこの順に、または " + std::string(kMedicalBlock) + " のみ）";
            }
        }
        Result("blocks", "DATA のブロックとその順序", std::move(fault));
    }

    void OfficersDates() {
        // Files without an appropriation get no officers-dates result at all, neither passed nor
        // failed.
        if (!file_.Appropriation) {
            return;
        }
        std::string fault;
        for (const auto& [name, date] :
             {std::pair<std::string_view, const std::string&>{"DirectorsReportingDate",
                                                              file_.Appropriation->DirectorsDate},
              {"AuditorsReportingDate", file_.Appropriation->AuditorsDate}}) {
            // An empty date is allowed; a filled one must be yyyy-mm-dd, and only the first bad
            // date is reported.
            if (fault.empty() && !date.empty() && !DateOf(date, true)) {
                fault = std::string(name) + " が日付ではありません: \"" + date + "\"";
            }
        }
        Result("officers-dates", "理事会・監事の報告日（yyyy-mm-dd または空）", std::move(fault));
    }

    const IntermediateFile& file_;
    std::vector<CheckResult> results_;
};

} // namespace

std::vector<CheckResult> CheckFormat(const IntermediateFile& file) {
    return FormatCheck(file).Run();
}

} // namespace zr::review
