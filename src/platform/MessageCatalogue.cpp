#include "platform/MessageCatalogue.h"

#include <filesystem>
#include <system_error>

namespace zr {

Message FailureMessage(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string detail = fileError->code().message();
        if (!fileError->path1().empty()) {
            detail += "\r" + fileError->path1().string();
        }
        return Message(messages::kFileSystemFailed, {detail});
    }
    if (const auto* systemError = dynamic_cast<const std::system_error*>(&error)) {
        return Message(messages::kFileSystemFailed, {systemError->what()});
    }
    return Message(messages::kUnexpectedFailure, {error.what()});
}

std::string Message::Sentence(Language language) const {
    if (language == Language::Japanese) {
        return std::string(entry_->Japanese);
    }
    std::string text(entry_->Key);
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const std::string place = "{" + std::to_string(i + 1) + "}";
        if (const std::size_t at = text.find(place); at != std::string::npos) {
            text.replace(at, place.size(), arguments_[i]);
        }
    }
    return text;
}

std::string Message::Detail(Language language) const {
    if (language == Language::English) {
        return {};
    }
    std::string detail;
    for (const std::string& argument : arguments_) {
        if (argument.empty()) {
            continue;
        }
        if (!detail.empty()) {
            detail += "\r";
        }
        detail += argument;
    }
    return detail;
}

std::string Message::Text(Language language) const {
    const std::string detail = Detail(language);
    return detail.empty() ? Sentence(language) : Sentence(language) + "\r" + detail;
}

} // namespace zr
