/*
 * Gives each test a private copy of the demo installation and runs zenomu-rendo-cli against it
 * through the shell. SetUp copies the master data root, which is built once per test process after
 * Golden's seed is checked. It then points the copy's data list at the copy and opens every file
 * to everyone. TearDown removes the copy and the state folder beside it. CommandLine builds the
 * environment and the quoted words that Run, RunOnTerminal and Start all use, and each run's
 * standard output and error are read back from files under the copy. Golden parses the golden
 * cases file once and throws when it lacks a seed, a journal size or a case.
 */
#include "CliFixture.h"

#include "sample/SampleInstallation.h"
#include "support/FileBytes.h"
#include "support/MasterInstallation.h"
#include "support/OwnerSql.h"
#include "support/TestFolder.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// Where the demo installation lies below the application-data folder (AppInfo's HomeDir).
constexpr const char* kHomeDir = "tavrel/quendazaimu";

fs::path Cli() {
    return fs::path(ZR_BINARY_DIR) / "bin" / "zenomu-rendo-cli";
}

// Wraps text in single quotes for sh and turns each quote inside into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell expands nothing in it.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

CliRun RunShell(const std::string& commandLine, const fs::path& outputs) {
    const fs::path out = outputs / "stdout";
    const fs::path err = outputs / "stderr";
    // Never the terminal of whoever runs the tests: a command that asks would wait for it.
    const int status =
        std::system((commandLine + " </dev/null >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    CliRun run;
    // A run ended by a signal gets exitCode -1 and the signal's number; a run that exited gets
    // signal 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}

// The data root of the demo installation of this build: the shared master, made with the
// generator's seed, which has to be the one the reviewed files were made with.
fs::path MasterDataRoot() {
    // The static lambda builds the master only on the first call, so every test of the process
    // copies the same one; a seed mismatch throws there and fails every test that reaches SetUp.
    static const fs::path dataRoot = [] {
        if (Golden().seed != std::to_string(sample::SampleOptions{}.seed)) {
            throw std::runtime_error("tests/golden/cases.txt names another seed than the "
                                     "generator's");
        }
        // std::stoi throws if the journal-lines entry is not a number.
        return MasterInstallation("cli", std::stoi(Golden().journalLines));
    }();
    return dataRoot;
}

void OpenToEveryone(const fs::path& root) {
    fs::permissions(root, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders get every permission; files get read and write for owner, group and others, but
        // no execute.
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    }
}

} // namespace

const GoldenPlan& Golden() {
    // Each line's first word picks its kind: "seed N", "journal-lines N", or "case name dataSet
    // option...". Lines of any other kind are skipped. An unreadable file yields nothing and so
    // ends in the incomplete error below.
    static const GoldenPlan plan = [] {
        GoldenPlan read;
        std::ifstream in(fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / "cases.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "seed") {
                words >> read.seed;
            } else if (word == "journal-lines") {
                words >> read.journalLines;
            } else if (word == "case") {
                GoldenCase entry;
                words >> entry.name >> entry.dataSet;
                while (words >> word) {
                    entry.options.push_back(word);
                }
                read.cases.push_back(entry);
            }
        }
        if (read.seed.empty() || read.journalLines.empty() || read.cases.empty()) {
            throw std::runtime_error("tests/golden/cases.txt is incomplete");
        }
        return read;
    }();
    return plan;
}

fs::path GoldenFile(const std::string& name) {
    return fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / (name + ".xml");
}

void CliTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A slash in a parameterized test's name becomes a hyphen, so the name stays one path
    // component. The process id added below keeps test processes that run at once apart.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        c = (c == '/') ? '-' : c;
    }
    root_ = TestTmp() / ("cli-" + std::to_string(::getpid()) + "-" + name);
    // Clears whatever an earlier run with the same process id and test name left, before the copy
    // is made.
    fs::remove_all(root_);
    fs::create_directories(root_ / "out");
    CopyAppData(MasterDataRoot(), AppData());
    // The data list names the data sets' folders, the shared server's among them.
    RelocateDataList(AppData() / kHomeDir / "data" / "qdaccdef.fdb",
                     MasterDataRoot().parent_path().parent_path(), AppData());
    // This runs after the copy and the data list are written, so those files are opened too.
    OpenToEveryone(root_);
}

