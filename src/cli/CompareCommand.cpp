/*
 * The "compare" subcommand reads one data set and sets its statements beside its own previous
 * year. CLI11 fills a shared CompareArgs, and the callback hands it to RunCompareCommand, which
 * refuses an unusable command line with kExitBadUsage before anything is read. Otherwise it loads
 * the installation and calls Compare, which checks the page target, logs on, holds and opens the
 * data set, and builds the comparison. The result is printed as JSON, written as an HTML page or
 * shown as terminal text. Any exception is caught and reported on standard error with kExitFailed.
 */
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/ComparisonOutput.h"
#include "cli/DataSetExport.h"
#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/ExportTarget.h"
#include "data/errors/DbErrorReport.h"
#include "data/shared/SharedDataUse.h"
#include "export/ComDataExport.h"
#include "platform/FileReplace.h"
#include "platform/MessageCatalogue.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "review/BooksComparison.h"
#include "review/ComparisonView.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "compare": the comparison was shown, whatever it flags (flags are for reading);
// it could not be made; (kExitBadUsage) the command line is one it cannot work with.
constexpr int kExitCompared = 0;
// Also returned after the comparison was printed if a database shutdown began meanwhile.
constexpr int kExitFailed = 1;

// Held by a shared_ptr in AddCompareCommands so the callback still owns it when CLI11 runs it;
// CLI11 writes the parsed option values straight into these fields.
struct CompareArgs {
    DataSetArgs dataSet;
    review::ComparisonRule rule;
    std::string html;
    bool json = false;
};

// The message passes through Printable, so text taken from the data cannot steer the terminal;
// badUsage calls this only for the printing and discards its exit code.
int Fail(const std::string& message) {
    std::cerr << Tr("compare: {1}", {Printable(message, true)}) << '\n';
    return kExitFailed;
}

// Reads the data set and writes nothing of the export's: no work copy, no wizard settings, no
// remembered file. A data set kept on the shared server is received to be read and sent back,
// as the export does.
int Compare(CompareArgs& args, AppContext& context) {
    const std::string folder = DataSetFolder(args.dataSet);
    // Known before the check, which keeps the data set's own files out of the page's reach.
    context.SystemDef.DataPath = folder;
    // An empty --html means no page; the path is made absolute so the check and the later write
    // name the same file.
    const fs::path page = args.html.empty() ? fs::path() : fs::absolute(args.html);
    if (!page.empty()) {
        // Done before the password is asked, so a page the check refuses fails the run without a
        // logon.
        CheckExportTarget(page, context, WrittenFile::ReviewPage);
    }
    // The dereference relies on RunCompareCommand having refused a missing --operator.
    SecretText password = OperatorPassword(args.dataSet.password, *args.dataSet.opCode);
    ExportSession session(context);
    LogOnForExport(session, *args.dataSet.opCode, password.Text());
    // The secret is dropped right after the logon rather than kept for the rest of the comparison.
    password = SecretText();
    TSharedDataUse shared(session.Dm());
    // Turns a server-side folder into the local path the data list knows; throws on a stand-alone
    // machine when the folder does not exist.
    const std::string dataPath =
        LocalFolderOf(shared.List(), folder, context.EnvKind == EnvKind::StandAlone);
    // Declared before the comparison and outliving it: in client/server the data set stays held
    // against other runs until Compare returns, after the output is written.
    const DataSetHeldForRun held(session, shared, dataPath);
    const review::Comparison comparison = [&] {
        // Scoped inside the lambda, so the data set's use ends as soon as the comparison is built
        // and before any output.
        const DataSetInUse inUse(session, shared, dataPath, kRequiredDataVersion);
        const TACCINF& info = session.AccInf();
        return review::CompareWithPreviousYear(session.Statements().Context(), info,
                                               ChosenConditions(info, args.dataSet.choices),
                                               args.rule);
    }();
    // At most one of --json and --html is set, as RunCompareCommand checks; text is the fallback.
    if (args.json) {
        std::cout << ComparisonJson(comparison);
    } else if (!page.empty()) {
        ReplaceFileContents(page, review::RenderComparisonHtml(comparison), "the page");
        std::cout << Tr("Page written: {1}", {page.string()}) << '\n';
    } else {
        // Wrapped to the terminal's width and passed through Printable, like the messages.
        std::cout << Printable(review::RenderComparisonText(comparison, TerminalColumns()), true);
    }
    return kExitCompared;
}

int RunCompareCommand(CompareArgs& args) {
    const auto badUsage = [](const std::string& message) {
        Fail(message);
        return kExitBadUsage;
    };
    // These checks only look at the arguments, so exit status 2 always means nothing was read.
    if (!args.dataSet.opCode) {
        return badUsage(Tr("an operator code is needed (--operator)"));
    }
    if (args.dataSet.data.empty()) {
        return badUsage(Tr("the data set is needed (--data)"));
    }
    if (args.json && !args.html.empty()) {
        return badUsage(Tr("give either --json or --html"));
    }
    if (!PeriodsInOrder(args.dataSet.choices)) {
        return badUsage(Tr("--from must not lie after --to"));
    }
    try {
        AppContext context;
        LoadDataSetInstallation(context, args.dataSet);
        const int result = Compare(args, context);
        // A database shutdown reported during the run fails it even though Compare returned
        // normally.
        return DbShutdownStarted() ? kExitFailed : result;
    } catch (const std::exception& error) {
        // When the user asked to stop and the database is not shutting down, the stop message
        // replaces whatever exception the stop unwound through.
        return Fail(StopRequested() && !DbShutdownStarted() ? EStopRequested().what()
                                                            : FailureText(error));
    }
}

} // namespace

void AddCompareCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "compare", Tr("Set the statements of one data set beside its own previous year, for the "
                      "periods and the tax presentation the export would use: this year, last "
                      "year, the change and the change in percent of each line, the moves worth "
                      "a question listed first. Exit status: 0 compared (whatever it flags); 1 "
                      "the comparison could not be made; 2 a command line it cannot work with"));
    // Shared with the callback below; a plain local would be gone when CLI11 parses.
    auto args = std::make_shared<CompareArgs>();
    AddDataSetOptions(*command, args->dataSet,
                      Tr("Folder of the data set (on the server with --server)"));
    AddComparisonRuleOptions(*command, args->rule);
    command
        ->add_option("--html", args->html,
                     Tr("Write the comparison as one page to this file instead; the page is "
                        "written where the export's file may be written, never over another "
                        "kind of file"))
        ->type_name(Tr("PAGE"));
    command->add_flag("--json", args->json, Tr("The comparison as JSON for scripts"));
    command->callback([args, &exitCode] { exitCode = RunCompareCommand(*args); });
}

} // namespace zr::cli
