#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/DataSentakuJyoken.h"
#include "data/DataSentakuListCtl.h"
#include "data/DbErrorReport.h"

#include <CLI/CLI.hpp>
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

std::string StatusWord(const TDataSentakuRec& e) {
    if (e.DATA_STATUS == 1) {
        return "damaged";
    }
    return e.DATALOCK != 0 ? "in use by operator " + std::to_string(e.DATALOCK) : "ok";
}

void Print(const std::vector<TDataSentakuRec>& items) {
    std::cout << "No\tCode\tName\tYear\tPeriod\tVersion\tFolder\tShared\tStatus\n";
    for (const TDataSentakuRec& e : items) {
        std::cout << e.REC << '\t' << e.DATACODE << '\t' << e.ENTTEXT << '\t' << e.NENDO << '\t'
                  << e.PeriodText << '\t' << e.VER_TEXT << '\t' << e.LocalPath << '\t'
                  << SharedWord(e) << '\t' << StatusWord(e) << '\n';
    }
}

int RunList(const ListArgs& args) {
    try {
        AppContext context;
        LoadCommandInstallation(context, args.appData);
        ExportSession session(context);
        if (args.opCode) {
            session.LogOn(*args.opCode, OperatorPassword(std::nullopt, *args.opCode));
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
        Print(shown);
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
    command->add_option("--operator", args->opCode,
                        "Log this operator on first (password from $ZENOMU_PASSWORD, else asked)");
    command->add_flag("--all", args->all,
                      "Every data set, not only the corporations and medical corporations of "
                      "the data version the export needs");
    command->callback([args, &exitCode] { exitCode = RunList(*args); });
}

} // namespace zr::cli
