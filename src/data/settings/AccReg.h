#pragma once

#include "data/settings/SettingValue.h"

#include <string>

namespace zr {

namespace fb {
class Transaction;
}

// The open data set's own settings stores: typed values (ACCREG), pictures and memos
// (ACCREG_BLOB_BINARY) and report texts (MSD_HOUKOKU). Each runs in the data set's transaction
// it is given (the database module's IBTransactionDAT), starting it when it is not active and
// ending only what it started; database errors are rolled back and passed on unchanged.

// FTYPE words of ACCREG_BLOB_BINARY.
inline constexpr const char* kBlobPicture = "画像";
inline constexpr const char* kBlobBmp = "BMP";
inline constexpr const char* kBlobJpg = "JPG";
inline constexpr const char* kBlobMemo = "メモ";

// The setting converted by type (not by the stored type). A missing setting is stored with
// defaultText at once; an empty text reads as " ".
SettingValue GetAccReg(fb::Transaction& transaction, const std::string& group,
                       const std::string& code, const std::string& type,
                       const std::string& defaultText);
// Stores value in the text form of type; an existing row keeps its type word.
void PutAccReg(fb::Transaction& transaction, const std::string& group, const std::string& code,
               const std::string& type, const SettingValue& value);
void DeleteAccReg(fb::Transaction& transaction, const std::string& group, const std::string& code);

// The stored picture written to a new file in workDir (its path), or the stored memo's
// text; value unchanged when nothing (or another kind) is stored. type becomes "画像" for a
// picture, "メモ" for a memo, else the stored type.
std::string GetAccRegBlob(fb::Transaction& transaction, const std::string& workDir,
                          const std::string& group, const std::string& key, std::string& type,
                          const std::string& value);
// Stores the file at path value (pictures) or the text value as lines (memos); other types
// store no value. type is stored as given.
void PutAccRegBlob(fb::Transaction& transaction, const std::string& group, const std::string& key,
                   const std::string& type, const std::string& value);

// MDTEXT1 of a report text; a missing one is stored with defaultText. Empty reads as " ".
std::string GetReportText(fb::Transaction& transaction, const std::string& group,
                          const std::string& code, const std::string& type,
                          const std::string& defaultText);

} // namespace zr
