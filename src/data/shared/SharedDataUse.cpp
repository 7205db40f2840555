/*
 * Receives a shared data set into its local working folder before it is opened and sends it back
 * afterwards, in stand-alone work only. Both directions convert DataPath to a share path and check
 * NETDRIVE and KYOYULOCK to decide whether there is anything to do. They then look up the list
 * entry for the folder and pass it to a TShareData while a Progress guard keeps the progress
 * window open. Results come back as kShareDone, kShareFailed or kShareRefused, and messages go
 * through the UI port.
 */
#include "data/shared/SharedDataUse.h"

#include "data/database/TDM.h"
#include "platform/StopRequest.h"
#include "platform/UiPort.h"

#include <exception>
#include <filesystem>

namespace zr {
namespace {

constexpr const char* kReceiveConvertFailed =
    "共有データパスの変換に失敗しました。データ選択画面を開きます。";
constexpr const char* kNotReceived =
    "このデータは共有取得が行われていません。データ選択画面を開きます。";
constexpr const char* kReceivingCaption = "共有データ受信中";
constexpr const char* kReceiving = "共有データから受信中…";
constexpr const char* kSharePathLabel = "共有データパス: ";
constexpr const char* kSendConvertFailed =
    "共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。";
constexpr const char* kSendingCaption = "共有データ送信中";
constexpr const char* kSending = "共有データへ送信中…";
constexpr const char* kDamagedNotSent =
    "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。";
constexpr const char* kRestoreAdvice =
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";

void Warn(const std::string& text) {
    Ui().ShowMessage(text, "", MessageIcon::Warning, MessageButtons::Ok);
}

void Inform(const std::string& text) {
    Ui().ShowMessage(text, "", MessageIcon::Information, MessageButtons::Ok);
}

// The progress window of one transfer, closed on every path.
class Progress {
public:
    // Close clears open_ before it closes the window, so an explicit Close ahead of a message box
    // and the later destructor never close the window twice.
    Progress(const char* caption, const char* text) { Ui().OpenProgress(caption, text); }
    ~Progress() {
        try {
            Close();
        } catch (...) {
            // A window left open is not worth ending the process for.
        }
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void Close() {
        if (open_) {
            open_ = false;
            Ui().CloseProgress();
        }
    }

private:
    bool open_ = true;
};

} // namespace

bool TSharedDataUse::ConvertPath(const std::string& folder, TSharePath& path) {
    return list_.ConvLocalPathToSharePath(folder, path);
}

int TSharedDataUse::PrepareForUse(std::string& savedDataPath) {
    if (dm_.Context().EnvKind != EnvKind::StandAlone) {
        return kShareDone;
    }
    const TSystemDef& sys = dm_.SysDef();
    TSharePath path;
    if (!ConvertPath(sys.DataPath, path)) {
        Warn(kReceiveConvertFailed);
        return kShareFailed;
    }
    // Only a network-drive data set whose KYOYULOCK is 0 goes on to be received; any other
    // combination counts as done.
    if (path.NETDRIVE != 1 || path.KYOYULOCK != 0) {
        return kShareDone;
    }
    if (sys.ShareAutoKeep == 0) {
        Warn(kNotReceived);
        return kShareFailed;
    }
    TDataSentakuRec entry;
    TShareData transfer(dm_, list_);
    // The result stays kShareFailed when FillEntryForFolder finds no entry for the folder.
    int result = kShareFailed;
    {
        Progress progress(kReceivingCaption, kReceiving);
        try {
            if (list_.FillEntryForFolder(sys.DataPath, entry)) {
                result = transfer.ListReceive(entry, true);
            }
        } catch (const std::exception& error) {
            // The window is closed before any warning is shown.
            progress.Close();
            // A stopped run says so itself.
            if (!StopRequested()) {
                Warn(error.what());
            }
            return kShareFailed;
        }
    }
    std::error_code error;
    // Success needs both a kShareDone result and the database file in DataPath. A receive reported
    // done without the file falls through to the failure handling below.
    if (result == kShareDone &&
        std::filesystem::is_regular_file(std::filesystem::path(sys.DataPath) / dm_.DataFileName(),
                                         error)) {
        return kShareDone;
    }
    if (result == kShareRefused) {
        return kShareRefused;
    }
    // The folder keeps its case: this file system tells upper from lower case.
    if (!entry.LocalPath.empty()) {
        savedDataPath = entry.LocalPath;
    }
    // An unreachable share gets an information message that names PASNAME, or the share folder
    // when PASNAME is empty. Any other failure shows UnshownFailure only when it is non-empty.
    if (!transfer.FailedUnreachable()) {
        if (!transfer.UnshownFailure().empty()) {
            Warn(transfer.UnshownFailure());
        }
        return kShareFailed;
    }
    // "\r" separates the lines of the message.
    Inform(std::string(kShareUnreachableMessage) + "\r" + kSharePathLabel +
           (entry.PASNAME.empty() ? path.ShareFolder : entry.PASNAME));
    return kShareFailed;
}

int TSharedDataUse::GiveBack() {
    const TSystemDef& sys = dm_.SysDef();
    if (dm_.Context().EnvKind != EnvKind::StandAlone || sys.DataPath.empty()) {
        return kShareDone;
    }
    // A data set marked DataBroken is refused with no message of its own.
    if (sys.DataBroken == 1) {
        return kShareFailed;
    }
    if (sys.ShareAutoKeep == 0) {
        return kShareDone;
    }
    TSharePath path;
    if (!ConvertPath(sys.DataPath, path)) {
        Warn(kSendConvertFailed);
        return kShareFailed;
    }
    // Sending needs KYOYULOCK to be exactly 1 on a network drive; anything else counts as nothing
    // to send.
    if (path.NETDRIVE != 1 || path.KYOYULOCK != 1) {
        return kShareDone;
    }
    Progress progress(kSendingCaption, kSending);
    try {
        TDataSentakuRec entry;
        if (!list_.FillEntryForFolder(sys.DataPath, entry)) {
            return kShareFailed;
        }
        // The call comes before "&& sound", so every child is still checked after a failure; all
        // of them must return 1.
        bool sound = dm_.CheckDataSet(sys.ServerName, entry.LocalPath, false, true) == 1;
        for (const TDataSentakuRec& child : entry.Children) {
            sound = dm_.CheckDataSet(sys.ServerName, child.LocalPath, false, true) == 1 && sound;
        }
        if (!sound) {
            progress.Close();
            Inform(std::string(kDamagedNotSent) + "\r" + kRestoreAdvice);
            return kShareFailed;
        }
        return TShareData(dm_, list_).ListSend(entry, true);
    } catch (const std::exception& error) {
        progress.Close();
        Warn(error.what());
    }
    // This line is reached only after a caught exception.
    return kShareFailed;
}

} // namespace zr
