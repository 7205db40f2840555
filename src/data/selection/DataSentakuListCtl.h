#pragma once

#include "data/selection/DataSentakuRec.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr {

class TDM;
namespace fb {
class Query;
}

// Where a local folder's data set is kept: its share folder, whether it lies on the shared
// server (NETDRIVE 1) and whether this installation holds it (KYOYULOCK 1).
struct TSharePath {
    std::string ShareFolder;
    std::int32_t NETDRIVE = 0;
    std::int32_t KYOYULOCK = 0;
};

// The data list of the installation (DATALIST or DATALIST_EX, CHILD_DATALIST and the shared
// server's catalogue) as the selection dialog and the shared-data transfer read and write it.
// Every statement runs in the system transaction, started and committed only when it is not
// active already; database failures are reported where they happen and give false.
class TDataSentakuListCtl {
public:
    explicit TDataSentakuListCtl(TDM& dm) : dm_(dm) {}

    // The server data place (client/server work only); above 0 the list is DATALIST_EX.
    void SetDataPlace(std::int32_t place);
    std::int32_t DataPlace() const { return dataPlace_; }
    const std::string& TableName() const { return tableName_; }
    // While busy, conversions, list reads and writes do nothing and succeed.
    void SetBusy(bool busy) { busy_ = busy; }

    // The share folder of the data set the local folder holds: a folder registered in the list
    // is its own share folder; a local working folder (<SysDir>/0012, <SysDir>/0012/3) gives the
    // PASNAME of its row (and "/3" for a child). False for a blank folder or a database failure.
    bool ConvLocalPathToSharePath(const std::string& folder, TSharePath& path);
    // The folder this installation works in for entry.
    std::string LocalWorkFolder(const TDataSentakuRec& entry) const;
    // entry := the list row (with its children) of the data set in the local folder; false,
    // with entry cleared, when the list has no row for it.
    bool FillEntryForFolder(const std::string& folder, TDataSentakuRec& entry);

    // The row of entry.REC (of entry.ROWNO in CHILD_DATALIST when entry.GASSAN is 10). Without
    // reportErrors a database failure is passed on.
    bool GetDataListRecord(TDataSentakuRec& entry, bool reportErrors);
    // entry.Children := the CHILD_DATALIST rows of entry.REC, by PASNAME.
    bool GetDataListChildRecord(TDataSentakuRec& entry);

    // Writes entry to its row (children to CHILD_DATALIST); a shared entry also to the shared
    // server's catalogue, with the names when writeNames. An empty area loses its children. In
    // client/server work a row whose PASNAME is no longer entry's is left alone (true).
    bool UpdateDataListRecord(const TDataSentakuRec& entry, bool writeNames, bool reportErrors);
    bool UpdateDataListChildRecord(const TDataSentakuRec& entry);
    // The child entry, or every child of entry.REC when all, with their catalogue rows.
    bool DeleteDataListChildRecord(const TDataSentakuRec& entry, bool all);
    // The catalogue keeps one row per (group, drive letter, folder) and only folders that exist.
    bool UpdateServerDataListRecord(const TDataSentakuRec& entry, bool writeNames);
    bool UpdateServerDataListChildRecord(const TDataSentakuRec& entry);
    bool DeleteServerDataListChildRecord(const TDataSentakuRec& entry, bool all);

    // The data set of entry (a row of the list, never a child) held for this run, as the
    // installation's programs hold one in client/server work: its DATALOCK names the operator,
    // so that they (and ReadIniFile, STATUS 3) see it in use. Taken in one statement that
    // succeeds only on a free row, never read first and written after. A hold whose holder no
    // longer runs is freed and taken: one of this operator (a logon admits one run of an
    // operator at a time, and this run holds it) that this process does not hold, or one of
    // another operator whose logon this program registered and whose run no longer keeps its
    // registration row locked (TDM::LogonUserTest). Any other hold is in use: holder (the
    // operator code) says whose. Nothing is taken while this run's own registration is there
    // but not locked (its lock went with a lost connection): the others would take this run
    // for gone and free what it took; ELogonNotHeld says so. Database failures pass on.
    enum class DataLockTake { Taken, InUse };
    DataLockTake TakeDataLock(const TDataSentakuRec& entry, std::int32_t& holder);
    // Frees the hold this run took; a hold that is no longer this run's is left alone.
    // Database failures pass on.
    void ReleaseDataLock(const TDataSentakuRec& entry);

    class ELogonNotHeld : public std::runtime_error {
    public:
        ELogonNotHeld();
    };

    // Loads the list for the selection dialog: every row of the group, by REC.
    bool Execute();
    const std::vector<TDataSentakuRec>& Items() const { return items_; }

private:
    void ReadRow(const fb::Query& query, TDataSentakuRec& entry) const;
    void BindDataPlace(fb::Query& query) const;
    std::string WithDataPlace(std::string sql) const;

    TDM& dm_;
    bool busy_ = false;
    std::int32_t dataPlace_ = 0;
    std::string tableName_ = "DATALIST";
    std::vector<TDataSentakuRec> items_;
};

// "%s ～ %s" of the two dates as yyyy/mm/dd; empty when the first is not set.
std::string DataListPeriodText(const Date& from, const Date& to);

} // namespace zr
