#pragma once

#include "platform/Translation.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// One message of the core: its key text (English, with numbered places {1}, {2} for what it
// is about), read through the message catalogue (platform/Translation.h) in the run's
// language. A translation may leave places out: the Japanese ones are sentences of their own,
// and what they leave out is shown apart from them as the detail (see Message).
struct MessageEntry {
    const char* Key;
};

// A message with what it is about: a file's path, the system's own error text. The arguments
// fill the places the text in the run's language holds; the others, which are no text of that
// language, are its detail, one per line.
class Message {
public:
    Message(const MessageEntry& entry, std::vector<std::string> arguments = {})
        : entry_(&entry), arguments_(std::move(arguments)) {}

    const MessageEntry& Entry() const { return *entry_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // The sentence in the run's language, with the arguments it has places for.
    std::string Sentence() const;
    // The detail: the arguments the sentence has no place for, one per line ("\r" between
    // them); empty when it holds them all.
    std::string Detail() const;
    // Sentence and detail as one text, the detail on the lines below.
    std::string Text() const;

    bool operator==(const Message& other) const = default;

private:
    const MessageEntry* entry_;
    std::vector<std::string> arguments_;
};

// What a person is told of a failure nobody foresaw: a failure of the operating system on a
// file (a missing file, a full disk, a read-only file system) in the program's own words with
// the file and the system's reason in the user's language, never the library's wording.
Message FailureMessage(const std::exception& error);
// The text of a failure that reached a command, on one line: a failure on a file as
// FailureMessage says it, any other in its own words.
std::string FailureText(const std::exception& error);

// The core's messages. Each text lives here once.
namespace messages {

inline constexpr MessageEntry kTargetNamesFolder{N_("the output file names a folder: {1}")};
inline constexpr MessageEntry kTargetHasLineBreak{
    N_("the output file name contains a line break: {1}")};
inline constexpr MessageEntry kTargetLinkLeadsNowhere{
    N_("the output file is a link that leads nowhere: {1}")};
inline constexpr MessageEntry kTargetNotRegular{
    N_("the output file is not a regular file (a device, FIFO or socket): {1}")};
inline constexpr MessageEntry kTargetFolderMissing{N_("the output folder does not exist: {1}")};
inline constexpr MessageEntry kTargetInRootFolder{
    N_("the output file cannot lie directly in the root folder: {1}")};
inline constexpr MessageEntry kTargetInsideInstallation{
    N_("the output file lies inside the installation's folder {1}: {2}")};
inline constexpr MessageEntry kTargetOthersFile{N_("the output file belongs to another user: {1}")};
inline constexpr MessageEntry kTargetOthersLink{
    N_("the output file is a link that belongs to another user: {1}")};
inline constexpr MessageEntry kTargetReadOnly{N_("the output file is read-only: {1}")};
inline constexpr MessageEntry kTargetNotIntermediate{
    N_("the output file is not an intermediate file (it does not begin with an XML declaration): "
       "{1}")};
inline constexpr MessageEntry kTargetNotReviewPage{
    N_("the output file is not a page written by show --html: {1}")};

// A failure of the operating system (a missing file, a full disk, a read-only file system)
// while a file was written or read: the file and the system's own reason.
inline constexpr MessageEntry kFileSystemFailed{
    N_("the file {1} could not be read or written: {2}")};
// Any other failure the program did not foresee.
inline constexpr MessageEntry kUnexpectedFailure{N_("an unexpected failure: {1}")};

// The database server took longer than the connect timeout to answer.
inline constexpr MessageEntry kServerDidNotAnswer{
    N_("the database server {1} did not answer within {2} seconds")};

} // namespace messages

} // namespace zr
