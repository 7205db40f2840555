#include "corptax/ConfirmationSummary.h"

#include "data/database/AccInfoDerive.h"
#include "data/database/EraTable.h"
#include "data/install/DataKind.h"
#include "export/ComDataExport.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileMissingMessage =
    "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r";
constexpr const char* kSystemDriveMessage = "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(%s)直下にﾌｧｲﾙは指定できません。";
constexpr const char* kOtherFolderMessage =
    "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。";
// The system drive of this platform: its root folder.
constexpr const char* kSystemDrive = "/";

// The month of the fiscal year (1 to 12) that each period 0 to 15 belongs to.
constexpr std::array<int, 16> kPeriodMonth = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};

int PeriodMonth(int period) {
    return period >= 0 && period < 16 ? kPeriodMonth[static_cast<std::size_t>(period)] : 1;
}

std::string Printf(const char* pattern, const std::string& text) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str());
    return buffer;
}

std::string Printf(const char* pattern, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// The month monthIndex months into the year as its closing day; a closing day the calendar does
// not know leaves the year's first day.
Date MonthDate(const TComDataExport& exportObject, int monthIndex) {
    return ClosingDateOfMonth(exportObject.PeriodStart, exportObject.ClosingDay, monthIndex)
        .value_or(exportObject.PeriodStart);
}

std::string PeriodLine(const TComDataExport& exportObject, const TEraTable* eras) {
    const std::string head = " 計算対象期間  : ";
    const int start = exportObject.Conditions.Periods.Start;
    const int end = exportObject.Conditions.Periods.End;
    const std::string first = FormatJapaneseDate(MonthDate(exportObject, PeriodMonth(start) - 1),
                                                 DatePattern::YearMonth, eras);
    if (start == end) {
        return head + first;
    }
    // A range that stops at the year's last period before the year end counts to the month
    // before that settlement period.
    const int lastNo = exportObject.Conditions.LastPeriod;
    const int endMonth =
        lastNo != kYearEndPeriod && lastNo == end ? PeriodMonth(end - 1) - 1 : PeriodMonth(end) - 1;
    return head + first + " ～ " +
           FormatJapaneseDate(MonthDate(exportObject, endMonth), DatePattern::ShortYearMonth, eras);
}

} // namespace

std::vector<std::pair<std::string, std::string>> DataInfoLines(const TACCINF& info,
                                                               const TEraTable* eras) {
    std::vector<std::pair<std::string, std::string>> lines;
    lines.emplace_back("データ区分", CombinedTypeLabel(info));
    if (info.DATATYPE == kCorporation) {
        lines.emplace_back("会社名", info.SHOUGOU);
    } else if (info.DATATYPE == kSoleProprietor) {
        lines.emplace_back("データ名", info.SHOUGOU);
    } else if (info.DATATYPE == kMedicalCorporation) {
        // The clerk confirms the client by its name, whatever kind of data it is.
        lines.emplace_back("法人名", info.SHOUGOU);
    }
    lines.emplace_back("会計年度", std::to_string(info.NENDO) + "期");
    const auto date = [eras](const Date& day) {
        return eras != nullptr ? eras->Format(day) : day.FormatSlashed();
    };
    lines.emplace_back("会計期間", date(info.KISHU) + " ～ " + date(info.KIMATU));
    return lines;
}

fs::path ResolveExportFile(const std::string& name, const fs::path& documentsFolder) {
    return GoesToDocumentsFolder(name) ? documentsFolder / name : fs::path(name);
}

bool GoesToDocumentsFolder(const std::string& name) {
    return !fs::path(name).has_parent_path();
}

namespace {

// A name of spaces only (half or full width) looks like no name in the box: it is no name.
bool IsBlank(std::string text) {
    for (std::size_t at = text.find("　"); at != std::string::npos; at = text.find("　")) {
        text.erase(at, std::string_view("　").size());
    }
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

std::string ExportFileNameRefusal(const std::string& name) {
    const fs::path file(name);
    if (name.empty() || IsBlank(file.filename().string())) {
        return kFileMissingMessage;
    }
    if (file.has_parent_path() && file.parent_path().lexically_normal() == fs::path(kSystemDrive)) {
        return Printf(kSystemDriveMessage, kSystemDrive) + "\r" + kOtherFolderMessage + "\r";
    }
    return {};
}

std::vector<std::string> ConfirmationSummary(const TComDataExport& exportObject, bool withFile,
                                             const fs::path& documentsFolder,
                                             const TEraTable* eras) {
    std::vector<std::string> lines;
    lines.push_back("【連動元情報】");
    lines.push_back(Printf(" 会社名        : %s", exportObject.CompanyName));
    lines.push_back(exportObject.FiscalTermNo > 0
                        ? Printf(" 会計年度      : %d 期", exportObject.FiscalTermNo)
                        : Printf(" 会計年度      : %s 期", std::string("-")));
    lines.push_back(" 会計期間      : " +
                    FormatJapaneseDate(exportObject.PeriodStart, DatePattern::YearMonthDay, eras) +
                    " ～ " +
                    FormatJapaneseDate(exportObject.PeriodEnd, DatePattern::YearMonthDay, eras));
    lines.push_back("");
    lines.push_back("【計算条件】");
    lines.push_back(PeriodLine(exportObject, eras));
    lines.push_back(exportObject.Conditions.Tax == TaxPresentation::Excluded
                        ? " 消費税計算区分: 税抜き"
                        : " 消費税計算区分: 税込み");
    if (withFile) {
        lines.push_back("");
        lines.push_back("【中間ﾌｧｲﾙ】");
        const fs::path file = ResolveExportFile(exportObject.ExportFile, documentsFolder);
        lines.push_back(" " + file.string());
        // The file page has asked about another company's file; the user's own is replaced
        // without a question, so the summary says it is.
        std::error_code error;
        if (fs::exists(file, error)) {
            lines.push_back(" （既存のファイルを置き換えます）");
        }
    }
    lines.push_back("");
    lines.push_back("【制限事項】");
    lines.push_back(" １）法人決算書＞個別注記表タブ＞テンプレートで「ゼノム連動」選択時に限り、");
    lines.push_back(" 　　個別注記表の連動をおこないます。");
    return lines;
}

} // namespace zr
