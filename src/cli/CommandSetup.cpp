#include "cli/CommandSetup.h"

#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/InstallationSetup.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zr::cli {
namespace {

constexpr const char* kAppName = "zenomu-rendo-cli";
// Scripts pass the operator's password here rather than on the command line, where every
// process listing shows it.
constexpr const char* kPasswordVariable = "ZENOMU_PASSWORD";
// The logon dialog's code box takes at most nine digits.
constexpr std::size_t kOperatorCodeDigits = 9;

} // namespace

void LoadCommandInstallation(AppContext& context, const std::string& appData) {
    if (!appData.empty()) {
        setenv("ZENOMU_APPDATA", std::filesystem::absolute(appData).c_str(), 1);
    }
    LoadInstallation(context, kAppName);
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
            ReadHiddenLine("Password for operator " + std::to_string(opCode) + ": ")) {
        return std::move(*typed);
    }
    throw EExportSetupError(std::string("the operator's password is missing: set $") +
                            kPasswordVariable + " or give --password");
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
                    throw CLI::ValidationError("--operator",
                                               "an operator code is up to " +
                                                   std::to_string(kOperatorCodeDigits) +
                                                   " decimal digits: " + text);
                }
                opCode = code;
            },
            help)
        ->type_name("CODE");
}

} // namespace zr::cli
