#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zr {

// A file of this user's that a process keeps locked while something it did is not finished (a
// logon registered, a shared data set taken), recording what that is as "key=value" lines. The
// lock goes with the process, so a mark no process holds was left by one that ended before it
// could finish (killed outright, a power cut): a later run may judge what the mark records
// and take over from it.
//
// Marks live in a folder only this user can reach (EnsurePrivateFolder), so nobody else can
// plant or hold one.
class RunMark {
public:
    // The mark in file; an empty path marks nothing (no folder of this user's to hold it).
    explicit RunMark(std::filesystem::path file);
    ~RunMark(); // unlocks; the file stays for a later run to judge
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

    // The text of the mark when no live process holds it; this object then holds it. Empty
    // when there is no such mark or a process (this one too, through another object) holds it.
    std::optional<std::string> LockAbandoned();
    // Holds the mark, made when missing, and records text in it. False when it cannot (no
    // folder, or another holder).
    bool Hold(const std::string& text);
    // Removes the mark: what it recorded is finished.
    void Remove();

    // The value of key in a mark's text.
    static std::optional<std::string> Value(const std::string& text, const std::string& key);

private:
    bool OpenAndLock(bool create);
    void Close() noexcept;

    std::filesystem::path file_;
    int fd_ = -1;
};

// A stable file name part for a text of any length and any characters (FNV-1a, 64 bits, in
// hexadecimal); a mark repeats the text itself, so two texts that meet in one name are told
// apart.
std::string MarkNameHash(const std::string& text);

} // namespace zr
