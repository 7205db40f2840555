#pragma once

#include "platform/UiPort.h"

namespace zr::cli {

// Messages go to standard error; questions take the default answer, since nobody is there to
// answer them: Ok for Ok/OkCancel, Yes for the others.
class ConsoleUi final : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    void OpenProgress(const std::string& caption, const std::string& text) override;
    void SetProgressText(const std::string& text) override;
    void CloseProgress() override;
    void SetBusyCursor(bool) override {}
};

} // namespace zr::cli
