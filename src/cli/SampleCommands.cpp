#include "cli/Commands.h"
#include "platform/SystemPaths.h"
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

// Exit codes of "sample create": 2 for what the caller must change (an installation already
// there, a folder that cannot be written), 1 for a failure while building.
constexpr int kExitBadInput = 2;
constexpr int kExitFailed = 1;

const char* DataTypeWord(int dataType) {
    switch (dataType) {
    case 1:
        return "corporation";
    case 2:
        return "sole proprietor";
    case 3:
        return "medical corporation";
    }
    return "unknown kind";
}

void Report(const sample::SampleInstallation& installation) {
    std::cout << "Sample installation created in " << installation.dataRoot.string() << '\n'
              << "  system database folder: " << installation.sysDir.string() << '\n'
              << "  data sets:\n";
    for (const auto& dataSet : installation.dataSets) {
        std::cout << "    " << dataSet.rec << "  " << dataSet.folder.string() << "  "
                  << dataSet.companyName << " (" << DataTypeWord(dataSet.dataType)
                  << ", data version " << dataSet.version << ")\n";
    }
    if (!installation.sharedDataSets.empty()) {
        std::cout << "  data sets on the shared server (received into their local folder when "
                     "used):\n";
    }
    for (const auto& shared : installation.sharedDataSets) {
        std::cout << "    " << shared.rec << "  " << shared.shareFolder.string() << "  "
                  << shared.companyName << (shared.gassan != 0 ? " (merged, children " : "");
        for (std::size_t i = 0; i < shared.children.size(); ++i) {
            std::cout << (i > 0 ? ", " : "") << shared.children[i].filename().string();
        }
        std::cout << (shared.gassan != 0 ? ")" : "") << " -> " << shared.localFolder.string()
                  << '\n';
    }
    std::cout << "  operators:\n";
    for (const auto& op : sample::SampleOperators()) {
        std::cout << "    " << op.code << "  " << op.name << " (job level " << op.jobLevel
                  << "), password \"" << op.password << "\"\n";
    }
}

struct SampleCreateArgs {
    std::string appData;
    sample::SampleOptions options;
};

int RunSampleCreate(SampleCreateArgs& args) {
    if (!args.appData.empty()) {
        // The programs find the installation through the same variable. The folders are
        // written into the settings and the data list, so they must not depend on where this
        // command happened to run.
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(args.appData).c_str(), 1);
    }
    args.options.appDataDir = CommonAppDataDir();
    args.options.clientMade = [](const std::string& code, int made, int count) {
        std::cerr << "client " << made << "/" << count << " made (" << code << ")\n";
    };
    try {
        Report(sample::CreateSampleInstallation(args.options));
        return 0;
    } catch (const sample::SampleError& error) {
        std::cerr << "sample create: " << error.what() << '\n';
        return error.GetKind() == sample::SampleError::Kind::Failed ? kExitFailed : kExitBadInput;
    }
}

} // namespace

void AddSampleCommands(CLI::App& app, int& exitCode) {
    CLI::App* sample = app.add_subcommand("sample", "The demo accounting installation");
    sample->require_subcommand(1);
    CLI::App* create = sample->add_subcommand(
        "create",
        "Create the demo installation: system database, its data sets (and --clients more), "
        "settings");

    auto args = std::make_shared<SampleCreateArgs>();
    create->add_option("--appdata", args->appData,
                       "Application-data folder (default: $ZENOMU_APPDATA, else "
                       "$XDG_DATA_HOME, else ~/.local/share)");
    create
        ->add_option("--journal-lines", args->options.journalLines,
                     "Journal lines of the main corporation")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    create->add_option("--seed", args->options.seed, "Seed of the generated data");
    create
        ->add_option("--clients", args->options.clients,
                     "More client data sets beside the demo's own: corporations and medical "
                     "corporations of different sizes, year ends and tax methods, some on the "
                     "share")
        ->check(CLI::Range(0, sample::kMaxClients));
    create->add_flag("--force", args->options.force, "Replace an existing installation");
    create->callback([args, &exitCode] { exitCode = RunSampleCreate(*args); });
}

} // namespace zr::cli
