/*
 * Provides a process-wide stop flag that worker code polls, plus release sections during which the
 * calling thread ignores it. The per-thread depth hides the flag from StopRequested. The shared
 * count, kept under releaseGate, lets CancelUnlessReleasing run a cancel only when no thread is
 * inside a section.
 */
#include "platform/StopRequest.h"

#include "platform/Translation.h"

#include <atomic>
#include <mutex>

namespace zr {
namespace {

std::atomic<bool> stopRequested{false};
thread_local int releaseDepth = 0;
// Sections active on all threads, and the gate that keeps them from beginning while a cancel
// goes out.
std::mutex releaseGate;
int releasesActive = 0;

} // namespace

void RequestStop() {
    stopRequested.store(true);
}

bool StopRequested() {
    return stopRequested.load() && releaseDepth == 0;
}

bool StopRequestMade() {
    return stopRequested.load();
}

void ThrowIfStopRequested() {
    if (StopRequested()) {
        throw EStopRequested();
    }
}

void ClearStopRequest() {
    stopRequested.store(false);
}

EStopRequested::EStopRequested() : std::runtime_error(Tr("the run was stopped before it ended")) {}

ReleaseSection::ReleaseSection() {
    const std::lock_guard lock(releaseGate);
    ++releaseDepth;
    ++releasesActive;
}

ReleaseSection::~ReleaseSection() {
    const std::lock_guard lock(releaseGate);
    --releaseDepth;
    --releasesActive;
}

bool ReleaseSection::Active() {
    return releaseDepth > 0;
}

// The gate stays held while cancel runs, so no release section can begin on any thread until it
// returns.
void CancelUnlessReleasing(const std::function<void()>& cancel) {
    const std::lock_guard lock(releaseGate);
    if (releasesActive == 0) {
        cancel();
    }
}

} // namespace zr
