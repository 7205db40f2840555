#include "acclib/StatementSource.h"

namespace zr {
namespace {

constexpr const char* kLoadErrorTitle = "試算表読込";

} // namespace

void LoadInSnapshot(StatementSource& source, const std::function<void()>& load) {
    try {
        source.StartSnapshot();
        load();
        source.CommitSnapshot();
    } catch (const std::exception& error) {
        source.RollbackSnapshot();
        // Shown here, where its details are known, and still raised: lines half filled from a
        // database that failed must never be taken for the data set's figures.
        source.ShowDataError(error, kLoadErrorTitle);
        throw;
    }
}

} // namespace zr
