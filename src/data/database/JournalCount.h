#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>

namespace zr {

namespace fb {
class Transaction;
}

// The journal lines of the data set of transaction: the count the data set keeps of them
// (SIWAKE_KENSU, kept by its triggers as lines come and go), else a count of the journal.
std::int64_t CountJournalLines(fb::Transaction& transaction);
// Whether the data set keeps the count, so that reading it needs no pass over the journal.
bool KeepsJournalCount(fb::Transaction& transaction);

// Counts the journal lines of one data set that keeps no count of them on an attachment of its
// own, in a thread beside the program's work: such a count is a whole pass over the journal.
// Destruction waits for the count.
class BackgroundJournalCount {
public:
    BackgroundJournalCount(std::string folder, const std::string& databaseName,
                           const std::string& user, const std::string& password);

    const std::string& Folder() const { return folder_; }
    // Waits for the count; empty when it failed (the caller counts again and reports).
    std::optional<std::int64_t> Result();

private:
    std::string folder_;
    std::future<std::int64_t> count_;
};

} // namespace zr
