#include "cli/ConsoleUi.h"

#include "cli/Terminal.h"
#include "platform/Translation.h"

#include <algorithm>
#include <iostream>

namespace zr::cli {
namespace {

// The message's own line breaks stay; whatever else of the data it names cannot steer the
// terminal.
std::string WithLineBreaks(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return Printable(text, true);
}

const char* IconWord(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return Tr("info");
    case MessageIcon::Warning:
        return Tr("warning");
    case MessageIcon::Error:
        return Tr("error");
    case MessageIcon::Question:
        return Tr("question");
    }
    return "";
}

} // namespace

MessageAnswer ConsoleUi::ShowMessage(const std::string& text, const std::string& caption,
                                     MessageIcon icon, MessageButtons buttons) {
    std::cerr << IconWord(icon) << ": ";
    if (!caption.empty()) {
        std::cerr << Printable(caption) << ": ";
    }
    std::cerr << WithLineBreaks(text) << '\n';
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::YesNoDefaultNo:
        return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

// A terminal has no window to title: the line says what goes on.
void ConsoleUi::OpenProgress(const std::string& /*caption*/, const std::string& text) {
    std::cerr << WithLineBreaks(text) << '\n';
}

void ConsoleUi::SetProgressText(const std::string& text) {
    std::cerr << WithLineBreaks(text) << '\n';
}

void ConsoleUi::CloseProgress() {}

} // namespace zr::cli
