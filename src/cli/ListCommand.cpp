#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/errors/DbErrorReport.h"
#include "data/selection/DataSentakuJyoken.h"
#include "data/selection/DataSentakuListCtl.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace zr::cli {
namespace {

constexpr int kExitListed = 0;
constexpr int kExitFailed = 2;

struct ListArgs {
    std::string appData;
    std::optional<int> opCode;
    bool all = false;
};

std::string SharedWord(const TDataSentakuRec& e) {
    if (e.NETDRIVE != 1) {
        return "-";
    }
    return e.KYOYULOCK == 1 ? "shared, held here" : "shared";
}

// Where a data set's database lies on this computer: its local working folder, or the share
// while it is not received here.
std::filesystem::path DatabaseOf(const TDataSentakuRec& e, const std::string& dataFileName) {
    const bool onShare = e.NETDRIVE == 1 && e.KYOYULOCK != 1;
    return std::filesystem::path(onShare ? e.PASNAME : e.LocalPath) / dataFileName;
}

// dataFileName: the database file to look for, empty when the folders lie on a server.
std::string StatusWord(const TDataSentakuRec& e, const std::string& dataFileName) {
    std::error_code error;
    if (!dataFileName.empty() &&
        !std::filesystem::is_regular_file(DatabaseOf(e, dataFileName), error)) {
        return "missing";
    }
    if (e.DATA_STATUS == 1) {
        return "damaged";
    }
    return e.DATALOCK != 0 ? "in use by operator " + std::to_string(e.DATALOCK) : "ok";
}

void Print(const std::vector<TDataSentakuRec>& items, const std::string& dataFileName) {
    std::cout << "No\tCode\tName\tYear\tPeriod\tVersion\tFolder\tShared\tStatus\n";
    for (const TDataSentakuRec& e : items) {
        std::cout << e.REC << '\t' << Printable(e.DATACODE) << '\t' << Printable(e.ENTTEXT) << '\t'
                  << e.NENDO << '\t' << Printable(e.PeriodText) << '\t' << Printable(e.VER_TEXT)
                  << '\t' << Printable(e.LocalPath) << '\t' << SharedWord(e) << '\t'
                  << StatusWord(e, dataFileName) << '\n';
    }
}

int RunList(const ListArgs& args) {
    try {
        AppContext context;
        LoadCommandInstallation(context, args.appData);
        ExportSession session(context);
        if (args.opCode) {
            std::optional<std::string> none;
            session.LogOn(*args.opCode, OperatorPassword(none, *args.opCode).Text());
        } else if (!session.Dm().fnAccDefConnected(context.SystemDef.ServerName, true)) {
            throw EExportSetupError("the system database in " + context.SystemDef.SysDir +
                                    " could not be opened");
        }
        TDataSentakuListCtl list(session.Dm());
        list.SetDataPlace(context.SystemDef.ServerDataPlace);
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
        if (DbShutdownStarted()) {
            return kExitFailed;
        }
        const bool local = context.EnvKind == EnvKind::StandAlone;
        Print(shown, local ? session.Dm().DataFileName() : std::string());
        return kExitListed;
    } catch (const std::exception& error) {
        std::cerr << "list: " << error.what() << '\n';
        return kExitFailed;
    }
}

} // namespace

void AddListCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "list", "Print the data list as the data selection shows it (tab-separated)");
    auto args = std::make_shared<ListArgs>();
    command->add_option("--appdata", args->appData,
                        "Application-data folder (default: $ZENOMU_APPDATA, else "
                        "$XDG_DATA_HOME, else ~/.local/share)");
    AddOperatorOption(*command, args->opCode,
                      "Log this operator on first (password from $ZENOMU_PASSWORD, else asked)");
    command->add_flag("--all", args->all,
                      "Every data set, not only the corporations and medical corporations of "
                      "the data version the export needs");
    command->callback([args, &exitCode] { exitCode = RunList(*args); });
}

} // namespace zr::cli
