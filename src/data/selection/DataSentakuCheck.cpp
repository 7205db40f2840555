/*
 * Decides whether a chosen row's data set may be opened, testing in a fixed order: the
 * shared-but-not-received case in stand-alone work, the folder's usage record, another operator
 * holding it, the database file's presence, and last the data verification. Each Refused path
 * shows its own message before returning; NoData returns without one.
 */
#include "data/selection/DataSentakuCheck.h"

#include "data/database/DataInfomation.h"
#include "data/database/TDM.h"
#include "platform/UiPort.h"

#include <filesystem>

namespace zr {
namespace {

constexpr const char* kShareNotReceived =
    "このデータは共有サーバーに保管されています。\r共有取得を実行してから選択して下さい。";
constexpr const char* kInUseByOther = "このデータは他のオペレータが使用しています。";

} // namespace

TChoiceCheck CheckDataSentakuChoice(TDM& dm, TDataSentakuRec& row) {
    const TSystemDef& sys = dm.SysDef();
    const bool standAlone = dm.Context().EnvKind == EnvKind::StandAlone;
    // Only stand-alone work with a network-drive row (NETDRIVE 1) whose share lock is 0 takes this
    // branch, and it returns before any folder is read.
    if (standAlone && row.NETDRIVE == 1 && row.KYOYULOCK == 0) {
        if (sys.ShareAutoKeep == 0) {
            Ui().ShowMessage(kShareNotReceived, "", MessageIcon::Warning, MessageButtons::Ok);
            return TChoiceCheck::Refused;
        }
        // Received from the share once chosen; its local folder may not exist yet.
        return TChoiceCheck::Usable;
    }
    const std::string& folder = row.LocalPath;
    TDataInfomationRec usage;
    if (!TDataInfomation(dm).ReadIniFile(folder, usage) && standAlone) {
        return TChoiceCheck::NoData;
    }
    // An open or locked record held under this operator's own code does not refuse the choice.
    const bool heldByOther =
        (usage.STATUS == kDataStatusOpen || usage.STATUS == kDataStatusLocked) &&
        usage.OPCODE != sys.OpCode;
    if (heldByOther) {
        Ui().ShowDataState(kInUseByOther,
                           DataStateLines(folder, usage.OPCODE, usage.OPERATOR, sys.GroupId));
        return TChoiceCheck::Refused;
    }
    const std::string dataFile = (std::filesystem::path(folder) / dm.DataFileName()).string();
    if (!dm.FileExists(dataFile)) {
        return TChoiceCheck::NoData;
    }
    // A data set marked damaged is verified whatever the setting says, so the user is told why.
    const bool force = usage.STATUS == kDataStatusDamaged;
    if (dm.CheckDataSet(sys.ServerName, folder, force, false) != 1) {
        row.DATA_STATUS = 1;
        return TChoiceCheck::Refused;
    }
    return TChoiceCheck::Usable;
}

} // namespace zr
