#pragma once

#include <functional>
#include <string>

namespace zr {

class ExportSession;
class TSharedDataUse;

// What receiving the data set chosen into DataPath made of it (stand-alone work; in
// client/server work every data set is Ready).
enum class SharedDataStep {
    Ready,            // usable here (received from the shared server when it lives there)
    PathNotConverted, // its shared path could not be turned into a path of this computer
    NotReceived,      // it could not be received; the message has been shown
};

// The receive before a chosen data set is opened and the give-back after it is closed: the
// one sequence the wizard's data page and the command line both run, each saying in its own
// words what it makes of the results.
//
// Receive(): on NotReceived DataPath becomes the data set's local working folder, so that a
// selection starts again from it. The give-back closes the session's data set first (a data
// set taken from the shared server goes back only once it is closed; a damaged one stays).
class SharedDataSteps {
public:
    SharedDataSteps(ExportSession& session, TSharedDataUse& shared)
        : session_(session), shared_(shared) {}

    SharedDataStep Receive();
    // Closes the data set and sends it back: true when it went back or had nothing to go back.
    bool CloseAndGiveBack();

private:
    ExportSession& session_;
    TSharedDataUse& shared_;
};

// Receives the data set in DataPath and gives it back when the scope ends, on every path (an
// exception, a stop request): the command line's use of one data set. The give-back is armed
// before the receive, so that whatever the receive took goes back; it is armed only for a data
// set kept on the shared server (or one whose place could not be told), so that a damaged data
// set of this computer is not said to stay on it. notSentBack runs when a give-back failed.
// GiveBack() ends the scope's work where its failure to close the data set can still be
// thrown; the end of the scope only shows it.
class SharedDataScope {
public:
    SharedDataScope(ExportSession& session, TSharedDataUse& shared,
                    std::function<void()> notSentBack);
    ~SharedDataScope();
    SharedDataScope(const SharedDataScope&) = delete;
    SharedDataScope& operator=(const SharedDataScope&) = delete;

    SharedDataStep Receive() { return steps_.Receive(); }
    // Closes the data set and sends it back now, once; throws EReleaseFailed when the closing
    // could not be recorded (the data set then stays here, and notSentBack has run).
    void GiveBack();

private:
    SharedDataSteps steps_;
    std::function<void()> notSentBack_;
    bool armed_ = false;
};

} // namespace zr
