#include "data/shared/ShareData.h"

#include "data/database/DataInfomation.h"
#include "data/database/TDM.h"
#include "data/selection/DataSentakuListCtl.h"
#include "data/shared/DirOperation.h"
#include "data/shared/ShareHold.h"
#include "data/shared/ShareLock.h"
#include "platform/FileReplace.h"
#include "platform/StopRequest.h"
#include "platform/UiPort.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShareDamagedMessage =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\rデータのバックアップ"
    "を行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
constexpr const char* kShareInUseMessage = "共有データは現在使用されています。";
constexpr const char* kShareUnreachableRaised =
    "共有サーバーが起動していない、接続が切断されている \rまたは "
    "共有サーバー上のデータ領域が削除された可能性があります。\r処理を中止します。";
constexpr const char* kShareAreaGoneMessage =
    "共有サーバー上のデータ領域が削除された可能性があります。\r現在の領域設定情報でデータ領域を作成"
    "します。";
constexpr const char* kFolderNotCreated = "の作成に失敗しました。";
constexpr const char* kShareWaiting =
    "他のコンピュータが共有データを受信または送信しています。終わるまでお待ち下さい…";
constexpr const char* kReceiveLockFailed =
    "共有データをロックできないため、共有データの取得を中止します。";
constexpr const char* kSendLockFailed =
    "共有データをロックできないため、共有データの自動保管を中止します。\r"
    "共有データは、このコンピュータで使用中のままです。";
constexpr const char* kSharePathHeading = "【共有データパス】";
// Names of list rows that stand for an area without a data set yet.
constexpr const char* kEmptyAreaName = "空き領域";
constexpr const char* kNewAreaName = "新しい領域";

// Other installations poll the share's information file: these pauses let them see each step.
constexpr auto kAfterReceivePause = std::chrono::milliseconds(300);
constexpr auto kAfterShareDeletePause = std::chrono::milliseconds(500);

fs::path InfoFile(const TDM& dm, const std::string& folder) {
    return DataInfoFilePath(folder, dm.DataFileName());
}

bool IsDamaged(const TDataInfomationRec& record) {
    return record.STATUS == kDataStatusDamaged;
}

