#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::fb {

// Every failure of the database layer. The error report needs the Firebird error code and the
// SQL code besides the text; errors raised by the wrapper itself (an unknown parameter name, a
// value that does not convert) carry code 0.
class Error : public std::runtime_error {
public:
    Error(const std::string& message, std::vector<std::int64_t> codes = {}, int sqlCode = 0);

    // The most specific code of the status vector (see Error.cpp); 0 when there is none.
    std::int64_t ErrorCode() const { return errorCode_; }
    int SqlCode() const { return sqlCode_; }
    // Every isc code of the status vector in order, generic ones included.
    const std::vector<std::int64_t>& Codes() const { return codes_; }
    bool HasCode(std::int64_t code) const;

private:
    std::vector<std::int64_t> codes_;
    std::int64_t errorCode_ = 0;
    int sqlCode_ = 0;
};

// Codes the program looks for.
namespace codes {
constexpr std::int64_t kBadDpbContent = 335544325;
constexpr std::int64_t kConnectRejected = 335544421;
constexpr std::int64_t kInternalConsistency = 335544333;
constexpr std::int64_t kDeadlock = 335544336;
constexpr std::int64_t kIoError = 335544344;
constexpr std::int64_t kLockConflict = 335544345;
constexpr std::int64_t kUpdateConflict = 335544451;
constexpr std::int64_t kConnectionLost = 335544721;
constexpr std::int64_t kCancelled = 335544794;
// Another process's engine has the file open (stand-alone databases have one user at a time).
constexpr std::int64_t kOpenedByAnotherEngine = 335545107;
constexpr std::int64_t kValidationSummary = 335740952;
// The wrapper's own: the server took the whole connect timeout without answering.
constexpr std::int64_t kNoAnswer = 1;
} // namespace codes

} // namespace zr::fb
