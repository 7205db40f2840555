#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace zr::test {

// Saves what the widget shows as <name>.png in the screenshot folder of the build tree.
inline bool SaveScreenshot(QWidget* widget, const QString& name) {
    const QDir folder(QStringLiteral(ZR_SCREENSHOT_DIR));
    if (!folder.mkpath(QStringLiteral("."))) {
        return false;
    }
    QString fileName = name;
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("-"));
    return widget->grab().save(folder.filePath(fileName + QStringLiteral(".png")));
}

} // namespace zr::test
