/*
 * Finds out whose statements already sit at an export's output path and words the message about
 * replacing them. ReadTargetOwner reads the file with ReadIntermediateFile and sorts it into Same,
 * Other or Unreadable against the export's company and fiscal year, or NoFile when nothing exists
 * there. ReplaceQuestion and ReplaceRefusal both go through AboutOwner, which picks the unreadable
 * or the other-owner wording from the owner's kind and fills in the path, company and slashed
 * dates.
 */
#include "review/TargetOwner.h"

#include "review/IntermediateFile.h"

#include <system_error>

namespace zr::review {
namespace {

namespace fs = std::filesystem;

// Placeholders as AboutOwner fills them: {1} is the file's path, {2} the company, {3} and {4} the
// fiscal year's first and last day.
constexpr MessageEntry kReplaceOtherFile{
    N_("{1} holds the intermediate file of {2} for {3} to {4}: replace it?")};
constexpr MessageEntry kReplaceUnreadableFile{
    N_("{1} holds an intermediate file whose company and year cannot be read: replace it?")};
constexpr MessageEntry kRefuseOtherFile{
    N_("the output file holds the intermediate file of {2} for {3} to {4}; give --force to "
       "replace it: {1}")};
constexpr MessageEntry kRefuseUnreadableFile{
    N_("the output file's company and year cannot be read; give --force to replace it: {1}")};

// yyyymmdd as the summary writes a date; anything else as it stands.
std::string Slashed(const std::string& compact) {
    // A value ParseCompact does not accept passes through as written, so a year stored in another
    // form still shows in the message instead of being lost.
    const std::optional<Date> date = Date::ParseCompact(compact);
    return date ? date->FormatSlashed() : compact;
}

Message AboutOwner(const TargetOwner& owner, const fs::path& file, const MessageEntry& other,
                   const MessageEntry& unreadable) {
    // An unreadable owner has no company or year worth naming, so its message carries only the
    // path.
    if (owner.Of == TargetOwner::Kind::Unreadable) {
        return Message(unreadable, {file.string()});
    }
    return Message(other,
                   {file.string(), owner.Company, Slashed(owner.YearFrom), Slashed(owner.YearTo)});
}

} // namespace

TargetOwner ReadTargetOwner(const fs::path& file, const std::string& company, const Date& yearStart,
                            const Date& yearEnd) {
    // With the error_code overload a failure to check the path does not throw; exists then returns
    // false and the result is NoFile, as if nothing were there.
    std::error_code error;
    if (!fs::exists(file, error)) {
        return {};
    }
    TargetOwner owner;
    // Any exception from reading makes the file Unreadable; none leaves this function, so a
    // damaged file always leads to a question or refusal rather than an error.
    try {
        const IntermediateFile read = ReadIntermediateFile(file);
        owner.Company = read.Company;
        owner.YearFrom = read.YearFrom;
        owner.YearTo = read.YearTo;
    } catch (const std::exception&) {
        owner.Of = TargetOwner::Kind::Unreadable;
        return owner;
    }
    if (owner.Company.empty()) {
        owner.Of = TargetOwner::Kind::Unreadable; // no company to name
        return owner;
    }
    // The years are compared as yyyymmdd strings, the form the file holds; the match is exact, so
    // the same company with another fiscal year counts as Other and needs consent.
    const bool same = owner.Company == company && owner.YearFrom == yearStart.FormatCompact() &&
                      owner.YearTo == yearEnd.FormatCompact();
    owner.Of = same ? TargetOwner::Kind::Same : TargetOwner::Kind::Other;
    return owner;
}

Message ReplaceQuestion(const TargetOwner& owner, const fs::path& file) {
    return AboutOwner(owner, file, kReplaceOtherFile, kReplaceUnreadableFile);
}

Message ReplaceRefusal(const TargetOwner& owner, const fs::path& file) {
    return AboutOwner(owner, file, kRefuseOtherFile, kRefuseUnreadableFile);
}

} // namespace zr::review
