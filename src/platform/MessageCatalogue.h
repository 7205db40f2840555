#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// The languages a message can be read in. The wizard always speaks Japanese; the command line
// prints the key text until it chooses its language by the locale.
enum class Language { English, Japanese };

// One message of the core: its key text (English, with numbered places {1}, {2} for what it
// is about), as a translation catalogue keys it, and its Japanese text. The Japanese text is a
// sentence of its own; the places are shown apart from it as the detail (see Message).
struct MessageEntry {
    std::string_view Key;
    std::string_view Japanese;
};

// A message with what it is about: a file's path, the system's own error text. Read in English
// the arguments fill the key's places; read in Japanese the sentence stands alone and the
// arguments, which are no Japanese text, are its detail, one per line.
class Message {
public:
    Message(const MessageEntry& entry, std::vector<std::string> arguments = {})
        : entry_(&entry), arguments_(std::move(arguments)) {}

    const MessageEntry& Entry() const { return *entry_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // The sentence in language, with the detail filled in (English) or left out (Japanese).
    std::string Sentence(Language language) const;
    // The detail: the arguments, one per line ("\r" between them); empty for English, where
    // the sentence holds them.
    std::string Detail(Language language) const;
    // Sentence and detail as one text, the detail on the lines below.
    std::string Text(Language language) const;

    bool operator==(const Message& other) const = default;

private:
    const MessageEntry* entry_;
    std::vector<std::string> arguments_;
};

// What a person is told of a failure nobody foresaw: a failure of the operating system (a
// full disk, a read-only file system) as such, with its own words and the file as the detail.
Message FailureMessage(const std::exception& error);

// The core's messages. Each text lives here once.
namespace messages {

inline constexpr MessageEntry kTargetNamesFolder{"the output file names a folder: {1}",
                                                 "中間ファイルにフォルダーが指定されています。"};
inline constexpr MessageEntry kTargetHasLineBreak{"the output file name contains a line break: {1}",
                                                  "中間ファイルの名前に改行が含まれています。"};
inline constexpr MessageEntry kTargetLinkLeadsNowhere{
    "the output file is a link that leads nowhere: {1}",
    "中間ファイルに指定されたリンクの先がありません。"};
inline constexpr MessageEntry kTargetNotRegular{
    "the output file is not a regular file (a device, FIFO or socket): {1}",
    "中間ファイルに通常のファイルではないもの（デバイスなど）が指定されています。"};
inline constexpr MessageEntry kTargetFolderMissing{
    "the output folder does not exist: {1}", "中間ファイルの保存先のフォルダーがありません。"};
inline constexpr MessageEntry kTargetInsideInstallation{
    "the output file lies inside the installation's folder {1}: {2}",
    "会計データやプログラムのフォルダーには中間ファイルを作成できません。"};
inline constexpr MessageEntry kTargetOthersFile{
    "the output file belongs to another user: {1}",
    "中間ファイルに指定されたファイルは他のユーザーのものです。"};
inline constexpr MessageEntry kTargetReadOnly{
    "the output file is read-only: {1}", "中間ファイルに指定されたファイルは読み取り専用です。"};
inline constexpr MessageEntry kTargetNotIntermediate{
    "the output file is not an intermediate file (it does not begin with an XML declaration): {1}",
    "中間ファイルに指定されたファイルは中間ファイルではないため、上書きできません。"};
inline constexpr MessageEntry kTargetNotReviewPage{
    "the output file is not a page written by show --html: {1}",
    "指定されたファイルは確認用のページではないため、上書きできません。"};

// A failure of the operating system (a full disk, a read-only file system) while a file was
// written or read: the system's own text is the detail.
inline constexpr MessageEntry kFileSystemFailed{
    "{1}", "ファイルの読み書きに失敗しました。ディスクの空きや書き込みの権限を確認して下さい。"};
// Any other failure the program did not foresee.
inline constexpr MessageEntry kUnexpectedFailure{"{1}", "予期しないエラーが発生しました。"};

// The database server took longer than the connect timeout to answer.
inline constexpr MessageEntry kServerDidNotAnswer{
    "the database server {1} did not answer within {2} seconds",
    "データサーバーから応答がありませんでした。"};

} // namespace messages

} // namespace zr
