#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "corptax/ExportTarget.h"
#include "platform/FileReplace.h"
#include "platform/Translation.h"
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
constexpr int kExitCheckFailed = 1; // a figure does not add up
// Not an intermediate file the filing application takes: unreadable, not one at all, or a
// departure from its format.
constexpr int kExitNotAnIntermediateFile = 2;
constexpr int kExitCommandFailed = 3; // the page could not or may not be written

struct ShowArgs {
    std::string file;
    std::string html;
    std::string appData;
};

// The page goes where the export's file may go, never over the file it shows.
void WritePage(const ShowArgs& args, const std::string& page) {
    const fs::path target = fs::absolute(args.html);
    std::error_code error;
    if (fs::equivalent(target, args.file, error)) {
        throw std::runtime_error(Tr("the page would replace the file it shows: {1}", {args.html}));
    }
    AppContext context;
    LoadCommandInstallation(context, args.appData);
    CheckExportTarget(target, context, WrittenFile::ReviewPage);
    ReplaceFileContents(target, page, "the page");
}

int Show(const ShowArgs& args) {
    std::optional<review::IntermediateFile> file;
    try {
        file = review::ReadIntermediateFile(args.file);
    } catch (const review::EIntermediateFileError& error) {
        std::cerr << Tr("show: {1} is not an intermediate file: {2}", {args.file, error.what()})
                  << '\n';
        return kExitNotAnIntermediateFile;
    } catch (const std::exception& error) {
        std::cerr << Tr("show: {1}", {error.what()}) << '\n';
        return kExitNotAnIntermediateFile;
    }
    const std::vector<review::CheckResult> checks = review::CheckFile(*file);
    const int columns = TerminalColumns();
    if (args.html.empty()) {
        // Names in the file reach the terminal without their control characters.
        std::cout << Printable(review::RenderText(*file, checks, columns), true);
    } else {
        try {
            WritePage(args, review::RenderHtml(*file, checks));
        } catch (const std::exception& error) {
            std::cerr << Tr("show: the page was not written: {1}", {error.what()}) << '\n';
            return kExitCommandFailed;
        }
        std::cout << Tr("Page written: {1}", {fs::absolute(args.html).string()}) << '\n'
                  << review::RenderCheckSummary(checks, columns);
    }
    if (review::FormatFailed(checks)) {
        for (const review::CheckResult& check : checks) {
            if (check.Part == review::CheckPart::Format &&
                check.State == review::CheckState::Failed) {
                std::cerr << Tr("show: {1} is not an intermediate file the filing application "
                                "takes: {2}: {3}",
                                {args.file, check.Title, check.Detail})
                          << '\n';
            }
        }
        return kExitNotAnIntermediateFile;
    }
    return review::AnyFailed(checks) ? kExitCheckFailed : kExitChecked;
}

} // namespace

void AddShowCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "show", Tr("Print the statements of an intermediate file and check them. Exit status: 0 "
                   "every check passed; 1 a figure does not add up; 2 not an intermediate file "
                   "the filing application takes (unreadable, not one, or a departure from its "
                   "format; the reason on standard error); 3 the command failed (the page could "
                   "not or may not be written)"));
    auto args = std::make_shared<ShowArgs>();
    command->add_option("FILE", args->file, Tr("The intermediate file"))
        ->required()
        ->type_name(Tr("FILE"));
    command
        ->add_option("--html", args->html,
                     Tr("Write the statements and checks as one page to this file instead; the "
                        "page is written where the export's file may be written, never over "
                        "another kind of file"))
        ->type_name(Tr("PAGE"));
    command
        ->add_option("--appdata", args->appData,
                     Tr("The application-data folder of the installation the page must stay "
                        "out of"))
        ->type_name(Tr("FOLDER"));
    command->callback([args, &exitCode] { exitCode = Show(*args); });
}

} // namespace zr::cli
