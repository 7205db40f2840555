#pragma once

#include <string>

namespace zr {

// Keeping a password out of what can be read of this process later.

// Marks the process not dumpable for the rest of its life: no core file is written of it, and
// other processes of this user cannot read its memory (ptrace, /proc/PID/mem). Both programs
// hold the database password of the settings from the start and the operator's password
// during the logon; copies in memory the database engine freed cannot be cleared from here.
void KeepOutOfCoreDumps();

// Overwrites every byte text holds (up to its capacity), then empties it, so that the memory it
// gives back keeps nothing of it.
void ClearSecret(std::string& text) noexcept;

// A password held as long as it is needed and cleared when it goes.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : text_(std::move(text)) {}
    ~SecretText() { ClearSecret(text_); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace zr
