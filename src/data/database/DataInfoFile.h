#pragma once

#include "platform/Date.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zr {

// STATUS of a data information file.
inline constexpr std::uint8_t kDataStatusUnopenable = 0; // usage record: could not be opened
inline constexpr std::uint8_t kDataStatusClosed = 1;
inline constexpr std::uint8_t kDataStatusOpen = 2;
inline constexpr std::uint8_t kDataStatusLocked = 3; // usage record: locked by an operator
inline constexpr std::uint8_t kDataStatusTransfer = 7;
inline constexpr std::uint8_t kDataStatusDamaged = 10;
// SHARE_STATUS.
inline constexpr std::uint8_t kShareStatusNotTaken = 1;
inline constexpr std::uint8_t kShareStatusTaken = 2;

// The usage record: one data information file in memory, in the file's order.
struct TDataInfomationRec {
    // DATASTS
    std::uint8_t STATUS = kDataStatusClosed;
    std::int32_t OPCODE = 0;
    std::string OPERATOR;
    std::uint8_t SHARE_STATUS = kShareStatusNotTaken;
    std::int32_t SHARE_OPCODE = 0;
    std::string SHARE_OPERATOR;
    std::int32_t UPDATE_LOCK = 0;
    // DATAINFO
    std::string DATALISTNAME;
    std::string CODE;
    std::int32_t DATAKBN = 0;
    std::int32_t CODEKBN = 0;
    std::string SHOUGOU;
    std::string KANA;
    std::int32_t NENDO = 0;
    Date KISHU;
    Date KIMATU;
    std::int32_t TANTO = 0;
    std::int32_t SITEN = 0;
    std::int32_t SITENCNT = 0;
    std::int32_t BUMON = 0;
    std::int32_t BUMONCNT = 0;
    std::int64_t SIWAKE = 0;
    std::int64_t TOTALSIWAKE = 0;
    std::string VERSION1; // "%d.%d.%d"
    std::string VERSION2;
    std::int32_t GASSANKBN = 0;
    std::int32_t USEMYNUMBER = 0;
    // VERSION1 split at "." when read.
    std::int32_t VerMajor = 0;
    std::int32_t VerMinor1 = 0;
    std::int32_t VerMinor2 = 0;
};

enum class DataInfoSections { Both, Status, Info };

// The information file of the data set in folder: the database file name with ".ini".
std::filesystem::path DataInfoFilePath(const std::filesystem::path& folder,
                                       const std::string& dataFileName);

// Reads a file with the defaults of a missing key (STATUS and SHARE_STATUS 1). A missing file
// reads as all defaults; an unreadable one throws.
TDataInfomationRec ReadDataInfoFile(const std::filesystem::path& file);
// A name of the data set or of its operator the information file cannot hold (a line break):
// the text says which name, of which data set, and what to change.
class EDataInfoNameRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Erases and rewrites the sections asked for and flushes the file. Throws EDataInfoNameRefused
// for a name with a line break (nothing written), else on a write failure.
void WriteDataInfoFile(const std::filesystem::path& file, const TDataInfomationRec& record,
                       DataInfoSections sections = DataInfoSections::Both);
// STATUS := status; the operator keys are set for any status but 1 and deleted for 1.
void WriteDataStatus(const std::filesystem::path& file, std::uint8_t status, std::int32_t opCode,
                     const std::string& opName);
// SHARE_STATUS := status, with SHARE_OPCODE and SHARE_OPERATOR as for WriteDataStatus.
void WriteShareStatus(const std::filesystem::path& file, std::uint8_t status, std::int32_t opCode,
                      const std::string& opName);

} // namespace zr
