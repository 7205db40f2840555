#include "support/JapaneseTexts.h"

#include "platform/Translation.h"

#include <clocale>

namespace zr::test {

JapaneseTexts::JapaneseTexts() : messagesLocale_(std::setlocale(LC_MESSAGES, nullptr)) {
    // Taken over by UseJapanese; the guard puts the test's own value back.
    env_.Set("LANGUAGE", "ja");
    UseJapanese();
}

JapaneseTexts::~JapaneseTexts() {
    std::setlocale(LC_MESSAGES, messagesLocale_.c_str());
}

} // namespace zr::test
