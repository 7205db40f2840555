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

} // namespace zr
