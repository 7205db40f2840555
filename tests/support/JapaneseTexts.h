#pragma once

#include "support/EnvGuard.h"

#include <string>

namespace zr::test {

// The program's texts read in Japanese while it lives, as the wizard reads them whatever the
// locale; the test's language comes back after it.
class JapaneseTexts {
public:
    JapaneseTexts();
    ~JapaneseTexts();
    JapaneseTexts(const JapaneseTexts&) = delete;
    JapaneseTexts& operator=(const JapaneseTexts&) = delete;

private:
    EnvGuard env_;
    std::string messagesLocale_;
};

} // namespace zr::test
