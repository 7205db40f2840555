#include "fb/Services.h"

#include "fb/Connection.h"
#include "fb/DatabaseName.h"
#include "fb/Master.h"
#include "fb/Text.h"
#include "fb/Xpb.h"

#include <ibase.h>
#include <optional>

namespace zr::fb {
namespace {

// Closes the service attachment on every path.
struct ServiceAttachment {
    Firebird::IService* service;
    ~ServiceAttachment() {
        if (service != nullptr) {
            try {
                Status status;
                service->detach(&status);
            } catch (const std::exception&) {
                service->release();
            }
        }
    }
};

// Reads the service's output one line per call until it says there is no more.
std::vector<std::string> ReadLines(Firebird::IService* service, Status& status) {
    std::vector<std::string> lines;
    const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[16384];
    for (;;) {
        service->query(&status, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        bool more = false;
        for (const unsigned char* p = buffer; p < buffer + sizeof buffer && *p != isc_info_end;) {
            const unsigned char tag = *p++;
            if (tag == isc_info_svc_line) {
                const auto length = static_cast<unsigned>(isc_portable_integer(p, 2));
                p += 2;
                if (length > 0) {
                    lines.push_back(DecodeServerText(
                        std::string_view(reinterpret_cast<const char*>(p), length)));
                    more = true;
                }
                p += length;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                       tag == isc_info_svc_timeout) {
                more = true;
            } else {
                break;
            }
        }
        if (!more) {
            return lines;
        }
    }
}

// The embedded engine releases the database of a local service in a thread of its own after
// the service has ended; a process that ends meanwhile crashes in the engine (Firebird's own
// fbsvcmgr does so too). An attachment of our own waits for that release, so one is made and
// dropped after every local service.
struct WaitForRelease {
    const std::string& databaseFile;
    const std::string& user;
    const std::string& password;
    ~WaitForRelease() {
        try {
            Connection connection;
            connection.Attach(databaseFile, user, password);
        } catch (const std::exception&) {
            // A file the service could not read either: nothing was left to release.
        }
    }
};

} // namespace

Services::Services(std::string server, std::string user, std::string password)
    : server_(std::move(server)), user_(std::move(user)), password_(std::move(password)) {}

std::vector<std::string> Services::ValidateFull(const std::string& databaseFile) const {
    return Run(databaseFile, false);
}

std::vector<std::string> Services::ValidateOnline(const std::string& databaseFile) const {
    return Run(databaseFile, true);
}

std::vector<std::string> Services::Run(const std::string& databaseFile, bool online) const {
    const bool local = server_.empty() || server_ == "127.0.0.1";
    const std::string managerName = local ? "service_mgr" : server_ + ":service_mgr";
    if (local) {
        RefuseUnlessRegularFile(databaseFile);
    }
    Status status;
    Xpb attachSpb(status, Firebird::IXpbBuilder::SPB_ATTACH);
    attachSpb.String(isc_spb_user_name, user_)
        .String(isc_spb_password, password_)
        .Tag(isc_spb_utf8_filename)
        .String(isc_spb_config, ProvidersConfig(managerName));

    std::optional<WaitForRelease> waitForRelease;
    if (local) {
        waitForRelease.emplace(WaitForRelease{databaseFile, user_, password_});
    }
    Firebird::IProvider* provider = Master()->getDispatcher();
    ServiceAttachment attachment{nullptr};
    try {
        attachment.service = provider->attachServiceManager(&status, managerName.c_str(),
                                                            attachSpb.Length(), attachSpb.Buffer());
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();

    Xpb startSpb(status, Firebird::IXpbBuilder::SPB_START);
    if (online) {
        startSpb.Tag(isc_action_svc_validate).String(isc_spb_dbname, databaseFile);
    } else {
        startSpb.Tag(isc_action_svc_repair)
            .String(isc_spb_dbname, databaseFile)
            .Int(isc_spb_options,
                 isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);
    }
    attachment.service->start(&status, startSpb.Length(), startSpb.Buffer());
    std::vector<std::string> lines = ReadLines(attachment.service, status);
    return lines;
}

} // namespace zr::fb
