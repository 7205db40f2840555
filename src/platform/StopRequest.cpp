#include "platform/StopRequest.h"

#include <atomic>

namespace zr {
namespace {

std::atomic<bool> stopRequested{false};
thread_local int releaseDepth = 0;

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

EStopRequested::EStopRequested() : std::runtime_error("the run was stopped before it ended") {}

ReleaseSection::ReleaseSection() {
    ++releaseDepth;
}

ReleaseSection::~ReleaseSection() {
    --releaseDepth;
}

bool ReleaseSection::Active() {
    return releaseDepth > 0;
}

} // namespace zr
