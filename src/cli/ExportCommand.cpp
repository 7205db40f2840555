/*
 * Registers the "export" subcommand and runs it. CLI11 fills ExportArgs, and RunExportCommand
 * checks how the options combine, loads the installation and hands the work to Export for one data
 * set or ExportAllDataSets for every data set offered. Both paths log the operator on through an
 * ExportSession, empty the password right after logon, and end with session.Release, whose failure
 * turns any outcome into the failed exit code. A single export holds the data set and its work
 * folder only inside an inner scope, so both are let go before the written file is read back and
 * summarized. Exceptions derived from std::exception are caught in RunExportCommand and printed as
 * one "export:" line on standard error.
 */
#include "cli/BatchExport.h"
#include "cli/BatchReport.h"
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/DataSetExport.h"
#include "cli/OfficeReport.h"
#include "cli/OfficeReportFiles.h"
#include "cli/Terminal.h"
#include "cli/WorkFolder.h"
#include "corptax/ExportSession.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "corptax/InstallationSetup.h"
#include "corptax/TargetFolderCheck.h"
#include "data/errors/DbErrorReport.h"
#include "data/shared/SharedDataUse.h"
#include "export/ExportRun.h"
#include "platform/FileReplace.h"
#include "platform/MessageCatalogue.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "platform/UiPort.h"
#include "review/ExportSummary.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "review/StatementView.h"
#include "review/TextView.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "export": the run's outcome. With --all: every data set offered was written;
// some were not; nothing could start.
constexpr int kExitWritten = ExitCode(RunOutcome::Written);
// With --all, Stopped also marks a batch where some data set or the report was not written, and
// Failed marks one that could not start or whose session could not be released.
constexpr int kExitStopped = ExitCode(RunOutcome::Stopped);
constexpr int kExitFailed = ExitCode(RunOutcome::Failed);

// CLI11 fills this through a shared_ptr that the subcommand's callback keeps, and RunExportCommand
// rejects every mix of fields that does not belong together before any of them is used.
struct ExportArgs {
    DataSetArgs dataSet;
    std::string out;
    // Replace a file of --out that holds another company's or another year's statements.
    bool force = false;
    bool all = false;
    std::string outDir;
    bool json = false;
    bool report = false;
    // Data sets of --all exported side by side (default: one per processor).
    std::optional<int> jobs;
};

// hardware_concurrency may return 0 when the count is unknown, and the max keeps at least one job.
int DefaultJobs() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Carriage returns become newlines and trailing newlines are dropped, so "a\r\nb\r\n" becomes
// "a\n\nb\n\n" and then "a\n\nb".
std::string Lines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Returns kExitFailed so that a caller can return the result directly after the message.
int Fail(const std::string& message) {
    std::cerr << Tr("export: {1}", {Printable(Lines(message), true)}) << '\n';
    return kExitFailed;
}

