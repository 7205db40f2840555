#include "fb/Connection.h"

#include "fb/Cancel.h"
#include "fb/DatabaseName.h"
#include "fb/Master.h"
#include "fb/Transaction.h"
#include "fb/Xpb.h"

#include <ibase.h>

namespace zr::fb {
namespace {

constexpr const char* kCharacterSet = "SJIS_0208";

} // namespace

Connection::~Connection() {
    try {
        Detach();
    } catch (const Error&) {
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

void Connection::Detach() {
    if (!IsConnected()) {
        return;
    }
    for (Transaction* transaction : transactions_) {
        transaction->RollbackQuietly();
    }
    Firebird::IAttachment* attachment = attachment_;
    attachment_ = nullptr;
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
