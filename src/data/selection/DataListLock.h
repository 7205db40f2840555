#pragma once

#include "data/selection/DataSentakuListCtl.h"

#include <cstdint>

namespace zr {

// The data set of one entry of the data list held for this run while the scope lasts
// (TDataSentakuListCtl::TakeDataLock), freed on every path when it ends, a stopped run's too.
class DataLockHold {
public:
    DataLockHold(TDataSentakuListCtl& list, const TDataSentakuRec& entry)
        : list_(list), entry_(entry) {}
    ~DataLockHold();
    DataLockHold(const DataLockHold&) = delete;
    DataLockHold& operator=(const DataLockHold&) = delete;

    // One try: true when the data set is this run's now; otherwise Holder() says whose it is.
    // Database failures pass on.
    bool Take();
    std::int32_t Holder() const { return holder_; }

private:
    TDataSentakuListCtl& list_;
    TDataSentakuRec entry_;
    std::int32_t holder_ = 0;
    bool held_ = false;
};

} // namespace zr
