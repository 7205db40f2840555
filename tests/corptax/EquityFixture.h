#pragma once

#include "data/AppContext.h"
#include "data/TDM.h"
#include "platform/UiPort.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// Every message the code under test shows, answered with Ok.
class RecordingUi : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon icon,
                              MessageButtons) override {
        messages.push_back(text);
        icons.push_back(icon);
        return MessageAnswer::Ok;
    }
    void OpenProgress(const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}

    std::vector<std::string> messages;
    std::vector<MessageIcon> icons;
};

// A folder of its own under $ZR_TEST_TMP, removed at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The files of a test program's data and output.
std::filesystem::path TestTmp();
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A private copy of the demo corporation's data set (generated once per build of the test
// program with a short journal) opened in a database module, with the temp folder in the
// test's own folder and a recording message port installed.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement on the data set in a transaction of its own.
    void Sql(const std::string& sql);
    // The first column of the first row, as text ("" without a row).
    std::string Single(const std::string& sql);

    std::unique_ptr<ScratchFolder> folder;
    AppContext context;
    std::unique_ptr<TDM> dm;
    RecordingUi ui;
};

} // namespace zr::test
