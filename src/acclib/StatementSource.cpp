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
        if (!source.ShowDataError(error, kLoadErrorTitle)) {
            throw;
        }
    }
}

} // namespace zr