// A computed span that ends before kYearEndPeriod is labelled the first half, and any other span
// the full year. Each of the four period lines is one whole Tr string, so it can be translated as
// a single sentence.
void PrintSummary(const THojinZeiDataExport& exportObject, const review::ExportSummary& summary) {
    const PeriodSpan& computed = exportObject.Conditions.Computed;
    const auto periods = std::to_string(computed.Start) + " - " + std::to_string(computed.End);
    const bool excluded = exportObject.Conditions.Tax == TaxPresentation::Excluded;
    std::cout << Tr("Intermediate file written: {1}", {exportObject.ExportFile}) << '\n'
              << Tr("  company:  {1}", {Printable(exportObject.CompanyName)}) << '\n'
              << Tr("  year:     {1} - {2}", {exportObject.PeriodStart.FormatSlashed(),
                                              exportObject.PeriodEnd.FormatSlashed()})
              << '\n'
              << (computed.End < kYearEndPeriod
                      ? (excluded ? Tr("  periods:  {1} (first half), tax excluded", {periods})
                                  : Tr("  periods:  {1} (first half), tax included", {periods}))
                      : (excluded ? Tr("  periods:  {1} (full year), tax excluded", {periods})
                                  : Tr("  periods:  {1} (full year), tax included", {periods})))
              << '\n';
    // The note names how the books keep tax, which here is the opposite of the presentation the
    // file was written with.
    if (exportObject.Conditions.Tax != exportObject.BooksTax) {
        // The data set's procedure moves the year's tax between the lines and the settlement;
        // tax that stays in an asset's cost is not part of that move.
        std::cout << (exportObject.BooksTax == TaxPresentation::Excluded
                          ? Tr("  note:     the books are kept tax-excluded; consumption tax "
                               "carried in inventories or fixed assets is presented as the books "
                               "carry it, so net income can differ from the books' own by it")
                          : Tr("  note:     the books are kept tax-included; consumption tax "
                               "carried in inventories or fixed assets is presented as the books "
                               "carry it, so net income can differ from the books' own by it"))
                  << '\n';
    }
    std::cout << Tr("  blocks:") << '\n';
    for (const review::IntermediateFile::Block& block : summary.Blocks) {
        std::cout << Tr("    {1}: {2} lines", {block.Name, std::to_string(block.Elements)}) << '\n';
    }
    // A total with no Amount prints a placeholder rather than zero, so a total that is absent is
    // not read as a zero amount.
    const auto totals = [](const char* heading,
                           const std::vector<review::ExportSummary::Total>& groups) {
        std::cout << heading << '\n';
        for (const review::ExportSummary::Total& group : groups) {
            std::cout << "    " << group.Label << "  "
                      << (group.Amount ? review::FormatYen(*group.Amount)
                                       : Tr("(no total written)"))
                      << '\n';
        }
    };
    totals(Tr("  balance sheet:"), summary.BalanceSheetTotals);
    totals(Tr("  income statement:"), summary.IncomeStatementTotals);
}

// The file is read back as show reads it: its summary, then the checks of show. The file
// stays whatever they find: they inform whoever imports it.
void PrintWrittenFile(const THojinZeiDataExport& exportObject) {
    // A failure to read the file back still prints its path and leaves the exit code as Written,
    // because the file was written.
    try {
        const review::IntermediateFile file = review::ReadIntermediateFile(exportObject.ExportFile);
        PrintSummary(exportObject, review::SummarizeFile(file));
        std::cout << Tr("  checks:") << '\n'
                  << review::RenderCheckSummary(review::CheckFile(file), TerminalColumns());
    } catch (const std::exception& error) {
        std::cout << Tr("Intermediate file written: {1}", {exportObject.ExportFile}) << '\n'
                  << Tr("    the file could not be read back: {1}", {FailureText(error)}) << '\n';
    }
}

// Checks the target, logs on, holds and exports the data set, and then reads the file back. The
// first two steps come before logon, so an --out that is refused fails before the database is
// touched.
int Export(ExportArgs& args, AppContext& context) {
    const fs::path outFile = fs::absolute(args.out);
    // A server resolves the folder on its own machine; this machine's folders are absolute.
    const std::string folder = DataSetFolder(args.dataSet);
    // Known before the check, which keeps the data set's own files out of the export's reach.
    context.SystemDef.DataPath = folder;
    CheckExportTarget(outFile, context);
    if (const std::optional<Message> refusal = UnwritableFolderRefusal(outFile)) {
        throw EExportSetupError(refusal->Text());
    }
    SecretText password = OperatorPassword(args.dataSet.password, *args.dataSet.opCode);

    THojinZeiDataExport exportObject(0, {}, context.AppInfo);
    // Set after construction, which brings back the file of the last run.
    exportObject.ExportFile = outFile.string();
    ExportSession session(context);
    LogOnForExport(session, *args.dataSet.opCode, password.Text());
    // Overwriting the password right after logon keeps its text from living on for the rest of the
    // run.
    password = SecretText();
    TSharedDataUse shared(session.Dm());
    // In stand-alone work a shared data set is named by its folder on the share and replaced here
    // by its local working folder. Any other folder passes through unchanged.
    const std::string dataPath =
        LocalFolderOf(shared.List(), folder, context.EnvKind == EnvKind::StandAlone);
    // This default is never returned as it stands, because ExportDataSet either returns an outcome
    // or throws out of Export.
    RunOutcome outcome = RunOutcome::Failed;
    {
        const DataSetHeldForRun held(session, shared, dataPath);
        const WorkFolder workFolder(context.SystemDef);
        outcome = ExportDataSet(
            session, shared, dataPath, args.dataSet.choices, exportObject,
            args.force ? ExistingFile::Replace : ExistingFile::KeepOthersUnlessForced);
    }
    // Only a written file is read back and summarized; a stopped or failed run prints nothing more
    // here.
    if (outcome == RunOutcome::Written) {
        PrintWrittenFile(exportObject);
    }
    // What could not be released has been shown; the run did not end as it should.
    return session.Release() ? ExitCode(outcome) : kExitFailed;
}

