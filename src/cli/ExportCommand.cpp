#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/ExportSummary.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/DataValidation.h"
#include "data/DbErrorReport.h"
#include "data/SharedDataUse.h"
#include "export/ExportRun.h"
#include "platform/StopRequest.h"
#include "platform/UiPort.h"
#include "review/IntermediateFile.h"
#include "review/StatementChecks.h"
#include "review/TextView.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "export".
constexpr int kExitWritten = 0;
constexpr int kExitStopped = 1; // the export stopped with an information message
constexpr int kExitFailed = 2;

struct ExportArgs {
    std::string data;
    std::string out;
    std::string appData;
    std::string server;
    std::optional<int> opCode;
    std::optional<std::string> password;
    std::optional<int> from;
    std::optional<int> to;
    std::optional<int> taxMode;
};

std::string Lines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

int Fail(const std::string& message) {
    std::cerr << "export: " << Lines(message) << '\n';
    return kExitFailed;
}

void PrintSummary(const THojinZeiDataExport& exportObject) {
    const ExportSummary summary = ReadExportSummary(exportObject.ExportFile);
    std::cout << "Intermediate file written: " << exportObject.ExportFile << '\n'
              << "  company:  " << exportObject.CompanyName << '\n'
              << "  year:     " << exportObject.PeriodStart.FormatSlashed() << " - "
              << exportObject.PeriodEnd.FormatSlashed() << '\n'
              << "  periods:  " << exportObject.StartPeriod << " - " << exportObject.EndPeriod
              << (exportObject.EndPeriod < 15 ? " (first half)" : " (full year)") << ", tax "
              << (exportObject.TaxMode != 0 ? "excluded" : "included") << '\n'
              << "  blocks:\n";
    for (const ExportSummary::Block& block : summary.Blocks) {
        std::cout << "    " << block.Name << ": " << block.Lines << " lines\n";
    }
    const auto totals = [](const char* heading, const std::vector<ExportSummary::Total>& groups) {
        std::cout << "  " << heading << ":\n";
        for (const ExportSummary::Total& group : groups) {
            std::cout << "    " << group.Label << "  "
                      << (group.Amount ? std::to_string(*group.Amount) : "(no total written)")
                      << '\n';
        }
    };
    totals("balance sheet", summary.BalanceSheetTotals);
    totals("income statement", summary.IncomeStatementTotals);
}

// The file stays whatever the checks find: they inform whoever imports it.
void PrintChecks(const std::string& file) {
    std::cout << "  checks:\n";
    try {
        const auto checks = review::CheckStatements(review::ReadIntermediateFile(file));
        std::cout << review::RenderCheckSummary(checks, TerminalColumns());
    } catch (const std::exception& error) {
        std::cout << "    the file could not be read back: " << error.what() << '\n';
    }
}

// The local working folder of a shared data set named by its folder on the share: the wizard
// never opens a data set on the share itself. Any other folder stays as it is.
std::string LocalFolderOf(TDataSentakuListCtl& list, const std::string& folder) {
    if (list.Execute()) {
        for (const TDataSentakuRec& entry : list.Items()) {
            if (entry.NETDRIVE == 1 && fs::path(entry.PASNAME) == fs::path(folder)) {
                return entry.LocalPath;
            }
        }
    }
    return folder;
}

// Sends a received data set back once the run ends, on every path, after its closing.
struct GiveBackAtEnd {
    ExportSession& session;
    TSharedDataUse& shared;
    ~GiveBackAtEnd() {
        session.CloseDataSet();
        if (shared.GiveBack() != kShareDone) {
            std::cerr << "export: the data set stays held here; it was not sent back to the "
                         "shared server\n";
        }
    }
};

