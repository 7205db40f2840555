#pragma once

#include "acclib/StatementSource.h"

#include <cstddef>
#include <vector>

namespace zr::bench {

// Trial-balance rows handed over from memory, so that no database time enters a measurement.
// The rows are the caller's and must outlive the cursor.
class MemoryCursor : public TrialBalanceCursor {
public:
    explicit MemoryCursor(const std::vector<TrialBalanceRow>& rows) : rows_(rows) {}
    bool Next(TrialBalanceRow& row) override {
        if (next_ == rows_.size()) {
            return false;
        }
        row = rows_[next_++];
        return true;
    }

private:
    const std::vector<TrialBalanceRow>& rows_;
    std::size_t next_ = 0;
};

} // namespace zr::bench
