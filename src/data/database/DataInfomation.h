#pragma once

#include "data/database/DataInfoFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zr {

class TDM;

// The data information files of the installation as the database module sees them: written
// only in stand-alone work; in client/server work the usage state comes from the data list.
class TDataInfomation {
public:
    explicit TDataInfomation(TDM& dm) : dm_(dm) {}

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

// The lines of the data-state box: the folder and, when known, the operator holding the data
// set (operator code without the group part) and that operator's name.
std::vector<std::string> DataStateLines(const std::string& folder, std::int32_t opCode,
                                        const std::string& opName, std::int32_t groupId);

} // namespace zr
