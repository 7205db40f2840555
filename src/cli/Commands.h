#pragma once

namespace CLI {
class App;
}

namespace zr::cli {

// Every command's exit status when its command line is one it cannot work with (an unknown
// option, a value out of range, options that exclude each other, one that is missing), whether
// CLI11 or the command finds it: nothing has been read or written then.
inline constexpr int kExitBadUsage = 2;

// Each command group adds its subcommands to the application; a subcommand's callback stores
// the process exit code in exitCode. Declare one Add...Commands per group here and call it
// from main.

// sample create: the demo accounting installation.
void AddSampleCommands(CLI::App& app, int& exitCode);

// export: the intermediate file of one data set without a window.
void AddExportCommands(CLI::App& app, int& exitCode);

// list: the data list as the data selection shows it.
void AddListCommands(CLI::App& app, int& exitCode);

// show: the statements of an intermediate file and their checks.
void AddShowCommands(CLI::App& app, int& exitCode);

// compare: a data set's statements beside its own previous year.
void AddCompareCommands(CLI::App& app, int& exitCode);

// report: the office's year end on one page, from a folder of intermediate files.
void AddReportCommands(CLI::App& app, int& exitCode);
} // namespace zr::cli
