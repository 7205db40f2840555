#pragma once

#include "data/selection/DataSentakuListCtl.h"
#include "data/shared/ShareData.h"

#include <string>

namespace zr {

class TDM;

// What a page (or the command line) calls around using a data set in stand-alone work, so that
// a data set kept on the shared server is never opened there: it is received into its local
// working folder before it is opened and sent back after it is closed ("共有データの自動保管",
// ShareAutoKeep). In client/server work every step does nothing and succeeds.
//
// The wizard's data page, per choice of the selection dialog (DataPath holds the chosen folder):
//
//   TSharedDataUse shared(dm);
//   TSharePath path;
//   if (!shared.ConvertPath(sys.DataPath, path)) { ask "choose again?"; ... }
//   std::string saved = SavedDataPath;
//   if (shared.PrepareForUse(saved) != kShareDone) { DataPath = saved; open the dialog again; }
//   fnAccDatConnected(...) ...
//
// and once the chosen data set is let go (a new choice, a refused data set, the end of the run),
// after CloseDataSet: shared.GiveBack().
//
// Every message is shown here through the message port; the caller only acts on the result.
class TSharedDataUse {
public:
    explicit TSharedDataUse(TDM& dm) : dm_(dm), list_(dm) {}

    TDataSentakuListCtl& List() { return list_; }

    // Where the data set of a local folder is kept (ConvLocalPathToSharePath). False when the
    // conversion failed (the database error has been logged); the caller asks its own question.
    bool ConvertPath(const std::string& folder, TSharePath& path);

    // Receives the data set in DataPath before it is opened. kShareDone: go on (not shared,
    // already held here, or received now and its database is there). kShareFailed or
    // kShareRefused: choose again; on kShareFailed savedDataPath becomes the data set's local
    // working folder, so that the dialog starts from it.
    int PrepareForUse(std::string& savedDataPath);

    // Sends the data set in DataPath back after it was closed. kShareDone: sent, or nothing to
    // send (not shared, not held here, ShareAutoKeep off). kShareFailed: not sent, with its
    // message; a data set found damaged (DataBroken) is never sent.
    int GiveBack();

private:
    TDM& dm_;
    TDataSentakuListCtl list_;
};

} // namespace zr
