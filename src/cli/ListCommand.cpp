/*
 * Registers the "list" subcommand, which prints the data selection's list. RunList loads the
 * installation and either logs an operator on or only connects the system database, then runs the
 * list control. Without --all it keeps the entries that match the export's version condition; with
 * --all it matches against a default-constructed condition. Each kept entry becomes one table row,
 * and its status checks for the database file only in stand-alone work.
 */
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/errors/DbErrorReport.h"
#include "data/selection/DataSentakuJyoken.h"
#include "data/selection/DataSentakuListCtl.h"
#include "platform/MessageCatalogue.h"
#include "platform/TextTable.h"
#include "platform/Translation.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace zr::cli {
namespace {

// The exit codes of "list": 0 once the list is printed, and 2 for any failure.
constexpr int kExitListed = 0;
constexpr int kExitFailed = 2;

struct ListArgs {
    std::string appData;
    std::optional<int> opCode;
    bool all = false;
    bool tabs = false;
};

// Only a NETDRIVE of 1 counts as shared, and any other value prints a dash. KYOYULOCK then tells
// whether the data set is held here.
std::string SharedWord(const TDataSentakuRec& e) {
    if (e.NETDRIVE != 1) {
        return "-";
    }
    return e.KYOYULOCK == 1 ? Tr("shared, held here") : Tr("shared");
}

// Where a data set's database lies on this computer: its local working folder, or the share
// while it is not received here.
std::filesystem::path DatabaseOf(const TDataSentakuRec& e, const std::string& dataFileName) {
    // A shared data set that is not received here is looked for at PASNAME, and every other data
    // set at its LocalPath.
    const bool onShare = e.NETDRIVE == 1 && e.KYOYULOCK != 1;
    return std::filesystem::path(onShare ? e.PASNAME : e.LocalPath) / dataFileName;
}

// dataFileName: the database file to look for, empty when the folders lie on a server.
std::string StatusWord(const TDataSentakuRec& e, const std::string& dataFileName) {
    // The error_code overload makes a path that cannot be read count as missing instead of
    // throwing.
    std::error_code error;
    if (!dataFileName.empty() &&
        !std::filesystem::is_regular_file(DatabaseOf(e, dataFileName), error)) {
        return Tr("missing");
    }
    // The order ranks a missing file above damage and damage above a hold, so a row shows only the
    // first of these that applies.
    if (e.DATA_STATUS == 1) {
        return Tr("damaged");
    }
    return e.DATALOCK != 0 ? Tr("in use by operator {1}", {std::to_string(e.DATALOCK)}) : Tr("ok");
}

// The list as a table, or with tabs between the fields for scripts.
void Print(const std::vector<TDataSentakuRec>& items, const std::string& dataFileName, bool tabs) {
    TextTable table({{Tr("No"), Align::Right},
                     {Tr("Code")},
                     {Tr("Name")},
                     {Tr("Year"), Align::Right},
                     {Tr("Period")},
                     {Tr("Version")},
                     {Tr("Folder")},
                     {Tr("Shared")},
                     {Tr("Status")}});
    for (const TDataSentakuRec& e : items) {
        table.AddRow({std::to_string(e.REC), Printable(e.DATACODE), Printable(e.ENTTEXT),
                      std::to_string(e.NENDO), Printable(e.PeriodText), Printable(e.VER_TEXT),
                      Printable(e.LocalPath), SharedWord(e), StatusWord(e, dataFileName)});
    }
    // Tab mode prints the same cells without padding, joined by single tabs with none before the
    // first field.
    if (!tabs) {
        for (const std::string& line : table.Lines()) {
            std::cout << line << '\n';
        }
        return;
    }
    for (const std::vector<std::string>& fields : table.Cells()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::cout << (i == 0 ? "" : "\t") << fields[i];
        }
        std::cout << '\n';
    }
}

int RunList(const ListArgs& args) {
    try {
        AppContext context;
        LoadCommandInstallation(context, args.appData);
        ExportSession session(context);
        // The operator's password comes from OperatorPassword with no option text given. Without
        // an operator, only the system database is connected.
        if (args.opCode) {
            std::optional<std::string> none;
            session.LogOn(*args.opCode, OperatorPassword(none, *args.opCode).Text());
        } else if (!session.Dm().fnAccDefConnected(context.SystemDef.ServerName, true)) {
            throw EExportSetupError(
                Tr("the system database in {1} could not be opened", {context.SystemDef.SysDir}));
        }
        TDataSentakuListCtl list(session.Dm());
        list.SetDataPlace(context.SystemDef.ServerDataPlace);
        // When Execute fails, nothing is printed here and the failed exit code is returned.
        if (!list.Execute()) {
            return kExitFailed;
        }
        TDataSentakuJyoken jyoken;
        if (!args.all) {
            const THojinZeiDataExport exportObject(0, {}, context.AppInfo);
            jyoken = ExportSelectionJyoken(exportObject.RequiredVersion);
        }
        std::vector<TDataSentakuRec> shown;
        for (const TDataSentakuRec& e : list.Items()) {
            if (MatchesJyoken(e, jyoken)) {
                shown.push_back(e);
            }
        }
        // Checked after the list is built, so that a database shutdown during listing gives a
        // failure instead of a partial list.
        if (DbShutdownStarted()) {
            return kExitFailed;
        }
        const bool local = context.EnvKind == EnvKind::StandAlone;
        // An empty file name in client/server work makes StatusWord skip the file check, because
        // the folders lie on the server.
        Print(shown, local ? session.Dm().DataFileName() : std::string(), args.tabs);
        return kExitListed;
    } catch (const std::exception& error) {
        std::cerr << Tr("list: {1}", {FailureText(error)}) << '\n';
        return kExitFailed;
    }
}

} // namespace

void AddListCommands(CLI::App& app, int& exitCode) {
    CLI::App* command =
        app.add_subcommand("list", Tr("Print the data list as the data selection shows it"));
    auto args = std::make_shared<ListArgs>();
    AddAppDataOption(*command, args->appData);
    AddOperatorOption(*command, args->opCode,
                      Tr("Log this operator on first (password from $ZENOMU_PASSWORD, else "
                         "asked)"));
    command->add_flag("--all", args->all,
                      Tr("Every data set, not only the corporations and medical corporations of "
                         "the data version the export needs"));
    command->add_flag("--tabs", args->tabs,
                      Tr("Fields separated by tabs, for scripts, instead of aligned columns"));
    command->callback([args, &exitCode] { exitCode = RunList(*args); });
}

} // namespace zr::cli
