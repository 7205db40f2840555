#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "platform/FileReplace.h"
#include "review/HtmlView.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "review/TextView.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "show".
constexpr int kExitChecked = 0;
constexpr int kExitCheckFailed = 1;
constexpr int kExitNotShown = 2; // not an intermediate file, or the page could not be written

struct ShowArgs {
    std::string file;
    std::string html;
};

int Show(const ShowArgs& args) {
    try {
        const review::IntermediateFile file = review::ReadIntermediateFile(args.file);
        const std::vector<review::CheckResult> checks = review::CheckStatements(file);
        const int columns = TerminalColumns();
        if (args.html.empty()) {
            // Names in the file reach the terminal without their control characters.
            std::cout << Printable(review::RenderText(file, checks, columns), true);
        } else {
            ReplaceFileContents(fs::absolute(args.html), review::RenderHtml(file, checks),
                                "the page");
            std::cout << "Page written: " << fs::absolute(args.html).string() << '\n'
                      << review::RenderCheckSummary(checks, columns);
        }
        return review::AnyFailed(checks) ? kExitCheckFailed : kExitChecked;
    } catch (const review::EIntermediateFileError& error) {
        std::cerr << "show: " << args.file << " is not an intermediate file: " << error.what()
                  << '\n';
    } catch (const std::exception& error) {
        std::cerr << "show: " << error.what() << '\n';
    }
    return kExitNotShown;
}

} // namespace

void AddShowCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "show", "Print the statements of an intermediate file and check that they add up "
                "(exit 1 when a check fails, 2 when the file is not an intermediate file)");
    auto args = std::make_shared<ShowArgs>();
    command->add_option("FILE", args->file, "The intermediate file")->required();
    command->add_option("--html", args->html,
                        "Write the statements and checks as one page to this file instead");
    command->callback([args, &exitCode] { exitCode = Show(*args); });
}

} // namespace zr::cli
