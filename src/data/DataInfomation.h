#pragma once

#include "data/DataInfoFile.h"

#include <cstdint>
#include <string>

namespace zr {

class TDM;

// Whether building a usage record counts the journal or keeps the counts the record holds.
enum class JournalCounts { Count, Keep };

// The data information files of the installation as the database module sees them: written
// only in stand-alone work; in client/server work the usage state comes from the data list.
class TDataInfomation {
public:
    explicit TDataInfomation(TDM& dm) : dm_(dm) {}

    // The usage record of the open data set (connected first when needed), STATUS left 1.
    // A database failure is reported and gives false.
    bool GetDataInfoRec(TDataInfomationRec& record, JournalCounts counts = JournalCounts::Count);
    // Writes the sections of record to the folder's file (stand-alone only).
    void WriteIniFile(const std::string& folder, const TDataInfomationRec& record,
                      DataInfoSections sections = DataInfoSections::Both);
    // STATUS / SHARE_STATUS of the folder's file with the operator of this session
    // (stand-alone only).
    void SetStatus(const std::string& folder, std::uint8_t status);
    void SetShareStatus(const std::string& folder, std::uint8_t status);
    // The usage record of the data set in folder; false when there is neither a database nor
    // an information file.
    bool ReadIniFile(const std::string& folder, TDataInfomationRec& record);

private:
    TDM& dm_;
};

// Records the use of the data set just opened (or about to be closed) in folder: its usage
// record with status and this session's operator, written to the information file in
// stand-alone work (in client/server work there is nothing to record).
void RegisterDataSetUse(TDM& dm, const std::string& folder, std::uint8_t status);

} // namespace zr
