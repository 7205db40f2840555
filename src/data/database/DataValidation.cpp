#include "data/database/DataValidation.h"

#include "data/database/DataInfomation.h"
#include "data/database/TDM.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include "platform/UiPort.h"

#include <filesystem>

namespace zr {
namespace {

constexpr const char* kLocalServer = "127.0.0.1";
// The embedded engine checks no password but lets only the owner or SYSDBA validate; the files of
// an installation are not owned by its database account.
constexpr const char* kEmbeddedUser = "SYSDBA";
constexpr const char* kDamaged =
    "データ検証の結果、このデータは破損している恐れがあります。\rデータのバックアップを行っている"
    "場合は、適正な方法で破損前の状態へ戻して下さい。\rご不明な点がございましたら、お問い合わせ先"
    "をご確認の上ご連絡下さい。";
constexpr const char* kMarkDataList = "UPDATE DATALIST SET DATA_STATUS=1\n"
                                      "WHERE REC=:REC";
constexpr const char* kMarkChild = "UPDATE CHILD_DATALIST SET DATA_STATUS=1\n"
                                   "WHERE REC=:REC AND ROWNO=:ROWNO";

bool RunValidation(const TSystemDef& sys, ValidationProtocol protocol, const std::string& server,
                   const std::string& databaseFile) {
    try {
        const bool local = protocol == ValidationProtocol::Local;
        const fb::Services services(local ? "" : server, local ? kEmbeddedUser : sys.DbUser,
                                    sys.DbPassword);
        for (const std::string& line : services.ValidateFull(databaseFile)) {
            if (line.find_first_not_of(" \t\r\n") != std::string::npos) {
                return false;
            }
        }
        return true;
    } catch (const fb::Error& error) {
        // The service could not get at the file at all: the failed connection says that already.
        return error.HasCode(fb::codes::kBadDpbContent) || error.HasCode(fb::codes::kIoError);
    }
}

void MarkDamaged(TDM& dm, const std::string& folder) {
    try {
        fb::TransactionScope scope(dm.IBTransactionDEF);
        const TDataListEntry entry = dm.FindDataListEntry(folder);
        if (entry.REC > 0) {
            fb::Query mark(dm.IBTransactionDEF);
            mark.Prepare(entry.ROWNO == 0 ? kMarkDataList : kMarkChild);
            mark.SetInt("REC", entry.REC);
            if (entry.ROWNO > 0) {
                mark.SetInt("ROWNO", entry.ROWNO);
            }
            mark.Execute();
        }
        scope.Commit();
    } catch (const std::exception&) {
        // The damage has been found and said; a data list that cannot take the mark changes
        // nothing about that.
    }
    try {
        TDataInfomation(dm).SetStatus(folder, kDataStatusDamaged);
    } catch (const std::exception&) {
    }
}

} // namespace

bool ValidateDataFile(TDM& dm, ValidationProtocol protocol, const std::string& server,
                      const std::string& databaseFile) {
    // The validation wants the file to itself.
    dm.StopJournalCount();
    const bool wasOpen = dm.IBDatabaseDAT.IsConnected();
    if (wasOpen) {
        dm.IBDatabaseDAT.Detach();
    }
    const bool sound = RunValidation(dm.SysDef(), protocol, server, databaseFile);
    if (wasOpen) {
        const TSystemDef& sys = dm.SysDef();
        dm.fnAccDatConnected(sys.ServerName, sys.DataPath, false);
    }
    return sound;
}

int HostDataCheck(TDM& dm, const std::string& server, const std::string& folder, bool quiet) {
    TSystemDef& sys = dm.SysDef();
    sys.DataBroken = 0;
    const std::string file = (std::filesystem::path(folder) / dm.DataFileName()).string();
    const bool remote = !server.empty() && server != kLocalServer;
    const bool sound = remote ? ValidateDataFile(dm, ValidationProtocol::Tcp, server, file)
                              : ValidateDataFile(dm, ValidationProtocol::Local, "", file);
    if (sound) {
        return 1;
    }
    sys.DataBroken = 1;
    if (!quiet) {
        Ui().ShowMessage(kDamaged, "", MessageIcon::Warning, MessageButtons::Ok);
    }
    MarkDamaged(dm, folder);
    return 0;
}

} // namespace zr
