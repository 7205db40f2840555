/*
 * Reads and writes the data set's settings rows through fb::Query, each public function putting
 * its statements in one fb::TransactionScope and committing it at the end, so a read that finds
 * nothing and the insert of its default go together. Typed values are converted by SettingFromText
 * and SettingToText. Pictures travel as files: a path is read into the row on store, and the row
 * is written to a new file in the work folder on load. Memos are kept as CP932 bytes with CRLF
 * line ends and come back as UTF-8. Writes pick UPDATE or INSERT by first counting the key's rows.
 */
#include "data/settings/AccReg.h"

#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/Cp932.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace zr {
namespace {

constexpr const char* kSelectAccReg =
    "SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ";
constexpr const char* kInsertAccReg =
    "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)";
constexpr const char* kCountAccReg = "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG\n"
                                     "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)";
constexpr const char* kUpdateAccReg = "UPDATE ACCREG SET ATEXT=:ATEXT\n"
                                      "WHERE AGROUP=:AGROUP AND ACODE=:ACODE";
constexpr const char* kInsertAccRegLines = "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT)\n"
                                           "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)";
constexpr const char* kDeleteAccReg = "DELETE FROM ACCREG\n"
                                      "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)";

constexpr const char* kSelectBlob = "SELECT FGROUP,FKEY,FTYPE,FVALUE FROM ACCREG_BLOB_BINARY\n"
                                    "WHERE FGROUP=:FGROUP AND FKEY=:FKEY";
constexpr const char* kCountBlob = "SELECT COUNT(FGROUP) AS RECCNT FROM ACCREG_BLOB_BINARY\n"
                                   "WHERE (FGROUP=:FGROUP) AND (FKEY=:FKEY)";
constexpr const char* kUpdateBlob = "UPDATE ACCREG_BLOB_BINARY SET FTYPE=:FTYPE,FVALUE=:FVALUE\n"
                                    "WHERE FGROUP=:FGROUP AND FKEY=:FKEY";
constexpr const char* kInsertBlob = "INSERT INTO ACCREG_BLOB_BINARY(FGROUP,FKEY,FTYPE,FVALUE)\n"
                                    "VALUES(:FGROUP,:FKEY,:FTYPE,:FVALUE)";

constexpr const char* kSelectReport =
    "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ";
constexpr const char* kInsertReport = "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
                                      "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)";

constexpr const char* kPictureFilePrefix = "accreg-";
constexpr const char* kLineBreak = "\r\n";

// The three picture words; a stored BMP or JPG row reads back under the generic picture word, see
// GetAccRegBlob.
bool IsPicture(const std::string& type) {
    return type == kBlobPicture || type == kBlobBmp || type == kBlobJpg;
}

// Rows with the given group and key, 0 when the count query returns no row; callers use it only to
// choose between UPDATE and INSERT.
std::int64_t CountRows(fb::Transaction& transaction, const char* sql, const char* groupName,
                       const std::string& group, const char* keyName, const std::string& key) {
    fb::Query count(transaction);
    count.Prepare(sql);
    count.SetString(groupName, group);
    count.SetString(keyName, key);
    count.Open();
    return count.Next() ? count.FieldByName("RECCNT").AsInt64() : 0;
}

// Text as the lines a memo keeps: split at CR, LF or CRLF, each line followed by CRLF.
std::string AsMemoLines(const std::string& text) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            result += text.substr(start) + kLineBreak;
            break;
        }
        result += text.substr(start, end - start) + kLineBreak;
        // CRLF is skipped as one break, a lone CR or LF as one each: "a\r\nb\nc" gives
        // "a\r\nb\r\nc\r\n" and "a\n\nb" gives "a\r\n\r\nb\r\n". A final break adds no empty line,
        // since the loop stops once start reaches the end, and an empty text stays empty.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return result;
}

std::string ReadFileBytes(const std::string& path) {
    // The whole file as raw bytes; a file that cannot be opened throws std::runtime_error, so
    // PutAccRegBlob stops before its statement runs.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NowCompact() {
    // Local time as 14 digits, year down to second, used to name picture files.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string WritePicture(const std::string& workDir, const std::string& bytes,
                         const char* extension) {
    const std::filesystem::path file =
        std::filesystem::path(workDir) / (kPictureFilePrefix + NowCompact() + extension);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    // Checking the stream after flush catches a failed open as well as a failed write, and the
    // throw names the file.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

} // namespace

SettingValue GetAccReg(fb::Transaction& transaction, const std::string& group,
                       const std::string& code, const std::string& type,
                       const std::string& defaultText) {
    // The select and the default insert share this scope, so a missing setting's default is
    // committed together with the read.
    fb::TransactionScope scope(transaction);
    fb::Query query(transaction);
    query.Prepare(kSelectAccReg);
    query.SetString("AGROUP", group);
    query.SetString("ACODE", code);
    query.Open();
    std::string text;
    if (query.Next()) {
        text = query.FieldByName("ATEXT").AsString();
        query.Close();
    } else {
        query.Close();
        fb::Query insert(transaction);
        insert.Prepare(kInsertAccReg);
        insert.SetString("AGROUP", group);
        insert.SetString("ACODE", code);
        insert.SetString("ATYPE", type);
        insert.SetString("ATEXT", defaultText);
        insert.Execute();
        text = defaultText;
    }
    scope.Commit();
    // An empty stored or default text is converted as " ": under the text word the result is " ",
    // numbers read 0, a date the null date and a bool false.
    return SettingFromText(type, text.empty() ? " " : text);
}

