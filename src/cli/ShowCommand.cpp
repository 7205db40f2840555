/*
 * Runs "show": one intermediate file is read back, checked, and printed as text or written as an
 * HTML page. With --against a second file is read and checked too, and the two are compared as
 * text, JSON or a page. ReadChecked turns each file into its checks and a status, Show and
 * ShowAgainst choose the output, and WritePage decides where a page may land. The exit status is
 * the worse of the files' statuses, or 3 when a page could not be written.
 */
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/ComparisonOutput.h"
#include "cli/Terminal.h"
#include "corptax/ExportTarget.h"
#include "platform/FileReplace.h"
#include "platform/MessageCatalogue.h"
#include "platform/Translation.h"
#include "review/ComparisonView.h"
#include "review/HtmlView.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "review/TextView.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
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
    std::string against;
    std::string html;
    std::string appData;
    review::ComparisonRule rule;
    // json needs against and no html; Show refuses any other mix before reading a file.
    bool json = false;
    bool anyCompany = false;
};

// The page goes where the export's file may go, never over a file it shows.
void WritePage(const ShowArgs& args, const std::string& page) {
    // Made absolute against the current folder, the same path the "Page written" line reports.
    const fs::path target = fs::absolute(args.html);
    for (const std::string& shown : {args.file, args.against}) {
        std::error_code error;
        // With the error_code form, a page not yet on disk is equivalent to nothing and passes; an
        // empty --against is skipped.
        if (!shown.empty() && fs::equivalent(target, shown, error)) {
            throw std::runtime_error(
                Tr("the page would replace the file it shows: {1}", {args.html}));
        }
    }
    AppContext context;
    try {
        // Any load failure other than a missing installation escapes to the caller, which reports
        // the page as not written and exits 3.
        LoadCommandInstallation(context, args.appData);
    } catch (const ENoInstallation&) {
        // No installation on this machine: none whose files the page must keep away from.
    }
    // The target must pass CheckExportTarget before ReplaceFileContents writes it.
    CheckExportTarget(target, context, WrittenFile::ReviewPage);
    ReplaceFileContents(target, page, "the page");
}

// A file read back with its checks, or the exit status of a file that is none.
struct CheckedFile {
    std::optional<review::IntermediateFile> file;
    std::vector<review::CheckResult> checks;
    int status = kExitChecked;
};

CheckedFile ReadChecked(const std::string& path) {
    CheckedFile checked;
    try {
        // A format error and any other failure, such as an unreadable file, both end with status 2
        // and no file.
        checked.file = review::ReadIntermediateFile(path);
    } catch (const review::EIntermediateFileError& error) {
        std::cerr << Tr("show: {1} is not an intermediate file: {2}", {path, error.what()}) << '\n';
        checked.status = kExitNotAnIntermediateFile;
        return checked;
    } catch (const std::exception& error) {
        std::cerr << Tr("show: {1}", {FailureText(error)}) << '\n';
        checked.status = kExitNotAnIntermediateFile;
        return checked;
    }
    checked.checks = review::CheckFile(*checked.file);
    // A format failure outranks failed figures, so a file with both gets 2. It keeps its file and
    // checks, so its statements are still shown.
    if (review::FormatFailed(checked.checks)) {
        for (const review::CheckResult& check : checked.checks) {
            // Only the format failures are printed here; the other failed checks appear in the
            // rendered output.
            if (check.Part == review::CheckPart::Format &&
                check.State == review::CheckState::Failed) {
                std::cerr << Tr("show: {1} is not an intermediate file the filing application "
                                "takes: {2}: {3}",
                                {path, check.Title, check.Detail})
                          << '\n';
            }
        }
        checked.status = kExitNotAnIntermediateFile;
    } else if (review::AnyFailed(checked.checks)) {
        checked.status = kExitCheckFailed;
    }
    return checked;
}

// One file named twice, or two files of the same bytes (both have been read as intermediate
// files, so neither is large).
bool SameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    // This catches one file under two names, or a hard link; a path that does not exist is
    // equivalent to nothing.
    if (fs::equivalent(first, second, error)) {
        return true;
    }
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Otherwise the whole contents of both files are read and compared byte for byte.
    return bytes(first) == bytes(second);
}

std::string WarningMessage(review::ComparisonWarning warning) {
    switch (warning) {
    case review::ComparisonWarning::OtherCompany:
        return Tr("the files are of two companies");
    case review::ComparisonWarning::PreviousNotBefore:
        return Tr("the previous file's year does not end before this one's starts");
    case review::ComparisonWarning::SameFile:
        return Tr("the two files are the same");
    }
    // A warning without a case gives an empty message.
    return {};
}

