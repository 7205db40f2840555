#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

class TDM;

// One account or change reason of the data set and what the user mapped it to.
struct THojinZeiWariateItem {
    std::string Key;         // account: group code + sub-record ("31002"); reason: its REC
    std::string Name;        // account name without blanks and "　", or the reason text
    std::string WariateName; // assigned entry of the fixed list, "" when none
    int WariateIndex = -1;   // its position in the fixed list, -1 when none
    std::string OrderKey;    // account: group code + running number within the group
    std::string KGroup;      // account: group code
    std::int32_t SubRec = 0; // account: sub-record number
};

// The equity change statement's settings: whether it is made, and the mapping of the data
// set's net-assets accounts and change reasons onto the filing application's fixed lists.
class THojinZeiKabunusiSihonHendouKeisansyo {
public:
    static constexpr int kItemCount = 76;
    static constexpr int kReasonCount = 110;
    // "※※　割り当てしない　※※" in both lists.
    static constexpr int kItemDoNotAssign = 75;
    static constexpr int kReasonDoNotAssign = 109;
    // The work copy's section that holds the settings.
    static constexpr const char* kSettingsSection = "HJ_株主資本等変動計算書";

    static const std::array<const char*, kItemCount>& ItemNames();
    static const std::array<const char*, kReasonCount>& ReasonNames();
    // Position of name in the fixed list (first match), -1 when it is not there.
    static int ItemIndex(std::string_view name);
    static int ReasonIndex(std::string_view name);

    // Items that take any change reason and have no change records of their own.
    static bool IsFreeItem(int item);
    // Whether the filing application accepts the change reason on the equity item. Names not in
    // the fixed lists are never allowed.
    static bool IsAllowed(int item, int reason);
    static bool IsAllowed(std::string_view itemName, std::string_view reasonName);

    // Fill Kamoku / Jiyuu from the open data set (IBTransactionDAT, started when not active).
    // A failure is shown as an error box and gives false; what was read so far stays.
    bool LoadKamoku(TDM& dm);
    bool LoadJiyuu(TDM& dm);

    // SakuseiKubun and the assignments from / to the work copy (section
    // "HJ_株主資本等変動計算書"). Reading accepts only names of the fixed lists; writing leaves
    // keys of unassigned items as they are in the file. SaveSettings throws when the file cannot
    // be written.
    void LoadSettings(const std::filesystem::path& workCopy);
    void SaveSettings(const std::filesystem::path& workCopy) const;

    // Gives every unassigned item its automatic assignment: the fixed entry spelt like its name
    // (spaces ignored; reasons named as a net income or loss go to "当期純利益"), else
    // "※※　割り当てしない　※※".
    void AutoAssign();

    // The warning that keeps the equity page open while the statement is to be made: it names
    // the first account, else the first change reason, without an assignment. "" when every
    // item has one.
    std::string UnassignedWarning() const;

    int SakuseiKubun = 1; // 1 make the statement, 0 do not
    std::vector<THojinZeiWariateItem> Kamoku;
    std::vector<THojinZeiWariateItem> Jiyuu;
};

} // namespace zr
