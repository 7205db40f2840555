/*
 * Turns a message entry and its arguments into text. Sentence fills the translated key's numbered
 * places, Detail gathers the arguments that translation has no place for, and Text joins the two
 * with "\r". FailureMessage maps a filesystem_error to the file-system message with its path and
 * system reason, and maps any other exception to the unexpected-failure message. FailureText
 * flattens only the file-system case into one line.
 */
#include "platform/MessageCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zr {

Message FailureMessage(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // The reason is strerror's, in the language and characters of the user's locale.
        return Message(messages::kFileSystemFailed,
                       {fileError->path1().string(), fileError->code().message()});
    }
    return Message(messages::kUnexpectedFailure, {error.what()});
}

std::string FailureText(const std::exception& error) {
    if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) == nullptr) {
        return error.what();
    }
    // One line: the detail (the file, where the sentence leaves it out) after the sentence.
    const Message message = FailureMessage(error);
    std::string detail = message.Detail();
    std::replace(detail.begin(), detail.end(), '\r', ' ');
    return detail.empty() ? message.Sentence() : message.Sentence() + " " + detail;
}

std::string Message::Sentence() const {
    return FillPlaces(Tr(entry_->Key), arguments_);
}

std::string Message::Detail() const {
    const std::string sentence = Tr(entry_->Key);
    std::string detail;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        // An argument goes into the detail only when it is non-empty and the translated sentence
        // lacks its place, where argument i is matched to place i + 1. For example, with arguments
        // {path, reason} and a translation that holds only place 2, the detail is the path alone.
        if (arguments_[i].empty() || sentence.find(PlaceOf(i + 1)) != std::string::npos) {
            continue;
        }
        if (!detail.empty()) {
            detail += "\r";
        }
        detail += arguments_[i];
    }
    return detail;
}

std::string Message::Text() const {
    const std::string detail = Detail();
    return detail.empty() ? Sentence() : Sentence() + "\r" + detail;
}

} // namespace zr