// The run's outcomes as the office's report in the output folder; false when it was not
// written whole (said on standard error).
bool WriteBatchReport(std::vector<BatchRow> rows, const fs::path& outDir,
                      const AppContext& context) {
    // rows is taken by value so that each row's PreviousYear can be moved into its entry instead
    // of copied.
    std::vector<ReportEntry> entries;
    for (BatchRow& row : rows) {
        ReportEntry& entry = entries.emplace_back();
        entry.Code = row.Code;
        entry.Company = row.Company;
        entry.Year = row.YearFrom.FormatSlashed() + "-" + row.YearTo.FormatSlashed();
        entry.Kind = KindOf(row.DataType, row.Gassan);
        entry.Result = ResultOf(row.Outcome);
        entry.Reason = row.Reason;
        // A row that was not written carries no file name into the report.
        if (row.Outcome == BatchOutcome::Written) {
            entry.File = row.File;
        }
        entry.PreviousYear = std::move(row.PreviousYear);
        entry.PreviousYearNote = row.PreviousYearNote;
    }
    OfficeReport report = BuildOfficeReport(std::move(entries), review::ComparisonRule());
    report.Folder = outDir.string();
    try {
        // WriteOfficeReport returns how many data set pages were refused, and each refusal is
        // reported below. The report counts as whole only when none were refused; an exception
        // anywhere in the write returns false.
        const int refused = WriteOfficeReport(report, outDir, context);
        for (const ReportRow& row : report.Rows) {
            if (!row.PageRefusal.empty()) {
                std::cerr << Tr("export: the report's page of {1} was not written: {2}",
                                {Printable(row.Entry.Code), Printable(row.PageRefusal)})
                          << '\n';
            }
        }
        std::cout << Tr("Report written: {1}", {(outDir / "index.html").string()}) << '\n';
        return refused == 0;
    } catch (const std::exception& error) {
        std::cerr << Tr("export: the report was not written: {1}", {error.what()}) << '\n';
        return false;
    }
}

// Every data set the selection offers, into a folder; made when missing.
int ExportAllDataSets(ExportArgs& args, AppContext& context) {
    const fs::path outDir = fs::absolute(args.outDir);
    try {
        // Another user's link in its place would lead every file of the batch where that user
        // wants them.
        WriteTarget(outDir);
    } catch (const fs::filesystem_error& failure) {
        throw EExportSetupError(
            Tr("the output folder {1} cannot be used: {2}", {outDir.string(), failure.what()}));
    }
    // The error code is ignored and success is judged by is_directory afterward, so a folder that
    // already exists counts as usable.
    std::error_code error;
    fs::create_directories(outDir, error);
    if (!fs::is_directory(outDir)) {
        throw EExportSetupError(Tr("the output folder {1} cannot be made", {outDir.string()}));
    }
    SecretText password = OperatorPassword(args.dataSet.password, *args.dataSet.opCode);
    ExportSession session(context);
    LogOnForExport(session, *args.dataSet.opCode, password.Text());
    password = SecretText();
    // Progress goes to standard error, which keeps standard output for the table or JSON printed
    // afterward.
    std::vector<BatchRow> rows =
        ExportAll(session, outDir, args.dataSet.choices, args.jobs.value_or(DefaultJobs()),
                  std::cerr, args.report);
    // Release comes before printing, but the results and report are still produced when it fails;
    // only the exit code reflects the failure.
    const bool released = session.Release();
    if (args.json) {
        PrintBatchJson(rows, std::cout);
    } else {
        PrintBatchTable(rows, TerminalColumns(), std::cout);
    }
    const bool allWritten = AllWritten(rows);
    // rows is moved only here, after the table or JSON has been printed from it.
    const bool reported = !args.report || WriteBatchReport(std::move(rows), outDir, context);
    if (!released) {
        return kExitFailed;
    }
    return allWritten && reported ? kExitWritten : kExitStopped;
}

