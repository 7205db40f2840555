#pragma once

#include "data/selection/DataSentakuRec.h"

namespace zr {

class TDM;

// What the selection finds when a row is chosen ([F12:選択]) or when it falls back to the folder
// it started from.
enum class TChoiceCheck {
    Usable,
    Refused, // shared and not received without ShareAutoKeep, in use by another operator, or
             // damaged: the message has been shown
    NoData,  // no database in the folder: the caller says so in its own words
};

// Checks the row's data set as the selection does before it lets it go: a shared data set not
// held here needs ShareAutoKeep (it is received after the choice); otherwise the folder's usage
// record (in use by another operator, damaged, the latter found by the data verification and
// marked), then its database file (on the server in client/server work). row.DATA_STATUS
// becomes 1 when the data set was found damaged.
TChoiceCheck CheckDataSentakuChoice(TDM& dm, TDataSentakuRec& row);

} // namespace zr
