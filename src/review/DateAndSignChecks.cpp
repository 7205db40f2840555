#include "review/FileDates.h"
#include "review/LineMeaning.h"
#include "review/StatementChecks.h"
#include "review/StatementView.h"

#include <array>

namespace zr::review {
namespace {

using std::chrono::sys_days;

// Where a note's date belongs beside the fiscal year.
enum class DatePlace {
    InYear,       // a dividend paid during the year
    UpToYearEnd,  // the record date of a dividend paid during the year (often last year's end)
    AfterYearEnd, // a dividend whose record date lies in the year, paid after it
};

struct NoteDate {
    std::string_view Element;
    std::string_view Caption;
    DatePlace Place;
};

constexpr std::array<NoteDate, 8> kNoteDates = {{
    {"RecordDateCashDividend", "配当の基準日", DatePlace::UpToYearEnd},
    {"EffectiveDateCashDividend", "配当の効力発生日", DatePlace::InYear},
    {"RecordDatePropertyDividend", "現物配当の基準日", DatePlace::UpToYearEnd},
    {"EffectiveDatePropertyDividend", "現物配当の効力発生日", DatePlace::InYear},
    {"RecordDateCashDividendAfterPeriod", "翌期に効力が生じる配当の基準日", DatePlace::InYear},
    {"EffectiveDateCashDividendAfterPeriod", "翌期に効力が生じる配当の効力発生日",
     DatePlace::AfterYearEnd},
    {"RecordDatePropertyDividendAfterPeriod", "翌期に効力が生じる現物配当の基準日",
     DatePlace::InYear},
    {"EffectiveDatePropertyDividendAfterPeriod", "翌期に効力が生じる現物配当の効力発生日",
     DatePlace::AfterYearEnd},
}};

const char* PlaceText(DatePlace place) {
    switch (place) {
    case DatePlace::InYear:
        return "事業年度内";
    case DatePlace::UpToYearEnd:
        return "事業年度の終了日以前";
    case DatePlace::AfterYearEnd:
        return "事業年度の終了日より後";
    }
    return "";
}

class DateAndSignCheck {
public:
    explicit DateAndSignCheck(const IntermediateFile& file) : file_(file) {}

    std::vector<CheckResult> Run() {
        const auto from = DateOf(file_.YearFrom, false);
        const auto to = DateOf(file_.YearTo, false);
        // A year that is none is the format's fault; nothing else can be placed in it.
        if (from && to) {
            from_ = sys_days(*from);
            to_ = sys_days(*to);
            yearAfterEnd_ = YearAfter(*to);
            NotesDates();
            OfficersDates();
        }
        Signs();
        return std::move(results_);
    }

private:
    void Add(CheckPart part, std::string id, std::string title, CheckState state,
             std::string detail, const void* subject = nullptr) {
        results_.push_back({std::move(id), std::move(title), part, state, 0, 0,
                            detail.empty() ? std::string("OK") : std::move(detail), subject});
    }

    bool Within(sys_days day, DatePlace place) const {
        switch (place) {
        case DatePlace::InYear:
            return day >= from_ && day <= to_;
        case DatePlace::UpToYearEnd:
            return day <= to_;
        case DatePlace::AfterYearEnd:
            return day > to_;
        }
        return true;
    }

    // The dividend dates the notes give, each where its meaning puts it. The notes are the
    // user's text: a date out of place is 注意.
    void NotesDates() {
        if (!file_.Notes) {
            return;
        }
        for (const NoteEntry& note : *file_.Notes) {
            for (const NoteDate& date : kNoteDates) {
                if (note.Element != date.Element || note.Lines.empty()) {
                    continue;
                }
                const std::string& text = note.Lines.front();
                const auto day = DateOf(text, true);
                const bool placed = day && Within(sys_days(*day), date.Place);
                Add(CheckPart::Notes, "notes/date/" + note.Element,
                    "注記の" + std::string(date.Caption) + "は" + PlaceText(date.Place),
                    placed ? CheckState::Passed : CheckState::Warning,
                    placed ? std::string()
                           : (day ? text + " は" + PlaceText(date.Place) + "ではありません"
                                  : "日付ではありません: \"" + text + "\""));
            }
        }
    }

    // The officers report on the year's appropriation after the year has ended, within the
    // year that follows.
    void OfficersDates() {
        if (!file_.Appropriation) {
            return;
        }
        for (const auto& [name, text] : {std::pair<std::string_view, const std::string&>{
                                             "理事会の報告日", file_.Appropriation->DirectorsDate},
                                         {"監事の報告日", file_.Appropriation->AuditorsDate}}) {
            const auto day = DateOf(text, true);
            if (!day) {
                continue; // empty, or not a date: the format's check says so
            }
            const bool placed = sys_days(*day) > to_ && sys_days(*day) < yearAfterEnd_;
            Add(CheckPart::Appropriation, "appropriation/date/" + std::string(name),
                std::string(name) + "は事業年度の終了日より後の1年以内",
                placed ? CheckState::Passed : CheckState::Warning,
                placed ? std::string() : text + " は事業年度の終了日より後の1年以内ではありません");
        }
    }

    // The writer writes every deduction negative and lets a liability keep its balance's
    // sign: a deduction written positive would overstate assets in a reader that takes the
    // sign (a figure fault); a negative liability is odd, yet a balance the books can have.
    void Signs() {
        bool fault = false;
        const auto visit = [&](const auto& self, const StatementLine& line,
                               bool liabilities) -> void {
            for (const StatementLine& item : line.Lines) {
                if (!item.IsItem()) {
                    self(self, item, liabilities);
                } else if (IsDeduction(item.Label) && item.Value() > 0) {
                    fault = true;
                    results_.push_back({"BalanceSheet/sign/" + item.Label,
                                        item.Label + "（控除項目）はマイナスで書く",
                                        CheckPart::BalanceSheet,
                                        CheckState::Failed,
                                        item.Value(),
                                        -item.Value(),
                                        {},
                                        &item});
                } else if (liabilities && item.Value() < 0) {
                    fault = true;
                    Add(CheckPart::BalanceSheet, "BalanceSheet/sign/" + item.Label,
                        item.Label + "（負債）の残高", CheckState::Warning,
                        "負債の残高がマイナスです: " + FormatYen(item.Value()), &item);
                }
            }
        };
        for (const StatementLine& section : file_.BalanceSheet.Lines) {
            visit(visit, section, section.Element == "Liabilities");
        }
        if (!fault && !file_.BalanceSheet.Empty()) {
            Add(CheckPart::BalanceSheet, "BalanceSheet/signs",
                "控除項目はマイナス、負債はプラスで書かれている", CheckState::Passed, {});
        }
    }

    const IntermediateFile& file_;
    sys_days from_{};
    sys_days to_{};
    sys_days yearAfterEnd_{};
    std::vector<CheckResult> results_;
};

} // namespace

std::vector<CheckResult> CheckDatesAndSigns(const IntermediateFile& file) {
    return DateAndSignCheck(file).Run();
}

} // namespace zr::review
