#pragma once

#include "support/FileBytes.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zr::test {

// The demo installation and the reviewed files of tests/golden/cases.txt.
struct GoldenCase {
    std::string name;
    std::string dataSet;
    std::vector<std::string> options;
};
inline void PrintTo(const GoldenCase& entry, std::ostream* os) {
    *os << entry.name;
}
struct GoldenPlan {
    std::string seed;
    std::string journalLines;
    std::vector<GoldenCase> cases;
};
const GoldenPlan& Golden();
std::filesystem::path GoldenFile(const std::string& name);

// What a run of zenomu-rendo-cli left.
struct CliRun {
    int exitCode = -1; // -1 when it did not exit by itself
    int signal = 0;    // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

// A private copy of the demo installation (the shared master of the test support, with the
// golden seed and journal size) and runs of the command on it.
// Every file of the copy is open to everyone, so a Firebird server running as its own user can
// use it.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The data set's folder in the copy.
    std::filesystem::path DataSet(const std::string& code) const;
    // A data set's folder on the copy's shared server.
    std::filesystem::path Share(const std::string& code) const;
    std::filesystem::path Out(const std::string& name) const { return root_ / "out" / name; }
    std::filesystem::path AppData() const { return root_ / "appdata"; }
    // The runs' own state folder ($XDG_STATE_HOME): the marks of their logons and shared data
    // sets stay with the test.
    std::filesystem::path StateHome() const;

    // Runs zenomu-rendo-cli with these words, ZENOMU_APPDATA naming the copy unless env names
    // another folder, and ZENOMU_PASSWORD only when env gives it.
    CliRun Run(const std::vector<std::string>& words,
               const std::map<std::string, std::string>& env = {});
    // Runs what Run runs with a terminal for its input and output (through script), typing
    // these bytes once it has had time to ask; out holds what the terminal showed.
    CliRun RunOnTerminal(const std::vector<std::string>& words, const std::string& typed,
                         const std::map<std::string, std::string>& env = {});
    // Starts what Run runs without waiting for it; its output goes to the files OutputsOf
    // names. Returns the process id of zenomu-rendo-cli itself.
    // shellPrefix runs in the shell before it (a limit, a folder to work in); processes that run
    // at once each have an outputs name of their own.
    pid_t Start(const std::vector<std::string>& words,
                const std::map<std::string, std::string>& env = {},
                const std::string& shellPrefix = {}, const std::string& outputs = {});
    // What a started process has written to its standard error so far.
    std::string StartedErr(const std::string& outputs = {}) const;
    // Waits for a started process at most timeout (then kills it): its exit, with its output.
    CliRun Finish(pid_t pid, std::chrono::seconds timeout, const std::string& outputs = {});
    // Runs "zenomu-rendo-cli export" on the copy with ZENOMU_PASSWORD set (unless given in
    // env) and the arguments given after the export word.
    CliRun Export(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {{"ZENOMU_PASSWORD", "demo"}});
    // The data set 0001..0005 exported by operator 11 into Out(name).
    CliRun ExportAs(const std::string& dataSet, const std::string& name,
                    const std::vector<std::string>& options = {});

private:
    std::string CommandLine(const std::vector<std::string>& words,
                            const std::map<std::string, std::string>& env) const;

    std::filesystem::path root_;
};

} // namespace zr::test
