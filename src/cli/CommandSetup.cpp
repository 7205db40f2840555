#include "cli/CommandSetup.h"

#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/InstallationSetup.h"
#include "data/install/RuntimeEnvironment.h"
#include "platform/SystemPaths.h"
#include "platform/TextTable.h"
#include "platform/Translation.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace zr::cli {
namespace {

constexpr const char* kAppName = "zenomu-rendo-cli";
// Scripts pass the operator's password here rather than on the command line, where every
// process listing shows it.
constexpr const char* kPasswordVariable = "ZENOMU_PASSWORD";
// The logon dialog's code box takes at most nine digits.
constexpr std::size_t kOperatorCodeDigits = 9;

// CLI11's help in columns as a terminal shows them: a full-width character takes two.
class DisplayWidthFormatter final : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override {
        return Entry(make_option_name(option, positional) + make_option_opts(option),
                     make_option_desc(option));
    }
    std::string make_subcommand(const CLI::App* command) const override {
        return Entry(command->get_display_name(true), command->get_description());
    }

private:
    // The name, padded to the column of the descriptions; the description on a line of its
    // own when the name reaches into that column.
    std::string Entry(const std::string& name, const std::string& description) const {
        const int column = static_cast<int>(get_column_width());
        std::string text = Pad("  " + name, column, Align::Left);
        if (!description.empty() && DisplayWidth("  " + name) >= column) {
            text += "\n" + std::string(static_cast<std::size_t>(column), ' ');
        }
        return text + description + "\n";
    }
};

// Each command of the tree speaks the run's language: CLI11's labels, the groups' headings,
// the help flag, the sentence around a usage error.
void SpeakRunLanguage(CLI::App& command, const std::shared_ptr<CLI::Formatter>& formatter) {
    command.formatter(formatter);
    // CLI11's own words say what is wrong; the sentence around them is the run's language.
    command.failure_message([](const CLI::App*, const CLI::Error& error) {
        return Tr("{1}\nRun with --help for more information.\n", {error.what()});
    });
    command.set_help_flag("-h,--help", Tr("Print this help message and exit"));
    for (CLI::Option* option : command.get_options()) {
        if (option->get_group() == "Options") {
            option->group(Tr("Options"));
        }
    }
    for (CLI::App* sub : command.get_subcommands({})) {
        if (sub->get_group() == "Subcommands") {
            sub->group(Tr("Subcommands"));
        }
        SpeakRunLanguage(*sub, formatter);
    }
}

} // namespace

void SpeakRunLanguage(CLI::App& app) {
    auto formatter = std::make_shared<DisplayWidthFormatter>();
    for (const char* label : {N_("Usage"), N_("OPTIONS"), N_("SUBCOMMAND"), N_("SUBCOMMANDS"),
                              N_("Positionals"), N_("REQUIRED"), N_("TEXT"), N_("INT")}) {
        formatter->label(label, Tr(label));
    }
    SpeakRunLanguage(app, formatter);
}

void LoadCommandInstallation(AppContext& context, const std::string& appData) {
    if (!appData.empty()) {
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(appData).c_str(), 1);
    }
    LoadAppInfoInto(context, ExecutableDir());
    // The set-up would make the installation's folders and settings wherever it is pointed: a
    // mistyped --appdata would leave an empty installation behind and fail on its database.
    const std::filesystem::path appDataDir = CommonAppDataDir();
    const std::filesystem::path home = appDataDir / context.AppInfo.Zaimu.HomeDir;
    std::error_code error;
    if (!std::filesystem::is_directory(home, error)) {
        throw ENoInstallation(
            Tr("no accounting installation was found in {1} (there is no folder {2}). Give its "
               "application-data folder with --appdata, or make the sample installation there: "
               "zenomu-rendo-cli sample create --appdata {1}",
               {appDataDir.string(), home.string()}));
    }
    SetupEnvironment(context, kAppName);
}

