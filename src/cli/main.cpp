#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/ConsoleUi.h"
#include "fb/Cancel.h"
#include "fb/Connection.h"
#include "platform/Secret.h"
#include "platform/StopRequest.h"
#include "platform/TerminationSignals.h"
#include "platform/Translation.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Before the database engine starts its threads, which would otherwise take the signals.
    zr::TerminationSignals::Block();
    // Interrupted or told to end, the command stops its work and releases what it holds, as on
    // any other end; the status then says which signal ended it.
    zr::TerminationSignals signals([](int) {
        zr::RequestStop();
        zr::fb::CancelRunningOperations();
    });

    zr::cli::ConsoleUi console;
    zr::InstallUi(&console);

    // The database password of the settings, and the operator's for the logon, are held from
    // here on.
    zr::KeepOutOfCoreDumps();
    // Parsed from a copy: the listing of processes shows the arguments as they are now.
    std::vector<std::string> words(argv + 1, argv + argc);
    std::reverse(words.begin(), words.end());
    zr::cli::HidePasswordArgument(argc, argv);

    // One language for the whole run, chosen by the locale.
    zr::UseLocaleLanguage();
    CLI::App app{zr::Tr("zenomu-rendo-cli: the export of zenomu-rendo without a window")};
    app.set_version_flag("--version", std::string("zenomu-rendo-cli ") + ZR_PROGRAM_VERSION,
                         zr::Tr("Print the version and exit"));
    app.require_subcommand(1);
    int exitCode = 0;
    zr::cli::AddSampleCommands(app, exitCode);
    zr::cli::AddExportCommands(app, exitCode);
    zr::cli::AddListCommands(app, exitCode);
    zr::cli::AddShowCommands(app, exitCode);
    zr::cli::AddCompareCommands(app, exitCode);
    zr::cli::AddReportCommands(app, exitCode);
    zr::cli::SpeakRunLanguage(app);

    try {
        app.name(argv[0]);
        app.parse(words);
    } catch (const CLI::ParseError& error) {
        // Help and version requests are successes.
        return app.exit(error) == 0 ? 0 : zr::cli::kExitBadUsage;
    }
    if (signals.Received() != 0 && zr::StopRequested()) {
        const int status = zr::TerminationSignals::ExitStatus(signals.Received());
        // Everything of the run is released by now; only the client library's shutdown would
        // still wait for an attach to a server that does not answer.
        if (zr::fb::AbandonedAttachUnderWay()) {
            std::cout.flush();
            std::cerr.flush();
            std::_Exit(status);
        }
        return status;
    }
    return exitCode;
}
