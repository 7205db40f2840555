#pragma once

namespace Firebird {
class IAttachment;
}

namespace zr::fb {

// Makes the database work under way in this process give up: every open attachment is asked to
// cancel its running statement, which then fails with codes::kCancelled. Together with
// RequestStop() (platform/StopRequest.h), after which no new statement starts outside a
// ReleaseSection, the work unwinds at once. Nothing is cancelled while a ReleaseSection is
// active. Safe from any thread, including a signal watcher.
void CancelRunningOperations();

// The attachments CancelRunningOperations reaches; Connection keeps the list. An attachment is
// left before it is detached, so a cancel never touches one that is gone.
void JoinCancelList(Firebird::IAttachment* attachment);
void LeaveCancelList(Firebird::IAttachment* attachment);

class Error;

// Whether error is a statement cancelled because a stop was requested: no failure to show.
bool CancelledForStop(const Error& error);

// Throws Error with codes::kCancelled when a stop was requested and the calling thread is not
// releasing: no statement starts after the request.
void RefuseWorkAfterStopRequest();

} // namespace zr::fb
