#include "cli/Commands.h"
#include "cli/ConsoleUi.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    zr::cli::ConsoleUi console;
    zr::InstallUi(&console);

    CLI::App app{"zenomu-rendo-cli: the export of zenomu-rendo without a window"};
    app.require_subcommand(1);
    int exitCode = 0;
    zr::cli::AddSampleCommands(app, exitCode);
    zr::cli::AddExportCommands(app, exitCode);

    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
