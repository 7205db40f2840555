#include "data/text/WideText.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <vector>

namespace zr {
namespace {

constexpr std::string_view kIdeographicSpace = "　";

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Blanks and control characters, as a trim of single-byte text sees them.
bool IsBlank(unsigned char byte) {
    return byte <= ' ';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The start of every character of CP932 bytes (a lead byte takes the next byte with it when
// that is a valid second byte).
std::vector<bool> CharacterStarts(const std::string& bytes) {
    std::vector<bool> starts(bytes.size(), false);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        starts[i] = true;
        if (IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() &&
            IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            ++i;
        }
    }
    return starts;
}

} // namespace

std::string TrimWide(std::string_view text) {
    text = TrimBlanks(text);
    while (text.starts_with(kIdeographicSpace)) {
        text = TrimBlanks(text.substr(kIdeographicSpace.size()));
    }
    while (text.ends_with(kIdeographicSpace)) {
        text = TrimBlanks(text.substr(0, text.size() - kIdeographicSpace.size()));
    }
    return std::string(text);
}

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        if (text.starts_with(kIdeographicSpace)) {
            text.remove_prefix(kIdeographicSpace.size());
        } else {
            if (text.front() != ' ') {
                result += text.front();
            }
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string FitLeft(std::string_view text, int width) {
    const auto size = static_cast<std::size_t>(std::max(width, 0));
    std::string bytes = Utf8ToCp932(text);
    bytes.resize(std::max(bytes.size(), size), ' ');
    const std::vector<bool> starts = CharacterStarts(bytes);
    if (size < bytes.size() && !starts[size]) {
        bytes[size - 1] = ' '; // the first half of a character cut in two
    }
    bytes.resize(size);
    return Cp932ToUtf8(bytes);
}

std::string FitRight(std::string_view text, int width) {
    const auto size = static_cast<std::size_t>(std::max(width, 0));
    std::string bytes = Utf8ToCp932(text);
    if (bytes.size() < size) {
        bytes.insert(0, size - bytes.size(), ' ');
    }
    const std::vector<bool> starts = CharacterStarts(bytes);
    const std::size_t first = bytes.size() - size;
    std::string kept = bytes.substr(first);
    if (!kept.empty() && !starts[first]) {
        kept[0] = ' '; // the second half of a character cut in two
    }
    return Cp932ToUtf8(kept);
}

} // namespace zr
