/*
 * Carries a data set between the shared server and this computer. Receive converts its path and
 * prepares it for use, and CloseAndGiveBack closes the session's data set before returning it.
 * SharedDataScope ties that give-back to the end of a scope.
 */
#include "corptax/SharedDataSteps.h"

#include "corptax/ExportSession.h"
#include "data/shared/SharedDataUse.h"
#include "platform/StopRequest.h"

namespace zr {

SharedDataStep SharedDataSteps::Receive() {
    std::string& dataPath = session_.Dm().Context().SystemDef.DataPath;
    TSharePath path;
    // A path that cannot be converted leaves DataPath untouched.
    if (!shared_.ConvertPath(dataPath, path)) {
        return SharedDataStep::PathNotConverted;
    }
    // PrepareForUse works on a copy; only on failure does DataPath take the copy's value.
    std::string saved = dataPath;
    if (shared_.PrepareForUse(saved) != kShareDone) {
        dataPath = saved;
        return SharedDataStep::NotReceived;
    }
    return SharedDataStep::Ready;
}

bool SharedDataSteps::CloseAndGiveBack() {
    session_.CloseDataSet();
    return shared_.GiveBack() == kShareDone;
}

SharedDataScope::SharedDataScope(ExportSession& session, TSharedDataUse& shared,
                                 std::function<void()> notSentBack)
    : steps_(session, shared), notSentBack_(std::move(notSentBack)) {
    // Client/server work is never armed, so neither GiveBack nor the destructor does anything
    // there.
    if (session.Dm().Context().EnvKind != EnvKind::StandAlone) {
        return;
    }
    TSharePath path;
    armed_ =
        !shared.ConvertPath(session.Dm().Context().SystemDef.DataPath, path) || path.NETDRIVE == 1;
}

SharedDataScope::~SharedDataScope() {
    // The destructor lets no exception out: a std::exception is reported, and anything else is
    // dropped.
    try {
        GiveBack();
    } catch (const std::exception& failure) {
        ReportReleaseFailure(failure);
    } catch (...) {
        // Nothing more can be told of it here.
    }
}

void SharedDataScope::GiveBack() {
    if (!armed_) {
        return;
    }
    // The scope is disarmed before the attempt, so the destructor does not try a failed give-back
    // again.
    armed_ = false;
    // A stopped run gives back what it took like any other.
    const ReleaseSection releasing;
    bool sentBack = false;
    try {
        sentBack = steps_.CloseAndGiveBack();
    } catch (const std::exception&) {
        // notSentBack runs both for a thrown failure, which is then passed on, and for a false
        // result.
        if (notSentBack_) {
            notSentBack_();
        }
        throw;
    }
    if (!sentBack && notSentBack_) {
        notSentBack_();
    }
}

} // namespace zr
