#include "data/errors/MessageLines.h"

namespace zr {
namespace {

// The box has room for this many lines; what is beyond stays on the last one.
constexpr int kMaxPieces = 51;

} // namespace

void ShowMessageLines(const std::string& text, MessageIcon icon) {
    std::string lines;
    std::size_t start = 0;
    for (int piece = 1;; ++piece) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos || piece == kMaxPieces) {
            lines += text.substr(start) + "\r";
            break;
        }
        lines += text.substr(start, comma - start) + "\r";
        start = comma + 1;
    }
    Ui().ShowMessage(lines, "", icon, MessageButtons::Ok);
}

} // namespace zr
