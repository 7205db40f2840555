#pragma once

#include "platform/UiPort.h"

#include <deque>
#include <string>
#include <vector>

namespace zr::test {

// A message port that shows nothing: it records every message and gives the answers a test
// lined up, in turn, then Ok. Install it with
// InstallUi(&ui) (and InstallUi(nullptr) before it goes), or pass it where a UiPort is asked
// for.
class RecordingUi : public UiPort {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        messages.push_back({text, caption, icon, buttons});
        if (answers.empty()) {
            return MessageAnswer::Ok;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void OpenProgress(const std::string&, const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}
    void ShowDataState(const std::string& text, const std::vector<std::string>& lines) override {
        dataStates.push_back({text, lines});
    }

    // The texts of the messages, in the order shown.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Message& message : messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    struct DataState {
        std::string text;
        std::vector<std::string> lines;
    };

    std::vector<Message> messages;
    std::vector<DataState> dataStates;
    std::deque<MessageAnswer> answers;
};

} // namespace zr::test
