#include "fb/Connection.h"

#include "fb/Cancel.h"
#include "fb/ConnectWait.h"
#include "fb/DatabaseName.h"
#include "fb/Master.h"
#include "fb/Status.h"
#include "fb/Transaction.h"
#include "fb/Xpb.h"
#include "platform/StopRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zr::fb {
namespace {

constexpr const char* kCharacterSet = "SJIS_0208";
constexpr auto kWaitStep = std::chrono::milliseconds(50);

// Attaches given up whose thread has not come back from the client library yet.
std::atomic<int> abandonedAttaches{0};

// An attach to a server made on a thread of its own, so that the thread that asked for it can
// stop waiting: the client library offers no way to cancel an attach under way. The attach
// ends by itself at the latest after the connect timeout; an attachment that comes back after
// the asker gave up is detached here.
struct PendingAttach {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool abandoned = false;
    Firebird::IAttachment* attachment = nullptr;
    std::exception_ptr error;
};

void AttachOnItsOwnThread(const std::shared_ptr<PendingAttach>& pending, std::string name,
                          std::vector<unsigned char> dpb) {
    Firebird::IAttachment* attachment = nullptr;
    std::exception_ptr error;
    try {
        Status status;
        Firebird::IProvider* provider = Master()->getDispatcher();
        try {
            attachment = provider->attachDatabase(&status, name.c_str(),
                                                  static_cast<unsigned>(dpb.size()), dpb.data());
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    } catch (...) {
        error = std::current_exception();
    }
    std::unique_lock lock(pending->mutex);
    if (pending->abandoned) {
        lock.unlock();
        if (attachment != nullptr) {
            Status status;
            try {
                attachment->detach(&status);
            } catch (const Error&) {
                attachment->release();
            }
        }
        --abandonedAttaches;
        return;
    }
    pending->attachment = attachment;
    pending->error = error;
    pending->done = true;
    pending->changed.notify_all();
}

// Waits for the attach of pending, doing what the thread's ConnectWait asks meanwhile. Throws
// codes::kCancelled when the wait is given up or a stop is requested, and says that the server
// did not answer when it took the whole connect timeout to refuse.
Firebird::IAttachment* AwaitAttach(const std::shared_ptr<PendingAttach>& pending,
                                   const std::string& databaseName) {
    const auto started = std::chrono::steady_clock::now();
    ConnectWait* wait = ConnectWait::Current();
    std::unique_lock lock(pending->mutex);
    while (!pending->done) {
        pending->changed.wait_for(lock, kWaitStep);
        if (pending->done) {
            break;
        }
        if (StopRequestMade() || (wait != nullptr && wait->GivenUp())) {
            pending->abandoned = true;
            ++abandonedAttaches;
            throw Error("The connection to " + databaseName + " was given up", {codes::kCancelled});
        }
        if (wait != nullptr) {
            lock.unlock();
            wait->WhileWaiting();
            lock.lock();
        }
    }
    if (!pending->error) {
        return pending->attachment;
    }
    try {
        std::rethrow_exception(pending->error);
    } catch (const Error& error) {
        // The client library says "rejected" both for a refusal and for a server that never
        // answered within the timeout; only the second takes the whole time.
        const auto waited = std::chrono::steady_clock::now() - started;
        if (error.HasCode(codes::kConnectRejected) &&
            waited >= std::chrono::seconds(ConnectTimeout())) {
            throw Error("The database server of " + databaseName + " did not answer within " +
                            std::to_string(ConnectTimeout()) + " seconds",
                        {codes::kNoAnswer, codes::kConnectRejected});
        }
        throw;
    }
}

} // namespace

bool AbandonedAttachUnderWay() {
    return abandonedAttaches > 0;
}

Connection::~Connection() {
    try {
        Detach();
    } catch (const std::exception&) {
        // Nothing more can be done about a database that went away.
    }
}

void Connection::Attach(const std::string& databaseName, const std::string& user,
                        const std::string& password) {
    Open(databaseName, user, password, nullptr);
}

void Connection::Create(const std::string& databaseName, const std::string& user,
                        const std::string& password, const CreateOptions& options) {
    Open(databaseName, user, password, &options);
}

void Connection::Open(const std::string& databaseName, const std::string& user,
                      const std::string& password, const CreateOptions* create) {
    if (IsConnected()) {
        throw Error("The connection is already open: " + databaseName_);
    }
    const bool network = IsNetworkName(databaseName);
    if (!network && !create) {
        RefuseUnlessRegularFile(databaseName);
    }
    Status status;
    Xpb dpb(status, Firebird::IXpbBuilder::DPB);
    dpb.String(isc_dpb_user_name, user)
        .String(isc_dpb_password, password)
        .String(isc_dpb_lc_ctype, kCharacterSet)
        .Tag(isc_dpb_utf8_filename)
        .String(isc_dpb_config, ProvidersConfig(databaseName));
    if (create) {
        dpb.Int(isc_dpb_sql_dialect, 3)
            .Int(isc_dpb_page_size, create->pageSize)
            .Int(isc_dpb_force_write, create->forcedWrites ? 1 : 0)
            .String(isc_dpb_set_db_charset, kCharacterSet);
    }
    if (network) {
        dpb.Int(isc_dpb_connect_timeout, ConnectTimeout());
    }
    if (network && !create) {
        auto pending = std::make_shared<PendingAttach>();
        std::thread(AttachOnItsOwnThread, pending, databaseName,
                    std::vector<unsigned char>(dpb.Buffer(), dpb.Buffer() + dpb.Length()))
            .detach();
        attachment_ = AwaitAttach(pending, databaseName);
        databaseName_ = databaseName;
        JoinCancelList(attachment_);
        return;
    }
    Firebird::IProvider* provider = Master()->getDispatcher();
    try {
        attachment_ = create ? provider->createDatabase(&status, databaseName.c_str(), dpb.Length(),
                                                        dpb.Buffer())
                             : provider->attachDatabase(&status, databaseName.c_str(), dpb.Length(),
                                                        dpb.Buffer());
    } catch (const Error& error) {
        provider->release();
        // The engine's own words ("already opened with engine instance") leave the user
        // guessing.
        if (error.HasCode(codes::kOpenedByAnotherEngine)) {
            throw Error("The database " + databaseName +
                            " is in use by another program: a database of this computer is "
                            "opened by one program at a time. Try again when it has ended.",
                        error.Codes(), error.SqlCode());
        }
        throw;
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
    databaseName_ = databaseName;
    JoinCancelList(attachment_);
}

void Connection::Share(const Connection& owner) {
    if (IsConnected()) {
        throw Error("The connection is already open: " + databaseName_);
    }
    if (!owner.IsConnected()) {
        throw Error("The connection to share is not open");
    }
    owner.attachment_->addRef();
    attachment_ = owner.attachment_;
    databaseName_ = owner.databaseName_;
    shared_ = true;
}

void Connection::Detach() {
    if (!IsConnected()) {
        return;
    }
    for (Transaction* transaction : transactions_) {
        transaction->RollbackQuietly();
    }
    Firebird::IAttachment* attachment = attachment_;
    attachment_ = nullptr;
    if (std::exchange(shared_, false)) {
        attachment->release();
        return;
    }
    LeaveCancelList(attachment);
    Status status;
    try {
        attachment->detach(&status); // releases the attachment on success
    } catch (const Error&) {
        attachment->release();
        throw;
    }
}

} // namespace zr::fb
