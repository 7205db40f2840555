#pragma once

#include "data/selection/DataSentakuRec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

class TDM;
class TDataSentakuListCtl;
struct TDataInfomationRec;

// Results of the shared-data steps.
inline constexpr int kShareDone = 1;
inline constexpr int kShareFailed = 0;
inline constexpr int kShareRefused = -1; // taken by somebody else, or damaged on the share

// Why a shared data set could not be reached: the server is down, the connection lost, or its
// area on the share removed.
inline constexpr const char* kShareUnreachableMessage =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";

// Receiving a data set from the shared server into its local working folder and sending it back
// (stand-alone work). The share's information file tells installations who has the data set:
// STATUS 7 while a copy runs, SHARE_STATUS 2 while an installation holds it; each checks and
// writes it under the share's lock (ShareLock), so no two take it at once. Copies never leave a
// half data set: see DirCopyDataSetFiles. A receive, once it may take the share, runs to its
// end even when a stop is requested (its caller gives back what it took).
class TShareData {
public:
    TShareData(TDM& dm, TDataSentakuListCtl& list) : dm_(dm), list_(list) {}

    // Receives the entry's data set (a merged parent with its children): kShareDone, kShareFailed,
    // or kShareRefused with its data-state box. The data list follows (KYOYULOCK, children).
    // quiet: the copy steps raise nothing, they only answer.
    int ListReceive(TDataSentakuRec& entry, bool quiet);
    // Sends the entry's data set (with its children) back: kShareDone or kShareFailed.
    int ListSend(TDataSentakuRec& entry, bool quiet);

    // Copies the share's data set into the local folder and marks both: kShareDone,
    // kShareFailed (nothing changed in either place), kShareRefused (taken by somebody, or
    // damaged). A share this installation holds already (ShareHold) is not copied again: the
    // copy here goes on. Not quiet, a damaged or vanished share raises std::runtime_error with
    // its text.
    int CopyFromShare(const std::string& share, const std::string& local, bool quiet);
    // Copies the local data set back onto the share and marks both as not taken: kShareDone, or
    // kShareFailed with both places as they were.
    int CopyToShare(const std::string& share, const std::string& local, bool quiet);

    // How the last receive that gave kShareFailed failed: true when the share could not be
    // reached (its server, its connection or its area gone), which is for the caller to say;
    // otherwise the failure was said already or, quiet, UnshownFailure() says it.
    bool FailedUnreachable() const { return failedUnreachable_; }
    const std::string& UnshownFailure() const { return unshownFailure_; }

private:
    void RefreshFromShare(TDataSentakuRec& entry, const TDataInfomationRec& share);
    bool RebuildChildren(TDataSentakuRec& entry);
    int ReceiveChildren(TDataSentakuRec& entry, bool quiet, bool parentKept);
    int Take(const std::string& share, const std::string& local, bool quiet, bool& keptLocal);
    int Failed(const std::string& text, bool quiet);
    void GiveUpTake(const std::string& share, const std::string& local);
    // GiveUpTake of a data set whose copy here was made: the copy's mark goes too.
    void GiveUpReceived(const std::string& share, const std::string& local);
    void SetShareStatusQuietly(const std::string& folder, std::uint8_t status);

    TDM& dm_;
    TDataSentakuListCtl& list_;
    bool failedUnreachable_ = true;
    std::string unshownFailure_;
};

} // namespace zr