SecretText OperatorPassword(std::optional<std::string>& given, std::int32_t opCode) {
    if (given) {
        SecretText password(std::move(*given));
        ClearSecret(*given);
        given.reset();
        return password;
    }
    if (char* variable = std::getenv(kPasswordVariable)) {
        SecretText password{std::string(variable)};
        // The environment stays readable (/proc/PID/environ) for the process's life.
        ::explicit_bzero(variable, std::strlen(variable));
        ::unsetenv(kPasswordVariable);
        return password;
    }
    if (std::optional<SecretText> typed =
            ReadHiddenLine(Tr("Password for operator {1}: ", {std::to_string(opCode)}))) {
        return std::move(*typed);
    }
    throw EExportSetupError(
        Tr("the operator's password is missing: set ${1} or give --password", {kPasswordVariable}));
}

void HidePasswordArgument(int argc, char** argv) {
    constexpr std::string_view option = "--password";
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == option && i + 1 < argc) {
            ::explicit_bzero(argv[i + 1], std::strlen(argv[i + 1]));
            ++i;
        } else if (word.starts_with(option) && word.size() > option.size() &&
                   word[option.size()] == '=') {
            ::explicit_bzero(argv[i] + option.size() + 1, word.size() - option.size() - 1);
        }
    }
}

void AddAppDataOption(CLI::App& command, std::string& appData) {
    command
        .add_option("--appdata", appData,
                    Tr("Application-data folder (default: $ZENOMU_APPDATA, else $XDG_DATA_HOME, "
                       "else ~/.local/share)"))
        ->type_name(Tr("FOLDER"));
}

void AddOperatorOption(CLI::App& command, std::optional<int>& opCode, const std::string& help) {
    command
        .add_option_function<std::string>(
            "--operator",
            [&opCode](const std::string& text) {
                int code = 0;
                const char* end = text.data() + text.size();
                const auto [stop, error] = std::from_chars(text.data(), end, code, 10);
                if (text.empty() || text.size() > kOperatorCodeDigits || text.front() == '-' ||
                    error != std::errc() || stop != end) {
                    throw CLI::ValidationError(
                        "--operator", Tr("an operator code is up to {1} decimal digits: {2}",
                                         {std::to_string(kOperatorCodeDigits), text}));
                }
                opCode = code;
            },
            help)
        ->type_name(Tr("CODE"));
}

std::string DataSetFolder(const DataSetArgs& args) {
    return args.server.empty() ? std::filesystem::absolute(args.data).string() : args.data;
}

bool PeriodsInOrder(const ExportChoices& choices) {
    return !choices.from || !choices.to || *choices.from <= *choices.to;
}

void LoadDataSetInstallation(AppContext& context, const DataSetArgs& args) {
    LoadCommandInstallation(context, args.appData);
    if (!args.server.empty()) {
        UseDatabaseServer(context, args.server);
    }
}

void AddDataSetOptions(CLI::App& command, DataSetArgs& args, const std::string& dataHelp) {
    command.add_option("--data", args.data, dataHelp)->type_name(Tr("FOLDER"));
    AddAppDataOption(command, args.appData);
    command
        .add_option("--server", args.server,
                    Tr("Work client/server through this Firebird server (credentials from the "
                       "local settings file's SERVER section)"))
        ->type_name(Tr("HOST"));
    AddOperatorOption(command, args.opCode, Tr("Operator code"));
    command
        .add_option("--password", args.password,
                    Tr("Operator password (visible to other users; prefer $ZENOMU_PASSWORD)"))
        ->type_name(Tr("PASSWORD"));
    // The range is said in the option's help, not as CLI11 writes it.
    command
        .add_option("--from", args.choices.from,
                    Tr("First period, 0-15 (default: the year's first)"))
        ->type_name(Tr("PERIOD"))
        ->check(CLI::Range(0, 15).description(""));
    command.add_option("--to", args.choices.to, Tr("Last period, 0-15 (default: the year's last)"))
        ->type_name(Tr("PERIOD"))
        ->check(CLI::Range(0, 15).description(""));
    command
        .add_option("--tax", args.choices.tax,
                    Tr("Amounts with tax included or excluded (default: the data set's "
                       "setting)"))
        ->transform(CLI::CheckedTransformer(std::map<std::string, TaxPresentation>{
                                                {"included", TaxPresentation::Included},
                                                {"excluded", TaxPresentation::Excluded}})
                        .description(""))
        // The help shows the words, not the numbers they stand for.
        ->option_text("excluded|included");
}

} // namespace zr::cli
