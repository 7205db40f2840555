#pragma once

#include "platform/UiPort.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace zr {

class TxAnimeProgressDialog;

// The wizard's message port: message boxes with Japanese buttons over the active window, the
// progress window with the shipped animation, and the application's busy cursor.
class QtUi : public UiPort {
public:
    QtUi();
    ~QtUi() override;

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    MessageAnswer ShowMessageWithDetail(const std::string& text, const std::string& detail,
                                        const std::string& caption, MessageIcon icon,
                                        MessageButtons buttons) override;

    void OpenProgress(const std::string& caption, const std::string& text) override;
    void SetProgressText(const std::string& text) override;
    void ProgressStep() override;
    void CloseProgress() override;

    void SetBusyCursor(bool busy) override;
    bool BusyCursorShown() const override;
    void ShowDataState(const std::string& text, const std::vector<std::string>& lines) override;

private:
    std::unique_ptr<TxAnimeProgressDialog> progress_;
};

// A message text with its "\r" line breaks made into the newlines Qt shows.
QString MessageText(const std::string& text);

// The application's title: the caption of a box that names none. Not Qt's application display
// name, which Qt would append to every window title on X11.
void SetApplicationTitle(const QString& title);
// Qt's own texts (the file dialog's columns and questions, its buttons) in Japanese, whatever
// the locale. Loaded once; false when the translations are not installed.
bool LoadQtJapanese();
QString ApplicationTitle();

} // namespace zr
