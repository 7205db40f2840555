/*
 * Registers "sample create", which builds a demo installation through CreateSampleInstallation
 * from the options given. It then prints where everything went: the data sets, those on the shared
 * server with their local folders, and the sample operators with their passwords. A SampleError
 * the caller can act on exits 2, and a failure while building exits 1.
 */
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "platform/MessageCatalogue.h"
#include "platform/SystemPaths.h"
#include "platform/Translation.h"
#include "sample/ClientDataSets.h"
#include "sample/SampleInstallation.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "sample create": 2 for what the caller must change (an installation already
// there, a folder that cannot be written), 1 for a failure while building.
constexpr int kExitBadInput = 2;
constexpr int kExitFailed = 1;

const char* DataTypeWord(int dataType) {
    // Codes 1 to 3 have words; any other value prints as an unknown kind rather than failing.
    switch (dataType) {
    case 1:
        return Tr("corporation");
    case 2:
        return Tr("sole proprietor");
    case 3:
        return Tr("medical corporation");
    }
    return Tr("unknown kind");
}

void Report(const sample::SampleInstallation& installation) {
    std::cout << Tr("Sample installation created in {1}", {installation.dataRoot.string()}) << '\n'
              << Tr("  system database folder: {1}", {installation.sysDir.string()}) << '\n'
              << Tr("  data sets:") << '\n';
    for (const auto& dataSet : installation.dataSets) {
        std::cout << "    " << dataSet.rec << "  " << dataSet.folder.string() << "  "
                  << Tr("{1} ({2}, data version {3})",
                        {dataSet.companyName, DataTypeWord(dataSet.dataType), dataSet.version})
                  << '\n';
    }
    if (!installation.sharedDataSets.empty()) {
        std::cout << Tr("  data sets on the shared server (received into their local folder "
                        "when used):")
                  << '\n';
    }
    for (const auto& shared : installation.sharedDataSets) {
        std::string children;
        for (const fs::path& child : shared.children) {
            // The children's folder names joined by commas: children a/x and b/y give "x, y".
            children += (children.empty() ? "" : ", ") + child.filename().string();
        }
        std::cout << "    " << shared.rec << "  " << shared.shareFolder.string() << "  "
                  << (shared.gassan != 0
                          ? Tr("{1} (merged, children {2})", {shared.companyName, children})
                          : shared.companyName)
                  << " -> " << shared.localFolder.string() << '\n';
    }
    std::cout << Tr("  operators:") << '\n';
    for (const auto& op : sample::SampleOperators()) {
        std::cout << "    " << op.code << "  "
                  << Tr("{1} (job level {2}), password \"{3}\"",
                        {op.name, std::to_string(op.jobLevel), op.password})
                  << '\n';
    }
}

struct SampleCreateArgs {
    std::string appData;
    sample::SampleOptions options;
};

int RunSampleCreate(SampleCreateArgs& args) {
    // With --appdata the variable is overwritten (setenv's last argument 1) by the folder made
    // absolute, so "demo" run in /work becomes /work/demo. Without the option the environment is
    // left as it is.
    if (!args.appData.empty()) {
        // The programs find the installation through the same variable. The folders are
        // written into the settings and the data list, so they must not depend on where this
        // command happened to run.
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(args.appData).c_str(), 1);
    }
    args.options.appDataDir = CommonAppDataDir();
    // Progress goes to standard error, one line per client made, so standard output holds only the
    // summary Report prints.
    args.options.clientMade = [](const std::string& code, int made, int count) {
        std::cerr << Tr("client {1}/{2} made ({3})",
                        {std::to_string(made), std::to_string(count), code})
                  << '\n';
    };
    try {
        // Only SampleError is caught here; any other exception leaves this function.
        Report(sample::CreateSampleInstallation(args.options));
        return 0;
    } catch (const sample::SampleError& error) {
        std::cerr << Tr("sample create: {1}", {FailureText(error)}) << '\n';
        // Failed means the build itself broke; every other kind is something the caller must
        // change, such as an existing installation or an unwritable folder.
        return error.GetKind() == sample::SampleError::Kind::Failed ? kExitFailed : kExitBadInput;
    }
}

} // namespace

void AddSampleCommands(CLI::App& app, int& exitCode) {
    CLI::App* sample = app.add_subcommand("sample", Tr("The demo accounting installation"));
    // Exactly one subcommand must follow "sample".
    sample->require_subcommand(1);
    CLI::App* create = sample->add_subcommand(
        "create", Tr("Create the demo installation: system database, its data sets (and --clients "
                     "more), settings"));

    // Shared, so the option targets outlive this function and stay valid when the callback runs
    // after parsing.
    auto args = std::make_shared<SampleCreateArgs>();
    AddAppDataOption(*create, args->appData);
    // At least one journal line; the empty description keeps the range text out of the help.
    create
        ->add_option("--journal-lines", args->options.journalLines,
                     Tr("Journal lines of the main corporation"))
        ->type_name(Tr("LINES"))
        ->check(CLI::Range(1, std::numeric_limits<int>::max()).description(""));
    create->add_option("--seed", args->options.seed, Tr("Seed of the generated data"))
        ->type_name(Tr("NUMBER"));
    // From 0 (none beyond the demo's own) up to kMaxClients.
    create
        ->add_option("--clients", args->options.clients,
                     Tr("More client data sets beside the demo's own: corporations and medical "
                        "corporations of different sizes, year ends and tax methods, some on the "
                        "share"))
        ->type_name(Tr("NUMBER"))
        ->check(CLI::Range(0, sample::kMaxClients).description(""));
    create->add_flag("--force", args->options.force, Tr("Replace an existing installation"));
    create->callback([args, &exitCode] { exitCode = RunSampleCreate(*args); });
}

} // namespace zr::cli
