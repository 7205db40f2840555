#pragma once

#include <string>

namespace zr {

struct AppContext;

// What a database error report needs of the database module whose operation failed (TDM): the
// session it names in its logs and, after a lost connection, the connections opened again. The
// reports sit below the module they report for, so they reach it through this.
class DbErrorSource {
public:
    // The installation, the operator and the open data set's version.
    virtual AppContext& Context() const = 0;
    // The database name of the data connection (empty while none has been opened).
    virtual std::string DataDatabaseName() const = 0;
    // Closes the system connection, and the data connection when one is open, and opens them
    // again; false when one could not be closed or opened (the failure has been reported).
    virtual bool ReopenConnections() = 0;

protected:
    ~DbErrorSource() = default;
};

} // namespace zr
