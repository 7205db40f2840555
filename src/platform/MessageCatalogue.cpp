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

std::string Message::Sentence() const {
    return FillPlaces(Tr(entry_->Key), arguments_);
}

std::string Message::Detail() const {
    const std::string sentence = Tr(entry_->Key);
    std::string detail;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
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
