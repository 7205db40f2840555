#pragma once

namespace zr {

// What the corporate-tax export tells the user when it stops.
inline constexpr const char* kTotalsFailedMessage = "決算書の集計処理に失敗しました。";
inline constexpr const char* kAccountTotalsFailedMessage = "科目の集計処理に失敗しました。";
inline constexpr const char* kEmptyPrintNameMessage = "決算書項目で空の印刷名称が存在します。";
inline constexpr const char* kEquityMismatchMessage =
    "株主資本等変動計算書に項目の不整合がありました。\r"
    "ウィザード画面の[戻る]ボタンで設定ページに戻り、不整合項目を見直して下さい。\r\r"
    "見直さずに終了するには、ウィザード画面の[キャンセル]ボタンを押してください。";

// A part of the year with an equity account that moved inside and outside it: the change
// records hold the year's totals, so the part's changes of that account cannot be told.
inline constexpr const char* kEquityPartOfYearHead =
    "株主資本等変動計算書を作成できません。\r"
    "変動事由の金額は年度の合計で記録されていますが、次の勘定科目は計算する期間の内と外の両方で"
    "動いているため、期間の変動額が分かりません。\r\r";
inline constexpr const char* kEquityPartOfYearAccount = "勘定科目: ";
inline constexpr const char* kEquityPartOfYearTail =
    "\r\rウィザード画面の[戻る]ボタンで設定ページに戻り、「株主資本等変動計算書を作成する」の"
    "チェックを外すか、年度の全期間を計算して下さい。";

} // namespace zr