void PutAccReg(fb::Transaction& transaction, const std::string& group, const std::string& code,
               const std::string& type, const SettingValue& value) {
    fb::TransactionScope scope(transaction);
    // Counting first picks UPDATE, which leaves ATYPE as stored, or INSERT, which binds the given
    // type.
    const bool exists = CountRows(transaction, kCountAccReg, "AGROUP", group, "ACODE", code) > 0;
    fb::Query write(transaction);
    write.Prepare(exists ? kUpdateAccReg : kInsertAccRegLines);
    write.SetString("AGROUP", group);
    write.SetString("ACODE", code);
    if (!exists) {
        write.SetString("ATYPE", type);
    }
    if (const std::optional<std::string> text = SettingToText(type, value)) {
        write.SetString("ATEXT", *text);
    }
    write.Execute();
    scope.Commit();
}

void DeleteAccReg(fb::Transaction& transaction, const std::string& group, const std::string& code) {
    fb::TransactionScope scope(transaction);
    fb::Query erase(transaction);
    erase.Prepare(kDeleteAccReg);
    erase.SetString("AGROUP", group);
    erase.SetString("ACODE", code);
    erase.Execute();
    scope.Commit();
}

std::string GetAccRegBlob(fb::Transaction& transaction, const std::string& workDir,
                          const std::string& group, const std::string& key, std::string& type,
                          const std::string& value) {
    fb::TransactionScope scope(transaction);
    fb::Query query(transaction);
    query.Prepare(kSelectBlob);
    query.SetString("FGROUP", group);
    query.SetString("FKEY", key);
    query.Open();
    // result stays value when no row exists or the stored type is neither a picture nor a memo;
    // only when no row exists does type keep what the caller passed.
    std::string result = value;
    if (query.Next()) {
        const std::string stored = query.FieldByName("FTYPE").AsString();
        type = stored;
        if (IsPicture(stored)) {
            type = kBlobPicture;
            // JPG rows become a .jpg file, BMP and generic picture rows a .bmp file; the returned
            // text is the new file's path.
            result = WritePicture(workDir, query.FieldByName("FVALUE").AsBytes(),
                                  stored == kBlobJpg ? ".jpg" : ".bmp");
        } else if (stored == kBlobMemo) {
            // Memo bytes are CP932; after conversion to UTF-8 they are normalized to CRLF lines,
            // so a memo stored without a final break gains one.
            result = AsMemoLines(Cp932ToUtf8(query.FieldByName("FVALUE").AsBytes()));
        }
    }
    query.Close();
    scope.Commit();
    return result;
}

void PutAccRegBlob(fb::Transaction& transaction, const std::string& group, const std::string& key,
                   const std::string& type, const std::string& value) {
    fb::TransactionScope scope(transaction);
    const bool exists = CountRows(transaction, kCountBlob, "FGROUP", group, "FKEY", key) > 0;
    fb::Query write(transaction);
    write.Prepare(exists ? kUpdateBlob : kInsertBlob);
    write.SetString("FGROUP", group);
    write.SetString("FKEY", key);
    write.SetString("FTYPE", type);
    // For a picture, value is a file path and the file's bytes are stored; for a memo, the text is
    // normalized to CRLF lines and stored as CP932.
    if (IsPicture(type)) {
        write.SetBytes("FVALUE", ReadFileBytes(value));
    } else if (type == kBlobMemo) {
        write.SetBytes("FVALUE", Utf8ToCp932(AsMemoLines(value)));
    }
    write.Execute();
    scope.Commit();
}

std::string GetReportText(fb::Transaction& transaction, const std::string& group,
                          const std::string& code, const std::string& type,
                          const std::string& defaultText) {
    // Returns a stored non-empty MDTEXT1, else defaultText, else " ". The insert stores
    // defaultText as given, even when empty, so the next read returns the same fallback.
    const std::string fallback = defaultText.empty() ? " " : defaultText;
    fb::TransactionScope scope(transaction);
    fb::Query query(transaction);
    query.Prepare(kSelectReport);
    query.SetString("MDGROUP", group);
    query.SetString("MDCODE", code);
    query.Open();
    std::string result = fallback;
    if (query.Next()) {
        const std::string stored = query.FieldByName("MDTEXT1").AsString();
        if (!stored.empty()) {
            result = stored;
        }
        query.Close();
    } else {
        query.Close();
        fb::Query insert(transaction);
        insert.Prepare(kInsertReport);
        insert.SetString("MDGROUP", group);
        insert.SetString("MDCODE", code);
        insert.SetString("MDTYPE", type);
        insert.SetString("MDTEXT1", defaultText);
        insert.Execute();
    }
    scope.Commit();
    return result;
}

} // namespace zr
