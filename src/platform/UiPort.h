#pragma once

#include <string>
#include <vector>

namespace zr {

enum class MessageIcon { Information, Warning, Error, Question };
// YesNoDefaultNo: a question whose Yes loses something (a file replaced): Enter answers No.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The title of the data-state box.
inline constexpr const char* kDataStateCaption = "選択データの状態";

// What the core needs to show a person. The wizard installs a Qt implementation, the command
// line a console one, the tests a recording one. Texts are UTF-8; "\r" is a line break.
class UiPort {
public:
    virtual ~UiPort() = default;

    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons) = 0;

    // A message whose detail (a file's path, the system's own words for a failure) is shown
    // apart from its sentence, smaller, on the lines below. A port without such a box shows
    // the detail on the lines below the text.
    virtual MessageAnswer ShowMessageWithDetail(const std::string& text, const std::string& detail,
                                                const std::string& caption, MessageIcon icon,
                                                MessageButtons buttons);

    // caption is the window's title, text the line it shows.
    virtual void OpenProgress(const std::string& caption, const std::string& text) = 0;
    virtual void SetProgressText(const std::string& text) = 0;
    // Long work under an open progress window calls this between its steps (a copy between
    // its blocks): the window stays painted while the work holds the thread.
    virtual void ProgressStep() {}
    virtual void CloseProgress() = 0;

    virtual void SetBusyCursor(bool busy) = 0;

    // The data-state box: why a chosen data set cannot be used, with the list of its folder and
    // the operator holding it. A port without a box of its own shows text and lines as one
    // warning under kDataStateCaption.
    virtual void ShowDataState(const std::string& text, const std::vector<std::string>& lines);

    // Whether the busy cursor shows now; the process launcher takes it for a start under way.
    virtual bool BusyCursorShown() const { return false; }
};

// The port of the calling thread: its ThreadUi while one lives, else the process-wide port.
// Until one is installed, a silent port answers Ok/Yes and shows nothing.
UiPort& Ui();
void InstallUi(UiPort* port);

// While it lives, Ui() on the thread that made it is port: a thread doing work of its own
// beside others (one data set of a batch) tells its messages through a port of its own.
class ThreadUi {
public:
    explicit ThreadUi(UiPort& port);
    ~ThreadUi();
    ThreadUi(const ThreadUi&) = delete;
    ThreadUi& operator=(const ThreadUi&) = delete;

private:
    UiPort* previous_;
};

} // namespace zr
