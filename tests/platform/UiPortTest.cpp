/*
 * Tests the global UI port. Ui() returns the installed port, or a silent one that answers each
 * message with its first affirmative button, though YesNoDefaultNo gives No. Passing nullptr to
 * InstallUi brings the silent port back.
 */
#include "platform/UiPort.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// Records the last message text and always answers No, so its answers cannot be mistaken for the
// silent port's Yes.
class CountingUi : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon,
                              MessageButtons) override {
        lastText = text;
        return MessageAnswer::No;
    }
    void OpenProgress(const std::string&, const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}

    std::string lastText;
};

TEST(UiPort, SilentPortAgreesUntilOneIsInstalled) {
    const struct {
        MessageButtons buttons;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageAnswer::Ok},
        {MessageButtons::YesNo, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, MessageAnswer::Yes},
        // Its default way is No: nothing is replaced without a person's word.
        {MessageButtons::YesNoDefaultNo, MessageAnswer::No},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ui().ShowMessage("text", "caption", MessageIcon::Question, c.buttons), c.answer);
    }

    CountingUi counting;
    InstallUi(&counting);
    EXPECT_EQ(&Ui(), &counting);
    EXPECT_EQ(Ui().ShowMessage("hello", "", MessageIcon::Error, MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(counting.lastText, "hello");

    InstallUi(nullptr);
    EXPECT_NE(&Ui(), &counting);
    EXPECT_EQ(Ui().ShowMessage("text", "", MessageIcon::Warning, MessageButtons::YesNo),
              MessageAnswer::Yes);
}

} // namespace
} // namespace zr
