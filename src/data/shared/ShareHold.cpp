/*
 * Keeps a mark file in the user's state folder for each share and local-folder pair this process
 * takes, and lets a later run adopt a mark that an ended run left behind. Begin holds a RunMark
 * that records the share, the local folder and the operator code. Taken rewrites that mark with
 * the identity of the information file, and End deletes it and forgets the pair. IsOurs answers
 * from the in-process map first; otherwise it reads the pair's abandoned mark and adopts it when
 * the recorded identity, or failing that the operator code, still matches. One mutex guards the
 * map that all four calls share.
 */
#include "data/shared/ShareHold.h"

#include "platform/PrivateFolder.h"
#include "platform/RunMark.h"
#include "platform/SystemPaths.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>

namespace zr::ShareHold {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShareKey = "share";
constexpr const char* kLocalKey = "local";
constexpr const char* kInfoKey = "info";
constexpr const char* kOperatorKey = "operator";

using Key = std::pair<std::string, std::string>;

// Normalisation is purely lexical, so "a/./b" and "a/b" give the same key, while two different
// paths to one folder through a link stay distinct.
Key KeyOf(const std::string& share, const std::string& local) {
    return {fs::path(share).lexically_normal().string(),
            fs::path(local).lexically_normal().string()};
}

fs::path MarkFile(const Key& key) {
    try {
        const fs::path folder = EnsurePrivateFolder(UserStateDir() / "zenomu-rendo" / "shares");
        // The name hashes both normalised paths joined by a newline, so each share and local pair
        // gets its own mark file.
        return folder / (MarkNameHash(key.first + "\n" + key.second) + ".mark");
    } catch (const std::runtime_error&) {
        // Without a folder of its own the program marks nothing and takes nothing over.
        return {};
    }
}

// For example, key ("/s", "/l") with operator 7 and an empty info gives
// "share=/s\nlocal=/l\noperator=7\n". The info line is added only when info is non-empty, and
// IsOurs reads these same keys back.
std::string MarkText(const Key& key, std::int32_t opCode, const std::string& info) {
    std::string text = std::string(kShareKey) + "=" + key.first + "\n" + kLocalKey + "=" +
                       key.second + "\n" + kOperatorKey + "=" + std::to_string(opCode) + "\n";
    return info.empty() ? text : text + kInfoKey + "=" + info + "\n";
}

struct Held {
    std::unique_ptr<RunMark> mark;
    std::int32_t opCode = 0;
};

// Who wrote the information file last: every write replaces the file, so its identity and time
// change with each one, whoever writes.
std::string Identity(const std::string& infoFile) {
    struct stat info {};
    if (::stat(infoFile.c_str(), &info) != 0) {
        // An empty identity makes MarkText leave out the info line, so IsOurs then falls back to
        // comparing operator codes.
        return {};
    }
    // Joins inode, size and nanosecond modification time, for example "1234:512:1000.5"; a rewrite
    // that replaces the file changes at least one of them.
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

std::mutex marksMutex;
std::map<Key, Held>& Marks() {
    static std::map<Key, Held> marks;
    return marks;
}

} // namespace

void Begin(const std::string& share, const std::string& local, std::int32_t opCode) {
    const Key key = KeyOf(share, local);
    auto mark = std::make_unique<RunMark>(MarkFile(key));
    // If the mark cannot be held, nothing is recorded in the map, and Taken and End then do
    // nothing for this pair.
    if (!mark->Hold(MarkText(key, opCode, {}))) {
        return;
    }
    const std::lock_guard lock(marksMutex);
    Marks()[key] = Held{std::move(mark), opCode};
}

void Taken(const std::string& share, const std::string& local, const std::string& infoFile) {
    const Key key = KeyOf(share, local);
    const std::lock_guard lock(marksMutex);
    const auto found = Marks().find(key);
    if (found != Marks().end()) {
        // The result of Hold is not checked. A pair that never passed through Begin stays
        // unmarked.
        found->second.mark->Hold(MarkText(key, found->second.opCode, Identity(infoFile)));
    }
}

void End(const std::string& share, const std::string& local) {
    const std::lock_guard lock(marksMutex);
    const auto found = Marks().find(KeyOf(share, local));
    if (found != Marks().end()) {
        // The file is deleted on disk before the entry, and its RunMark with it, leaves the map.
        found->second.mark->Remove();
        Marks().erase(found);
    }
}

bool IsOurs(const std::string& share, const std::string& local, const std::string& infoFile,
            std::int32_t holder) {
    const Key key = KeyOf(share, local);
    const std::lock_guard lock(marksMutex);
    if (Marks().count(key) != 0) {
        return true;
    }
    auto mark = std::make_unique<RunMark>(MarkFile(key));
    const std::optional<std::string> text = mark->LockAbandoned();
    // No readable abandoned mark, or one naming other paths, means the hold is not ours.
    if (!text || RunMark::Value(*text, kShareKey) != key.first ||
        RunMark::Value(*text, kLocalKey) != key.second) {
        return false;
    }
    const std::optional<std::string> info = RunMark::Value(*text, kInfoKey);
    const std::optional<std::string> opCode = RunMark::Value(*text, kOperatorKey);
    // With an info line the identities must match; without one the operator code must equal
    // holder. For example, "operator=7" with holder 7 and no info line counts as ours.
    const bool ours =
        info ? *info == Identity(infoFile) : opCode && *opCode == std::to_string(holder);
    if (!ours) {
        // The share was written since: the hold is somebody else's now, and the mark records
        // nothing left to finish.
        mark->Remove();
        return false;
    }
    // The adopted mark now belongs to this process, with holder as its operator code, so End
    // removes it later.
    Marks()[key] = Held{std::move(mark), holder};
    return true;
}

} // namespace zr::ShareHold
