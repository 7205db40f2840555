#include "fb/Cancel.h"

#include "fb/Error.h"
#include "fb/Status.h"
#include "platform/StopRequest.h"

#include <algorithm>
#include <firebird/Interface.h>
#include <mutex>
#include <vector>

namespace zr::fb {
namespace {

std::mutex listMutex;
std::vector<Firebird::IAttachment*>& CancelList() {
    static std::vector<Firebird::IAttachment*> list;
    return list;
}

} // namespace

void CancelRunningOperations() {
    // A release under way (the data set sent back, the logon removed) runs to its end.
    CancelUnlessReleasing([] {
        const std::lock_guard lock(listMutex);
        for (Firebird::IAttachment* attachment : CancelList()) {
            try {
                Status status;
                attachment->cancelOperation(&status, fb_cancel_raise);
            } catch (const Error&) {
                // Nothing is running on it, or it is going away: nothing to cancel.
            }
        }
    });
}

void JoinCancelList(Firebird::IAttachment* attachment) {
    const std::lock_guard lock(listMutex);
    CancelList().push_back(attachment);
}

void LeaveCancelList(Firebird::IAttachment* attachment) {
    const std::lock_guard lock(listMutex);
    auto& list = CancelList();
    list.erase(std::remove(list.begin(), list.end(), attachment), list.end());
}

bool CancelledForStop(const Error& error) {
    return error.HasCode(codes::kCancelled) && StopRequested();
}

void RefuseWorkAfterStopRequest() {
    if (StopRequested()) {
        throw Error("The operation was cancelled: the program is stopping.", {codes::kCancelled});
    }
}

} // namespace zr::fb
