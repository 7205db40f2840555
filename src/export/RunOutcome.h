#pragma once

#include <cstdint>

namespace zr {

// How a run ended: written; stopped, with an information message or by the user; failed, with
// an error message.
enum class RunOutcome : std::int32_t { Written = 0, Stopped = 1, Failed = 2 };

// What the wizard tells its host and what the command line exits with for an outcome.
constexpr std::int32_t ExitCode(RunOutcome outcome) {
    return static_cast<std::int32_t>(outcome);
}

} // namespace zr
