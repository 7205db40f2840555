#include "platform/Secret.h"

#include <cstring>
#include <sys/prctl.h>

namespace zr {

void KeepOutOfCoreDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void ClearSecret(std::string& text) noexcept {
    // Within its capacity the string keeps its buffer: the bytes beyond its size are the ones
    // an earlier, longer content left.
    text.resize(text.capacity());
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

SecretText::SecretText(SecretText&& other) noexcept {
    // A short text lives inside the string object itself: it is copied, not moved, and the
    // copy left behind must go too.
    text_.swap(other.text_);
    ClearSecret(other.text_);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        ClearSecret(text_);
        text_.swap(other.text_);
        ClearSecret(other.text_);
    }
    return *this;
}

} // namespace zr