// Each check returns at the first bad combination of options, before any installation is loaded.
int RunExportCommand(ExportArgs& args) {
    if (!args.dataSet.opCode) {
        return Fail(Tr("an operator code is needed (--operator)"));
    }
    const std::string& data = args.dataSet.data;
    // --all needs --out-dir and neither --data nor --out, and a single export needs --data and
    // --out without --out-dir. For example, --all together with --data is rejected.
    const bool complete = args.all ? !args.outDir.empty() && data.empty() && args.out.empty()
                                   : args.outDir.empty() && !data.empty() && !args.out.empty();
    if (!complete) {
        return Fail(Tr("give either --data and --out, or --all and --out-dir"));
    }
    if (args.json && !args.all) {
        return Fail(Tr("--json goes with --all"));
    }
    if (args.report && !args.all) {
        return Fail(Tr("--report goes with --all"));
    }
    if (args.force && args.all) {
        return Fail(Tr("--force goes with --out"));
    }
    if (args.jobs && !args.all) {
        return Fail("--jobs goes with --all");
    }
    if (!PeriodsInOrder(args.dataSet.choices)) {
        return Fail(Tr("--from must not lie after --to"));
    }
    // A database report that ends the application stops the work, which then unwinds through
    // the session's release; what is left is a failure.
    try {
        // The context is built inside the try so that a failure while loading the installation is
        // reported like any other.
        AppContext context;
        LoadDataSetInstallation(context, args.dataSet);
        const int result = args.all ? ExportAllDataSets(args, context) : Export(args, context);
        // Once the database has begun to shut down, any result becomes a failure, even a
        // successful one.
        return DbShutdownStarted() ? kExitFailed : result;
    } catch (const std::exception& error) {
        // Whatever a stopped run failed with, it failed because it was stopped.
        return Fail(StopRequested() && !DbShutdownStarted() ? EStopRequested().what()
                                                            : FailureText(error));
    }
}

} // namespace

// args is shared with the callback so that it outlives this function. exitCode is captured by
// reference, so it must outlive the app's parsing.
void AddExportCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "export", Tr("Write the intermediate file of one data set as the wizard does (--data, "
                     "--out), or of every data set (--all, --out-dir)"));
    auto args = std::make_shared<ExportArgs>();
    AddDataSetOptions(*command, args->dataSet,
                      Tr("Folder of the data set (on the server with --server)"));
    command->add_option("--out", args->out, Tr("The intermediate file to write"))
        ->type_name(Tr("FILE"));
    command->add_flag("--force", args->force,
                      Tr("Replace the file of --out even when it holds the intermediate file of "
                         "another company or another fiscal year"));
    command->add_flag("--all", args->all,
                      Tr("Every data set the data selection offers the export, one file each "
                         "into --out-dir, named from its code and company"));
    command
        ->add_option("--out-dir", args->outDir,
                     Tr("Folder for the files of --all (made when missing; a file there is "
                        "replaced only by a completely written new one)"))
        ->type_name(Tr("FOLDER"));
    command->add_flag("--json", args->json, Tr("With --all: the results as JSON, not as a table"));
    command->add_flag("--report", args->report,
                      Tr("With --all: also the office's report in the folder (index.html and "
                         "pages/CODE.html, as the command report writes it), with the run's "
                         "results and each data set beside its previous year from its books"));
    command
        ->add_option("--jobs", args->jobs,
                     Tr("With --all: data sets exported side by side (default: the number of "
                        "processors)"))
        ->type_name(Tr("NUMBER"))
        ->check(CLI::Range(1, 64).description(""));
    command->callback([args, &exitCode] { exitCode = RunExportCommand(*args); });
}

} // namespace zr::cli