// The subfolders of folder in name order, as the file systems of the shared servers list them.
std::vector<fs::path> SubFolders(const std::string& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            folders.push_back(it->path());
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A child's folder below another parent folder: the child's share folder with the parent's
// share folder replaced by the parent's local one.
std::string Rebased(const std::string& childShare, const std::string& parentShare,
                    const std::string& parentLocal) {
    return (fs::path(parentLocal) / fs::path(childShare).lexically_relative(parentShare)).string();
}

// An information file as it stood before a transfer touched it, put back when the transfer
// fails: a file that was not there is removed again.
class SavedInfoFile {
public:
    explicit SavedInfoFile(fs::path file) : file_(std::move(file)) {
        std::error_code error;
        existed_ = fs::exists(file_, error);
        if (existed_) {
            std::ifstream in(file_, std::ios::binary);
            bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    void Restore() const {
        std::error_code error;
        if (existed_) {
            try {
                ReplaceFileContents(file_, bytes_, "restore the information file");
            } catch (const fs::filesystem_error&) {
                // The copy's own failure has been said; this one has nothing to add.
            }
        } else {
            fs::remove(file_, error);
        }
    }

private:
    fs::path file_;
    bool existed_ = false;
    std::string bytes_;
};

void Pause(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
}

void SayWaiting() {
    Ui().SetProgressText(kShareWaiting);
}

std::string LockFailure(const char* message, const ShareLock& lock) {
    return lock.Result() == ShareLock::State::Failed ? std::string(message) + "\r" + lock.Failure()
                                                     : std::string(message);
}

} // namespace

void TShareData::SetShareStatusQuietly(const std::string& folder, std::uint8_t status) {
    try {
        TDataInfomation(dm_).SetShareStatus(folder, status);
    } catch (const std::exception&) {
        // A share that cannot be written keeps its mark; nothing more can be done here.
    }
}

void TShareData::RefreshFromShare(TDataSentakuRec& entry, const TDataInfomationRec& share) {
    entry.ENTTEXT = !share.DATALISTNAME.empty() ? share.DATALISTNAME
                    : !entry.ENTTEXT.empty()    ? entry.ENTTEXT
                                                : kEmptyAreaName;
    entry.DisplayName = entry.ENTTEXT;
    entry.UPDATE_LOCK = share.UPDATE_LOCK;
    entry.GASSAN = static_cast<std::uint8_t>(share.GASSANKBN);
    entry.SHOUGOU = share.SHOUGOU;
    entry.DATACODE = share.CODE;
    entry.DATATYPE = share.DATAKBN;
    entry.CODETYPE = share.CODEKBN;
    entry.NENDO = share.NENDO;
    entry.KISHU = share.KISHU;
    entry.KIMATU = share.KIMATU;
    entry.PeriodText = DataListPeriodText(share.KISHU, share.KIMATU);
    entry.TANTOU = share.TANTO;
    entry.VER_MAJOR = share.VerMajor;
    entry.VER_MINOR1 = share.VerMinor1;
    entry.VER_MINOR2 = share.VerMinor2;
    entry.VER_TEXT = share.VERSION1;
}

bool TShareData::RebuildChildren(TDataSentakuRec& entry) {
    bool damaged = false;
    entry.Children.clear();
    const std::vector<fs::path> folders = SubFolders(entry.PASNAME);
    TDataInfomation info(dm_);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string folder = folders[i].string();
        if (!HasDataSetFile(folder, dm_.DataFileName())) {
            continue;
        }
        TDataInfomationRec record;
        info.ReadIniFile(folder, record);
        damaged = damaged || IsDamaged(record);
        TDataSentakuRec child;
        RefreshFromShare(child, record);
        child.REC = entry.REC;
        child.ROWNO = static_cast<std::int32_t>(i + 1);
        child.GROUPID = entry.GROUPID;
        child.NETDRIVE = entry.NETDRIVE;
        child.UPDATE_LOCK = entry.UPDATE_LOCK;
        child.GASSAN = kGassanChild;
        child.KYOYULOCK = 0;
        child.PASNAME = folder;
        child.LocalPath = list_.LocalWorkFolder(child);
        list_.UpdateDataListChildRecord(child);
        entry.Children.push_back(std::move(child));
    }
    return damaged;
}

int TShareData::ListReceive(TDataSentakuRec& entry, bool quiet) {
    failedUnreachable_ = true;
    unshownFailure_.clear();
    if (entry.PASNAME.empty() || entry.LocalPath.empty()) {
        return kShareFailed;
    }
    const std::string share = entry.PASNAME;
    const std::int32_t groupId = dm_.SysDef().GroupId;
    // The share is judged and taken under its lock, so that no other installation takes it
    // between the two.
    const ShareLock lock(share, SayWaiting);
    if (lock.Result() == ShareLock::State::Busy) {
        const TDataInfomationRec holder = ReadDataInfoFile(InfoFile(dm_, share));
        Ui().ShowDataState(kShareInUseMessage, DataStateLines(share, holder.SHARE_OPCODE,
                                                              holder.SHARE_OPERATOR, groupId));
        return kShareRefused;
    }
    if (lock.Result() == ShareLock::State::Failed) {
        return Failed(LockFailure(kReceiveLockFailed, lock), quiet);
    }
    // Once the share may be taken, the receive runs to its end, the data list included, even
    // when a stop is requested meanwhile: cut short, it would leave the share taken with
    // nobody to send it back. The stopped run then gives it back as any run ends.
    const ReleaseSection completing;

    TDataInfomationRec shareRecord;
    const bool readable = TDataInfomation(dm_).ReadIniFile(share, shareRecord) ||
                          entry.ENTTEXT == kEmptyAreaName || entry.ENTTEXT == kNewAreaName;
    if (!readable) {
        if (!quiet) {
            Ui().ShowDataState(kShareUnreachableMessage, {kSharePathHeading, share});
        }
        return kShareFailed;
    }
    RefreshFromShare(entry, shareRecord);
    entry.KYOYULOCK = 0;
    list_.UpdateDataListRecord(entry, true, true);
    list_.DeleteDataListChildRecord(entry, true);
    entry.Children.clear();

    bool damaged = IsDamaged(shareRecord);
    if (!damaged && IsMergedParent(entry.GASSAN)) {
        damaged = RebuildChildren(entry);
    }
    if (damaged) {
        Ui().ShowDataState(kShareDamagedMessage, DataStateLines(share, shareRecord.OPCODE,
                                                                shareRecord.OPERATOR, groupId));
        return kShareRefused;
    }

    bool keptLocal = false;
    int result = Take(share, entry.LocalPath, quiet, keptLocal);
    if (result == kShareRefused) {
        const TDataInfomationRec holder = ReadDataInfoFile(InfoFile(dm_, share));
        Ui().ShowDataState(
            IsDamaged(holder) ? kShareDamagedMessage : kShareInUseMessage,
            DataStateLines(share, holder.SHARE_OPCODE, holder.SHARE_OPERATOR, groupId));
    }
    entry.KYOYULOCK = result == kShareDone ? 1 : 0;
    list_.UpdateDataListRecord(entry, true, true);
    if (result == kShareDone && IsMergedParent(entry.GASSAN)) {
        result = ReceiveChildren(entry, quiet, keptLocal);
        // A set held here before stays held: its copies here may hold changes.
        if (result != kShareDone && !keptLocal) {
            GiveUpReceived(share, entry.LocalPath);
        }
    } else if (result == kShareFailed) {
        GiveUpTake(share, entry.LocalPath);
    }
    return result;
}

void TShareData::GiveUpTake(const std::string& share, const std::string& local) {
    SetShareStatusQuietly(share, kShareStatusNotTaken);
    ShareHold::End(share, local);
}

void TShareData::GiveUpReceived(const std::string& share, const std::string& local) {
    GiveUpTake(share, local);
    // The copy here was marked taken as it came: no longer so, or it would be taken for one
    // with changes to send back.
    if (HasDataSetFile(local, dm_.DataFileName())) {
        SetShareStatusQuietly(local, kShareStatusNotTaken);
    }
}

int TShareData::ReceiveChildren(TDataSentakuRec& entry, bool quiet, bool parentKept) {
    const std::string& dataFile = dm_.DataFileName();
    // Children already held here may hold changes not yet sent: only a parent received anew
    // clears the old copies.
    if (!parentKept) {
        for (const fs::path& folder : SubFolders(entry.LocalPath)) {
            if (HasDataSetFile(folder.string(), dataFile)) {
                DirOperation(folder.string(), "", DirOp::Delete, false, false);
            }
        }
    }
    std::vector<TDataSentakuRec*> received;
    for (TDataSentakuRec& child : entry.Children) {
        if (!HasDataSetFile(child.PASNAME, dataFile)) {
            continue;
        }
        const std::string local = Rebased(child.PASNAME, entry.PASNAME, entry.LocalPath);
        const int copied = CopyFromShare(child.PASNAME, local, quiet);
        if (copied == kShareRefused) {
            const TDataInfomationRec holder = ReadDataInfoFile(InfoFile(dm_, child.PASNAME));
            Ui().ShowDataState(IsDamaged(holder) ? kShareDamagedMessage : kShareInUseMessage,
                               DataStateLines(child.PASNAME, holder.SHARE_OPCODE,
                                              holder.SHARE_OPERATOR, dm_.SysDef().GroupId));
        }
        if (copied != kShareDone) {
            if (!parentKept) {
                // Half a merged data set is no use here: give back what was taken.
                for (TDataSentakuRec* taken : received) {
                    GiveUpReceived(taken->PASNAME, taken->LocalPath);
                    taken->KYOYULOCK = 0;
                    list_.UpdateDataListChildRecord(*taken);
                }
                entry.KYOYULOCK = 0;
                list_.UpdateDataListRecord(entry, true, true);
            }
            return copied;
        }
        child.LocalPath = local;
        child.KYOYULOCK = entry.KYOYULOCK;
        list_.UpdateDataListChildRecord(child);
        received.push_back(&child);
    }
    return kShareDone;
}

int TShareData::ListSend(TDataSentakuRec& entry, bool quiet) {
    if (entry.PASNAME.empty() || entry.LocalPath.empty()) {
        return kShareFailed;
    }
    // Held for the whole send: another installation receives the share only once all of it is
    // back.
    const ShareLock lock(entry.PASNAME, SayWaiting);
    if (lock.Result() == ShareLock::State::Busy || lock.Result() == ShareLock::State::Failed) {
        Ui().ShowMessage(LockFailure(kSendLockFailed, lock), "", MessageIcon::Warning,
                         MessageButtons::Ok);
        return kShareFailed;
    }
    if (CopyToShare(entry.PASNAME, entry.LocalPath, quiet) != kShareDone) {
        return kShareFailed;
    }
    const std::string& dataFile = dm_.DataFileName();
    // The children go back before the share's old ones are removed, so that a failure loses
    // nothing there; the set stays held here until all of it is back.
    std::vector<fs::path> sent;
    for (TDataSentakuRec& child : entry.Children) {
        if (!HasDataSetFile(child.LocalPath, dataFile)) {
            continue;
        }
        if (CopyToShare(child.PASNAME, child.LocalPath, quiet) != kShareDone) {
            TDataInfomation info(dm_);
            SetShareStatusQuietly(entry.PASNAME, kShareStatusTaken);
            info.SetShareStatus(entry.LocalPath, kShareStatusTaken);
            ShareHold::Begin(entry.PASNAME, entry.LocalPath, dm_.SysDef().OpCode);
            ShareHold::Taken(entry.PASNAME, entry.LocalPath, InfoFile(dm_, entry.PASNAME));
            return kShareFailed;
        }
        sent.push_back(fs::path(child.PASNAME).lexically_normal());
    }
    entry.KYOYULOCK = 0;
    list_.UpdateDataListRecord(entry, true, true);
    for (const fs::path& folder : SubFolders(entry.PASNAME)) {
        if (HasDataSetFile(folder.string(), dataFile) &&
            std::find(sent.begin(), sent.end(), folder.lexically_normal()) == sent.end()) {
            DirOperation(folder.string(), "", DirOp::Delete, false, false);
            Pause(kAfterShareDeletePause);
        }
    }
    for (TDataSentakuRec& child : entry.Children) {
        child.KYOYULOCK = entry.KYOYULOCK;
        list_.UpdateDataListChildRecord(child);
    }
    return kShareDone;
}

int TShareData::CopyFromShare(const std::string& share, const std::string& local, bool quiet) {
    bool keptLocal = false;
    return Take(share, local, quiet, keptLocal);
}

int TShareData::Failed(const std::string& text, bool quiet) {
    failedUnreachable_ = false;
    if (quiet) {
        unshownFailure_ = text;
    } else {
        Ui().ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
    }
    return kShareFailed;
}

int TShareData::Take(const std::string& share, const std::string& local, bool quiet,
                     bool& keptLocal) {
    keptLocal = false;
    if (share.empty() || local.empty()) {
        return kShareFailed;
    }
    const ShareLock lock(share, SayWaiting);
    if (lock.Result() == ShareLock::State::Busy) {
        return kShareRefused;
    }
    if (lock.Result() == ShareLock::State::Failed) {
        return Failed(LockFailure(kReceiveLockFailed, lock), quiet);
    }
    std::error_code error;
    const bool localExisted = fs::is_directory(local, error);
    fs::create_directories(local, error);
    if (!fs::is_directory(local, error)) {
        return Failed("\"" + local + "\"" + kFolderNotCreated, quiet);
    }
    const auto giveUp = [&](int result) {
        if (!localExisted) {
            fs::remove(local, error); // only when still empty
        }
        return result;
    };
    try {
        const fs::path shareInfo = InfoFile(dm_, share);
        const TDataInfomationRec shareRecord = ReadDataInfoFile(shareInfo);
        const bool shareThere = fs::is_directory(share, error);
        if (IsDamaged(shareRecord)) {
            if (!quiet) {
                throw std::runtime_error(kShareDamagedMessage);
            }
            return giveUp(kShareRefused);
        }
        const std::string& dataFile = dm_.DataFileName();
        if (shareRecord.SHARE_STATUS == kShareStatusTaken) {
            if (!shareThere && !quiet) {
                throw std::runtime_error(kShareUnreachableRaised);
            }
            if (!shareThere ||
                !ShareHold::IsOurs(share, local, shareInfo.string(), shareRecord.SHARE_OPCODE)) {
                // Somebody else is changing it: nothing is copied, so that a local copy that
                // may be newer than the share's is never overwritten by it.
                return giveUp(kShareRefused);
            }
            // Taken by this installation already. Its copy here is the one to go on with: it
            // may hold changes the share has not seen.
            if (HasDataSetFile(local, dataFile) &&
                ReadDataInfoFile(InfoFile(dm_, local)).SHARE_STATUS == kShareStatusTaken) {
                keptLocal = true;
                return kShareDone;
            }
        }
        if (!shareThere) {
            if (!quiet) {
                throw std::runtime_error(kShareUnreachableRaised);
            }
            return giveUp(kShareFailed);
        }

        const SavedInfoFile shareBefore(shareInfo);
        ShareHold::Begin(share, local, dm_.SysDef().OpCode);
        TDataInfomation info(dm_);
        try {
            info.SetStatus(share, kDataStatusTransfer);
            if (!DirCopyDataSetFiles(share, local, dataFile)) {
                failedUnreachable_ = false; // the copy said why
                shareBefore.Restore();
                ShareHold::End(share, local);
                return giveUp(kShareFailed);
            }
            Pause(kAfterReceivePause);
            info.SetStatus(local, kDataStatusClosed);
            info.SetStatus(share, kDataStatusClosed);
            info.SetShareStatus(local, kShareStatusTaken);
            info.SetShareStatus(share, kShareStatusTaken);
        } catch (...) {
            shareBefore.Restore();
            ShareHold::End(share, local);
            throw;
        }
        ShareHold::Taken(share, local, shareInfo.string());
        return kShareDone;
    } catch (...) {
        giveUp(kShareFailed);
        throw;
    }
}

int TShareData::CopyToShare(const std::string& share, const std::string& local, bool quiet) {
    if (share.empty() || local.empty()) {
        return kShareFailed;
    }
    const ShareLock lock(share, SayWaiting);
    if (lock.Result() == ShareLock::State::Busy || lock.Result() == ShareLock::State::Failed) {
        Ui().ShowMessage(LockFailure(kSendLockFailed, lock), "", MessageIcon::Warning,
                         MessageButtons::Ok);
        return kShareFailed;
    }
    const fs::path shareInfo = InfoFile(dm_, share);
    std::error_code error;
    const bool shareExisted = fs::is_directory(share, error);
    const SavedInfoFile shareBefore(shareInfo);
    const SavedInfoFile localBefore(InfoFile(dm_, local));
    const TDataInfomationRec shareRecord = ReadDataInfoFile(shareInfo);

    TDataInfomation info(dm_);
    try {
        if (shareRecord.SHARE_STATUS != kShareStatusNotTaken) {
            info.SetShareStatus(share, kShareStatusNotTaken);
        }
    } catch (const std::exception&) {
        // The share's area is gone: said below, when its status cannot be written either.
    }
    info.SetShareStatus(local, kShareStatusNotTaken);
    try {
        info.SetStatus(share, kDataStatusTransfer);
    } catch (const std::exception&) {
        if (!quiet) {
            Ui().ShowMessage(kShareAreaGoneMessage, "", MessageIcon::Information,
                             MessageButtons::Ok);
        }
    }

    if (!DirCopyDataSetFiles(local, share, dm_.DataFileName())) {
        // Still held here: the share must not look free while the newer data is only local.
        localBefore.Restore();
        shareBefore.Restore();
        if (!shareExisted) {
            fs::remove(share, error); // only when still empty
        }
        return kShareFailed;
    }
    info.SetStatus(local, kDataStatusClosed);
    info.SetStatus(share, kDataStatusClosed);
    ShareHold::End(share, local);
    return kShareDone;
}

} // namespace zr