int Export(const ExportArgs& args, AppContext& context) {
    const fs::path outFile = fs::absolute(args.out);
    if (!args.server.empty()) {
        UseDatabaseServer(context, args.server);
    }
    // A server resolves the folder on its own machine; this machine's folders are absolute.
    const std::string folder = args.server.empty() ? fs::absolute(args.data).string() : args.data;
    // Known before the check, which keeps the data set's own files out of the export's reach.
    context.SystemDef.DataPath = folder;
    CheckExportTarget(outFile, context);
    const std::string password = OperatorPassword(args.password, *args.opCode);

    THojinZeiDataExport exportObject(0, {}, context.AppInfo);
    // Set after construction, which brings back the file of the last run.
    exportObject.ExportFile = outFile.string();
    ExportSession session(context);
    session.LogOn(*args.opCode, password);
    TDM& dm = session.Dm();
    // As the wizard's main form does: a data set is verified before it is sent back.
    dm.DataCheckHook = [&dm](const std::string& server, const std::string& checked, bool quiet) {
        return HostDataCheck(dm, server, checked, quiet);
    };
    TSharedDataUse shared(dm);
    const std::string dataPath = LocalFolderOf(shared.List(), folder);
    std::optional<GiveBackAtEnd> giveBack;
    if (context.EnvKind == EnvKind::StandAlone) {
        // Nobody is there to tick the selection's check box: this command receives and sends
        // back, for this run only.
        context.SystemDef.ShareAutoKeep = 1;
        context.SystemDef.DataPath = dataPath;
        std::string savedDataPath = dataPath;
        if (shared.PrepareForUse(savedDataPath) != kShareDone) {
            throw EExportSetupError("the data set could not be received from the shared server");
        }
        giveBack.emplace(session, shared);
    }
    session.OpenDataSet(dataPath, exportObject.RequiredVersion);

    const TACCINF& info = session.AccInf();
    CopyDataSetValues(info, dataPath, exportObject);
    const PeriodRange year = WholeYear(info);
    const PeriodRange range =
        SettlePeriodRange(info, {args.from.value_or(year.Start), args.to.value_or(year.End)});
    CommitConditions(info, range, args.taxMode.value_or(DefaultTaxMode(info)), exportObject);

    switch (RunCorpTaxExport(session, exportObject, Ui())) {
    case kExportWritten:
        PrintSummary(exportObject);
        PrintChecks(exportObject.ExportFile);
        return kExitWritten;
    case kExportStopped:
        return kExitStopped;
    default:
        return kExitFailed;
    }
}

int RunExportCommand(const ExportArgs& args) {
    if (!args.opCode) {
        return Fail("an operator code is needed (--operator)");
    }
    if (args.from && args.to && *args.from > *args.to) {
        return Fail("--from must not lie after --to");
    }
    // A database report that ends the application stops the work, which then unwinds through
    // the session's release; what is left is a failure.
    try {
        AppContext context;
        LoadCommandInstallation(context, args.appData);
        const int result = Export(args, context);
        return DbShutdownStarted() ? kExitFailed : result;
    } catch (const std::exception& error) {
        // Whatever a stopped run failed with, it failed because it was stopped.
        return Fail(StopRequested() && !DbShutdownStarted() ? EStopRequested().what()
                                                            : error.what());
    }
}

} // namespace

void AddExportCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "export", "Write the intermediate file of one data set, as the wizard does");
    auto args = std::make_shared<ExportArgs>();
    command
        ->add_option("--data", args->data, "Folder of the data set (on the server with --server)")
        ->required();
    command->add_option("--out", args->out, "The intermediate file to write")->required();
    command->add_option("--appdata", args->appData,
                        "Application-data folder (default: $ZENOMU_APPDATA, else "
                        "$XDG_DATA_HOME, else ~/.local/share)");
    command->add_option("--server", args->server,
                        "Work client/server through this Firebird server (credentials from the "
                        "local settings file's SERVER section)");
    command->add_option("--operator", args->opCode, "Operator code");
    command->add_option("--password", args->password,
                        "Operator password (visible to other users; prefer $ZENOMU_PASSWORD)");
    command->add_option("--from", args->from, "First period, 0-15 (default: the year's first)")
        ->check(CLI::Range(0, 15));
    command->add_option("--to", args->to, "Last period, 0-15 (default: the year's last)")
        ->check(CLI::Range(0, 15));
    command
        ->add_option("--tax", args->taxMode,
                     "Amounts with tax included or excluded (default: the data set's setting)")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, int>{{"included", 0}, {"excluded", 1}})
                .description(""))
        // The help shows the words, not the numbers they stand for.
        ->option_text("excluded|included");
    command->callback([args, &exitCode] { exitCode = RunExportCommand(*args); });
}

} // namespace zr::cli
