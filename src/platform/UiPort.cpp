/*
 * Ui() resolves the port in three steps: the thread's own port, else the installed process-wide
 * one, else a silent default. ThreadUi swaps the thread-local pointer and restores the previous
 * one when destroyed, so nested ones unwind in reverse order. The base versions of
 * ShowMessageWithDetail and ShowDataState build one ShowMessage text, joined by "\r".
 */
#include "platform/UiPort.h"

#include <atomic>
#include <utility>

namespace zr {
namespace {

// Stands in until a program installs its own port: shows nothing and agrees to everything, so
// core code run without a person (tests, batch work) goes its default way.
class SilentUi final : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string&, const std::string&, MessageIcon,
                              MessageButtons buttons) override {
        // Ok for Ok and OkCancel, No for YesNoDefaultNo, and Yes for YesNo and YesNoCancel.
        switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            return MessageAnswer::Ok;
        case MessageButtons::YesNoDefaultNo:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Yes;
        }
    }
    void OpenProgress(const std::string&, const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}
};

SilentUi silentUi;
// The pointer is not owned: the installed port must outlive its use. It is atomic so that
// installing on one thread and reading on another do not race.
std::atomic<UiPort*> installedUi{nullptr};
thread_local UiPort* threadUi = nullptr;

} // namespace

MessageAnswer UiPort::ShowMessageWithDetail(const std::string& text, const std::string& detail,
                                            const std::string& caption, MessageIcon icon,
                                            MessageButtons buttons) {
    // An empty detail gives the text alone, with no trailing break.
    return ShowMessage(detail.empty() ? text : text + "\r" + detail, caption, icon, buttons);
}

void UiPort::ShowDataState(const std::string& text, const std::vector<std::string>& lines) {
    std::string message = text;
    for (const std::string& line : lines) {
        message += "\r" + line;
    }
    ShowMessage(message, kDataStateCaption, MessageIcon::Warning, MessageButtons::Ok);
}

UiPort& Ui() {
    // A thread's own port takes precedence over the installed one.
    if (threadUi != nullptr) {
        return *threadUi;
    }
    UiPort* port = installedUi.load();
    return port != nullptr ? *port : silentUi;
}

void InstallUi(UiPort* port) {
    installedUi.store(port);
}

// The port replaced is kept so that the destructor can put it back.
ThreadUi::ThreadUi(UiPort& port) : previous_(std::exchange(threadUi, &port)) {}

ThreadUi::~ThreadUi() {
    threadUi = previous_;
}

} // namespace zr
