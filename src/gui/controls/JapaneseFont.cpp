#include "gui/controls/JapaneseFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace zr {
namespace {

constexpr int kPointSize = 9;

int Preference(const QString& family, bool fixedPitch) {
    int score = 0;
    // CJK fonts with half-width Latin are not flagged fixed-pitch; their names say it.
    const bool fixed =
        QFontDatabase::isFixedPitch(family) || family.contains(QLatin1String("Mono"));
    if (fixed == fixedPitch) {
        score += 4;
    }
    // Pan-CJK families cover Japanese too but draw some kanji in their Chinese forms.
    if (family.contains(QLatin1String("JP"))) {
        score += 2;
    }
    if (!family.contains(QLatin1String("Serif"))) {
        score += 1;
    }
    return score;
}

// The wanted family first, then the best Japanese family installed: fontconfig would otherwise
// substitute a Latin font for the missing Windows family and leave kanji to chance.
QFont MakeFont(const QString& wanted, bool fixedPitch) {
    QStringList families{wanted};
    QString best;
    int bestScore = -1;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        const int score = Preference(family, fixedPitch);
        if (score > bestScore) {
            best = family;
            bestScore = score;
        }
    }
    if (!best.isEmpty()) {
        families.append(best);
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSize(kPointSize);
    font.setFixedPitch(fixedPitch);
    font.setStyleHint(fixedPitch ? QFont::Monospace : QFont::SansSerif);
    return font;
}

} // namespace

// Looking through the installed families asks each one about its pitch, which costs a good part
// of the program's start; every window asks for the same font, so it is chosen once.
QFont JapaneseUiFont() {
    static const QFont font = MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), false);
    return font;
}

QFont JapaneseFixedFont() {
    static const QFont font = MakeFont(QStringLiteral("ＭＳ ゴシック"), true);
    return font;
}

} // namespace zr
