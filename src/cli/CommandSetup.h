#pragma once

#include "cli/DataSetExport.h"
#include "data/install/AppContext.h"
#include "data/install/EnvironmentError.h"
#include "platform/Secret.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace zr::cli {

// The help and the usage errors of CLI11 in the run's language: its own labels ("Usage",
// "Options", ...), the help flag, and the sentence around a usage error, whose detail stays
// CLI11's own words; the help's columns aligned as the terminal shows them. Call once every
// subcommand is added.
void SpeakRunLanguage(CLI::App& app);

// The application-data folder holds no installation of the accounting product.
class ENoInstallation : public EEnvironmentError {
public:
    using EEnvironmentError::EEnvironmentError;
};

// What a command on an installation does first: the application-data folder from --appdata
// (when given), then the installation read into context (throws EEnvironmentError). A folder
// without the installation's own folder throws ENoInstallation, saying how to make the sample
// installation, and nothing is made in it. A database
// report that ends the application stops the work under way, which unwinds through its
// release; the command then checks DbShutdownStarted() and fails.
void LoadCommandInstallation(AppContext& context, const std::string& appData);

// The operator's password: the one given on the command line, else $ZENOMU_PASSWORD, else asked
// on the terminal without echo. Without any of them (a script) throws EExportSetupError saying
// that the password is missing, rather than letting the logon read it as a wrong one. What it
// was taken from is cleared: given, and the variable's value in this process's environment.
SecretText OperatorPassword(std::optional<std::string>& given, std::int32_t opCode);

// Overwrites the value of --password in the program's own arguments, which every process
// listing shows; call before the arguments are parsed from a copy.
void HidePasswordArgument(int argc, char** argv);

// The option --appdata of a command on an installation.
void AddAppDataOption(CLI::App& command, std::string& appData);

// The option --operator of a command: an operator code as the logon dialog takes it, decimal
// digits only ("013" is 13; a sign, a base prefix or anything after the digits is refused).
void AddOperatorOption(CLI::App& command, std::optional<int>& opCode, const std::string& help);

// What names one data set and its run on the command line, as export and compare take it.
struct DataSetArgs {
    std::string data;
    std::string appData;
    std::string server;
    std::optional<int> opCode;
    std::optional<std::string> password;
    ExportChoices choices;
};

// The data set's folder as the run names it: a server resolves the folder on its own machine;
// this machine's folders are absolute.
std::string DataSetFolder(const DataSetArgs& args);

// --from does not lie after --to.
bool PeriodsInOrder(const ExportChoices& choices);

// LoadCommandInstallation with the data set's --appdata, then the server of --server when
// given.
void LoadDataSetInstallation(AppContext& context, const DataSetArgs& args);

// The options of DataSetArgs: --data (its help given), --appdata, --server, --operator,
// --password, --from, --to and --tax.
void AddDataSetOptions(CLI::App& command, DataSetArgs& args, const std::string& dataHelp);

} // namespace zr::cli
