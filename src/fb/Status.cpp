/*
 * Turns a failed client-library status into an Error carrying the formatted message, the GDS codes
 * and the SQL code. Each Status takes a status object from the master interface and disposes of it
 * when destroyed.
 */
#include "fb/Status.h"

#include "fb/Master.h"
#include "fb/Text.h"

#include <ibase.h>

namespace zr::fb {
namespace {

std::vector<std::int64_t> CodesOf(const intptr_t* vector) {
    std::vector<std::int64_t> codes;
    // The vector is a run of kind/argument entries ending in isc_arg_end. Only isc_arg_gds carries
    // a code, and every other kind must be skipped by its argument count, or an argument would be
    // read as a kind.
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes.push_back(*p++);
            break;
        case isc_arg_cstring:
            p += 2; // length and pointer
            break;
        default:
            ++p; // one argument: number, string, interpreted text, SQL state, OS code
            break;
        }
    }
    return codes;
}

} // namespace

Error ErrorFromStatus(Firebird::IStatus* status) {
    char buffer[2048] = {};
    // The message text is passed through DecodeServerText because it may be in the connection
    // character set.
    Util()->formatStatus(buffer, sizeof buffer, status);
    const intptr_t* vector = status->getErrors();
    const int sqlCode = static_cast<int>(isc_sqlcode(vector));
    return Error(DecodeServerText(buffer), CodesOf(vector), sqlCode);
}

Status::Status() : BaseStatusWrapper(Master()->getStatus()) {}

Status::~Status() {
    status->dispose();
}

} // namespace zr::fb