// This year's file beside last year's: each file's checks, then the comparison. Files of two
// companies are set side by side only when asked.
int ShowAgainst(const ShowArgs& args, const CheckedFile& current) {
    const CheckedFile previous = ReadChecked(args.against);
    if (!previous.file) {
        return previous.status;
    }
    // Files of two companies stop the run with the bad-usage status before anything is printed,
    // unless --any-company is given.
    if (current.file->Company != previous.file->Company && !args.anyCompany) {
        std::cerr << Printable(Tr("show: {1} is a file of {2}, {3} of {4}; --any-company sets "
                                  "files of two companies side by side",
                                  {args.file, current.file->Company, args.against,
                                   previous.file->Company}),
                               true)
                  << '\n';
        return kExitBadUsage;
    }
    const int columns = TerminalColumns();
    review::Comparison comparison = review::CompareFiles(*current.file, *previous.file, args.rule);
    // CompareFiles gives the other warnings; this one is added here from the files on disk.
    if (SameFile(args.file, args.against)) {
        comparison.Warnings.push_back(review::ComparisonWarning::SameFile);
    }
    // The text says them itself; beside JSON or a page they go where the checks go.
    if (args.json || !args.html.empty()) {
        for (const review::ComparisonWarning warning : comparison.Warnings) {
            std::cerr << Tr("show: warning: {1}", {WarningMessage(warning)}) << '\n';
        }
    }
    std::string checks;
    for (const auto& [path, checked] :
         {std::pair{&args.file, &current}, {&args.against, &previous}}) {
        // Each file's check summary under its path, this year's file first.
        checks += *path + '\n' + review::RenderCheckSummary(checked->checks, columns);
    }
    if (args.json) {
        // Checks go to standard error so that standard output holds only the JSON.
        std::cerr << Printable(checks, true);
        std::cout << ComparisonJson(comparison);
    } else if (args.html.empty()) {
        std::cout << Printable(checks + review::RenderComparisonText(comparison, columns), true);
    } else {
        try {
            WritePage(args, review::RenderComparisonHtml(comparison));
        } catch (const std::exception& error) {
            std::cerr << Tr("show: the page was not written: {1}", {FailureText(error)}) << '\n';
            // A page that could not be written exits 3, whatever the checks said.
            return kExitCommandFailed;
        }
        std::cout << Tr("Page written: {1}", {fs::absolute(args.html).string()}) << '\n'
                  << Printable(checks, true);
    }
    // The worse of the two statuses: this year 2 (a format failure, still shown) and last year 1
    // gives 2.
    return std::max(current.status, previous.status);
}

int Show(const ShowArgs& args) {
    // Checked before any file is read, so a wrong mix of flags fails at once.
    if (args.json && (args.against.empty() || !args.html.empty())) {
        std::cerr << Tr("show: --json goes with --against, without --html") << '\n';
        return kExitBadUsage;
    }
    const CheckedFile current = ReadChecked(args.file);
    if (!current.file) {
        // No file could be read; the status is 2 and nothing is printed to standard output.
        return current.status;
    }
    if (!args.against.empty()) {
        return ShowAgainst(args, current);
    }
    // The terminal's width sets the width of the text and of the check summary.
    const int columns = TerminalColumns();
    if (args.html.empty()) {
        // Names in the file reach the terminal without their control characters.
        std::cout << Printable(review::RenderText(*current.file, current.checks, columns), true);
    } else {
        try {
            WritePage(args, review::RenderHtml(*current.file, current.checks));
        } catch (const std::exception& error) {
            std::cerr << Tr("show: the page was not written: {1}", {FailureText(error)}) << '\n';
            return kExitCommandFailed;
        }
        std::cout << Tr("Page written: {1}", {fs::absolute(args.html).string()}) << '\n'
                  << review::RenderCheckSummary(current.checks, columns);
    }
    return current.status;
}

} // namespace

void AddShowCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "show", Tr("Print the statements of an intermediate file and check them. Exit status: 0 "
                   "every check passed; 1 a figure does not add up; 2 not an intermediate file "
                   "the filing application takes (unreadable, not one, or a departure from its "
                   "format; the reason on standard error), or a command line it cannot work "
                   "with; 3 the command failed (the page could not or may not be written)"));
    // Shared, so the storage the options write into outlives this function for the callback.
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
        ->add_option("--against", args->against,
                     Tr("Set the statements beside those of this file (last year's, or the whole "
                        "year beside its first half): this year, last year, the change and the "
                        "change in percent of each line, the moves worth a question listed "
                        "first; both files are checked"))
        ->type_name(Tr("FILE"));
    AddComparisonRuleOptions(*command, args->rule);
    command->add_flag("--any-company", args->anyCompany,
                      Tr("With --against: set the files beside each other even when they are "
                         "of two companies"));
    command->add_flag("--json", args->json,
                      Tr("With --against: the comparison as JSON for scripts, in place of the "
                         "statements (the checks on standard error)"));
    // Only the page's target check uses this folder; without a page it has no effect.
    command
        ->add_option("--appdata", args->appData,
                     Tr("The application-data folder of the installation the page must stay "
                        "out of"))
        ->type_name(Tr("FOLDER"));
    command->callback([args, &exitCode] { exitCode = Show(*args); });
}

} // namespace zr::cli
