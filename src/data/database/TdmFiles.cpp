/*
 * Carries out file and directory operations, either on the local file system or, when the program
 * is not stand-alone, on the database server through stored procedures. Each public method checks
 * ServerMode first. In server mode it passes a mode word and paths to ServerFileProcedure, which
 * uses the system connection through SystemConnection, runs the procedure in a transaction on
 * IBTransactionDEF and turns the WBOOL column into a bool. Local work uses std::filesystem with
 * error codes, so a file system failure comes back as false rather than as an exception.
 */
#include "data/database/TDM.h"
#include "data/errors/DbErrorReport.h"
#include "fb/Error.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileOperation =
    "SELECT WBOOL FROM FILEOPERATION(:MODE,:FILEPATH1,:FILEPATH2)";
constexpr const char* kDirectoryTest = "SELECT WBOOL FROM DIRECTORYTEST(:MODE,:FILEPATH1)";
// FILEOPERATION's second path for the modes that name one file.
const std::string kNoPath;
constexpr const char* kLongToShort = "SELECT SHORTNAME FROM LONGTOSHORTFILENAME(:LONGNAME)";
constexpr const char* kFileOperationFailed = "サーバー上のファイル操作に失敗しました。";
constexpr const char* kLongToShortFailed =
    "サーバーからのファイル名の変換(LongToShort)に失敗しました。";

// The system connection a server call needs, closed again when it was closed before.
class SystemConnection {
public:
    // Records whether the system database was already connected, so the destructor closes only a
    // connection that the caller did not have before.
    explicit SystemConnection(TDM& dm) : dm_(dm), wasOpen_(dm.IBDatabaseDEF.IsConnected()) {}
    ~SystemConnection() {
        if (wasOpen_) {
            return;
        }
        // A destructor is noexcept by default, so an exception leaving it would end the program; a
        // failed close is dropped instead.
        try {
            dm_.CloseSystem();
        } catch (const std::exception&) {
            // Nothing more can be done about a database that went away.
        }
    }
    SystemConnection(const SystemConnection&) = delete;
    SystemConnection& operator=(const SystemConnection&) = delete;

private:
    TDM& dm_;
    bool wasOpen_;
};

bool ServerMode(const AppContext& context) {
    return context.EnvKind != EnvKind::StandAlone;
}

} // namespace

bool TDM::ServerFileProcedure(const char* sql, const char* mode, const std::string& path1,
                              const std::string* path2) {
    try {
        // Declared before the scope and the query so that it is destroyed last, after the
        // transaction has been committed or rolled back.
        SystemConnection connection(*this);
        fnAccDefConnected();
        fb::TransactionScope scope(IBTransactionDEF);
        fb::Query q(IBTransactionDEF);
        q.Prepare(sql);
        q.SetString("MODE", mode);
        q.SetString("FILEPATH1", path1);
        // A null path2 leaves FILEPATH2 unbound, since the DIRECTORYTEST statement has no such
        // parameter; FILEOPERATION callers pass kNoPath instead.
        if (path2 != nullptr) {
            q.SetString("FILEPATH2", *path2);
        }
        q.Open();
        // The result is true only when the procedure returns a row with a nonzero WBOOL; no row
        // counts as failure.
        const bool result = q.Next() && q.FieldByName("WBOOL").AsInt() != 0;
        q.Close();
        scope.Commit();
        return result;
    } catch (const fb::Error& error) {
        // The database error is reported here, and the caller then gets the same false that a
        // refused operation gives.
        ReportDbError(*this, error, "TDM.ServerFileOperation", kFileOperationFailed);
    }
    return false;
}

bool TDM::FileExists(const std::string& path) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kFileOperation, "FEXIST", path, &kNoPath);
    }
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool TDM::CopyFile(const std::string& from, const std::string& to) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kFileOperation, "FCOPY", from, &to);
    }
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool TDM::DeleteFile(const std::string& path) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kFileOperation, "FDEL", path, &kNoPath);
    }
    std::error_code ec;
    // Only regular files are removed, so a directory path gives false.
    return fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

bool TDM::MoveFile(const std::string& from, const std::string& to) {
    if (ServerMode(context_)) {
        // The delete runs only after a successful copy; if the copy works and the delete fails,
        // the file exists at both paths and the result is false.
        return ServerFileProcedure(kFileOperation, "FCOPY", from, &to) &&
               ServerFileProcedure(kFileOperation, "FDEL", from, &kNoPath);
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool TDM::DirectoryExists(const std::string& path) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kDirectoryTest, "DEXIST", path, nullptr);
    }
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool TDM::CreateDir(const std::string& path) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kDirectoryTest, "MKDIR", path, nullptr);
    }
    std::error_code ec;
    // The call is not recursive, so a missing parent fails; an existing directory also gives
    // false, because create_directory then creates nothing.
    return fs::create_directory(path, ec) && !ec;
}

bool TDM::RemoveDir(const std::string& path) {
    if (ServerMode(context_)) {
        return ServerFileProcedure(kDirectoryTest, "RMDIR", path, nullptr);
    }
    std::error_code ec;
    // fs::remove deletes only an empty directory, so a non-empty one gives false.
    return fs::is_directory(path, ec) && fs::remove(path, ec);
}

std::string TDM::ShortFileName(const std::string& path) {
    if (!ServerMode(context_)) {
        return path; // this file system has no separate short names
    }
    try {
        SystemConnection connection(*this);
        fnAccDefConnected();
        fb::TransactionScope scope(IBTransactionDEF);
        fb::Query q(IBTransactionDEF);
        q.Prepare(kLongToShort);
        q.SetString("LONGNAME", path);
        q.Open();
        // A missing row gives an empty name, as does a database error below.
        std::string name = q.Next() ? q.FieldByName("SHORTNAME").AsString() : std::string();
        q.Close();
        scope.Commit();
        return name;
    } catch (const fb::Error& error) {
        ReportDbError(*this, error, "TDM.ServerLongToShortFileName", kLongToShortFailed);
    }
    return {};
}

} // namespace zr