void CliTest::TearDown() {
    // Errors are ignored so that TearDown never throws.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    fs::remove_all(StateHome(), ignored);
}

fs::path CliTest::StateHome() const {
    // Beside the copy, not in it: the copy is open to everyone, and the marks of runs need a
    // folder nobody else can change.
    return root_.string() + "-state";
}

fs::path CliTest::DataSet(const std::string& code) const {
    return AppData() / kHomeDir / "data" / code;
}

fs::path CliTest::Share(const std::string& code) const {
    return AppData() / kHomeDir / "share" / code;
}

std::string CliTest::CommandLine(const std::vector<std::string>& words,
                                 const std::map<std::string, std::string>& env) const {
    // English unless env asks for another language, whatever the test's own locale.
    std::string line = "env -u ZENOMU_PASSWORD -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 "
                       "XDG_STATE_HOME=" +
                       Quoted(StateHome()) + " ZENOMU_APPDATA=" + Quoted(AppData()) +
                       " TEMP=" + Quoted(root_ / "out");
    // env's entries come after the defaults, and env applies assignments in order, so a key such
    // as ZENOMU_APPDATA given here overrides the copy's folder.
    for (const auto& [key, value] : env) {
        line += " " + key + "=" + Quoted(value);
    }
    line += " " + Quoted(Cli());
    for (const std::string& word : words) {
        line += " " + Quoted(word);
    }
    return line;
}

CliRun CliTest::Run(const std::vector<std::string>& words,
                    const std::map<std::string, std::string>& env) {
    return RunShell(CommandLine(words, env), root_);
}

CliRun CliTest::RunOnTerminal(const std::vector<std::string>& words, const std::string& typed,
                              const std::map<std::string, std::string>& env) {
    const fs::path transcript = root_ / "terminal";
    // The subshell waits two seconds so the program can ask before the bytes are typed, then waits
    // one more second before closing the pipe. script gives the program a pseudo-terminal and
    // records what it showed, and its own output is discarded. signal and err are left at their
    // defaults.
    const std::string line = "(sleep 2; printf '%s' " + Quoted(typed) +
                             "; sleep 1) | script -qefc " + Quoted(CommandLine(words, env)) + " " +
                             Quoted(transcript) + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(transcript);
    return run;
}

pid_t CliTest::Start(const std::vector<std::string>& words,
                     const std::map<std::string, std::string>& env, const std::string& shellPrefix,
                     const std::string& outputs) {
    // The shell and env replace themselves, so the child's id ends up the command's.
    const std::string line = shellPrefix + "exec " + CommandLine(words, env) + " >" +
                             Quoted(root_ / (outputs + "stdout")) + " 2>" +
                             Quoted(root_ / (outputs + "stderr"));
    const pid_t pid = ::fork();
    // In the child, execl replaces the process with sh. If execl fails, _exit(127), the shell's
    // not-found code, ends the child without running the parent's exit handlers.
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    return pid;
}

std::string CliTest::StartedErr(const std::string& outputs) const {
    return ReadBytes(root_ / (outputs + "stderr"));
}

CliRun CliTest::Finish(pid_t pid, std::chrono::seconds timeout, const std::string& outputs) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // Polls every 50 ms without blocking. Past the deadline the process is killed and then reaped,
    // so no zombie stays behind; such a run reports exitCode -1 and signal 9.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = ReadBytes(root_ / (outputs + "stdout"));
    run.err = ReadBytes(root_ / (outputs + "stderr"));
    return run;
}

CliRun CliTest::Export(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
    std::vector<std::string> words = {"export"};
    words.insert(words.end(), args.begin(), args.end());
    return Run(words, env);
}

CliRun CliTest::ExportAs(const std::string& dataSet, const std::string& name,
                         const std::vector<std::string>& options) {
    std::vector<std::string> args = {
        "--data", DataSet(dataSet).string(), "--out", Out(name).string(), "--operator", "11"};
    args.insert(args.end(), options.begin(), options.end());
    return Export(args);
}

} // namespace zr::test
