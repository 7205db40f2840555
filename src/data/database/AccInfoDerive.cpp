/*
 * Derives an accounting data set's display labels and fiscal-period numbers from the values in
 * TACCINF. SetTypeLabels checks the data kind and account scheme and throws EAccInfoError for a
 * pair it does not handle. DerivePeriods fills slot numbers, month counts and previous-year dates,
 * some steps using fields set by the steps before them.
 */
#include "data/database/AccInfoDerive.h"

#include "data/install/DataKind.h"

#include <string_view>

namespace zr {
namespace {

constexpr const char* kDataTypeError =
    "このプログラムでは、該当のデータタイプを処理することが出来ません。";
constexpr const char* kCodeTypeError =
    "このプログラムでは、該当のコードタイプを処理することが出来ません。";

[[noreturn]] void Refuse(const char* message, std::string_view what, int value) {
    throw EAccInfoError(std::string(message) + "(" + std::string(what) + "=" +
                        std::to_string(value) + ")");
}

Date ClosingDate(const Date& date, int sime) {
    if (sime == 99) {
        return Date::FromYmd(date.Year(), date.Month(),
                             Date::DaysInMonth(date.Year(), date.Month()));
    }
    if (sime < 1 || sime > 28) {
        return date;
    }
    const Date sameMonth = Date::FromYmd(date.Year(), date.Month(), sime);
    // With closing day 20, 25 April closes on 20 May, and 20 April closes on 20 April.
    return date.Day() <= sime ? sameMonth : sameMonth.AddMonths(1);
}

} // namespace

int StartPeriodNo(int kaisino) {
    if (kaisino >= 1 && kaisino <= 12) {
        // After every third month one slot is skipped: month 1 gives 0, 3 gives 2, 4 gives 4, and
        // 12 gives 14.
        return kaisino - 1 + (kaisino - 1) / 3;
    }
    return 0;
}

int MonthCount(const Date& from, const Date& to, int sime) {
    const Date a = ClosingDate(from, sime);
    const Date b = ClosingDate(to, sime);
    // From 1 April 2024 to 31 March 2025 under sime 99, both dates move to month end, giving 12 +
    // (3 − 4) = 11.
    return (b.Year() - a.Year()) * 12 + (b.Month() - a.Month());
}

int EndPeriodNo(int monthCount) {
    if (monthCount < 0 || monthCount > 11) {
        return -1;
    }
    // The same slot scheme shifted by one: 0 gives 1, 3 gives 5, and 11 gives 15.
    return monthCount + 1 + monthCount / 3;
}

void SetTypeLabels(TACCINF& info) {
    // Cleared first so that a scheme name left from an earlier kind does not survive. It is set
    // again only for kind 2.
    info.CodeTypeName.clear();
    switch (info.DATATYPE) {
    case 1:
        info.DataTypeName = "法人";
        if (info.CODETYPE != 1) {
            Refuse(kDataTypeError, "CodeType", info.CODETYPE);
        }
        break;
    case 2: {
        info.DataTypeName = "個人";
        static const char* const names[] = {"一般", "不動産", "クリニック", "農業"};
        if (info.CODETYPE < 1 || info.CODETYPE > 4) {
            Refuse(kCodeTypeError, "CodeType", info.CODETYPE);
        }
        info.CodeTypeName = names[info.CODETYPE - 1];
        break;
    }
    case 3:
        info.DataTypeName = "医療法人";
        if (info.CODETYPE != 1) {
            Refuse(kCodeTypeError, "CodeType", info.CODETYPE);
        }
        break;
    default:
        Refuse(kDataTypeError, "DataType", info.DATATYPE);
    }
    info.MedicalGeneral = info.DATATYPE == kMedicalCorporation && info.CODETYPE == 1;
}

std::string CombinedTypeLabel(const TACCINF& info) {
    return info.CodeTypeName.empty() ? info.DataTypeName
                                     : info.DataTypeName + "／" + info.CodeTypeName;
}

void DerivePeriods(TACCINF& info) {
    info.StartPeriodNo = StartPeriodNo(info.KAISINO);
    info.KaisiMonths = MonthCount(info.KISHU, info.KAISI, info.SIME);
    info.KimatuMonths = MonthCount(info.KISHU, info.KIMATU, info.SIME);
    info.EndPeriodNo = EndPeriodNo(info.KimatuMonths);
    // A stored previous-year start wins, or else the date is a year back from KISHU. PrevPrevKISHU
    // then steps back from PrevKISHU, and PrevPrevKIMATU uses it, so these lines must stay in this
    // order.
    info.PrevKISHU = info.zKISHU.IsNull() ? info.KISHU.AddMonths(-12) : info.zKISHU;
    info.PrevPrevKISHU = info.zzKISHU.IsNull() ? info.PrevKISHU.AddMonths(-12) : info.zzKISHU;
    info.PrevKIMATU = info.KISHU.AddDays(-1);
    info.PrevPrevKIMATU = info.PrevKISHU.AddDays(-1);
}

} // namespace zr
