#pragma once

#include <QFont>

namespace zr {

// The proportional dialog font: "ＭＳ Ｐゴシック" where it exists, else a Japanese font of the
// system.
QFont JapaneseUiFont();
// The fixed-pitch font for aligned text: "ＭＳ ゴシック", else a Japanese fixed-pitch font.
QFont JapaneseFixedFont();

} // namespace zr
