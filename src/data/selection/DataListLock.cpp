#include "data/selection/DataListLock.h"

#include "data/database/TDM.h"
#include "data/selection/DataSentakuListCtl.h"
#include "fb/Error.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"

#include <mutex>
#include <set>
#include <tuple>

namespace zr {
namespace {

constexpr const char* kTake = "UPDATE %s SET DATALOCK=:OPCODE\n"
                              "WHERE REC=:REC AND GROUPID=:GROUPID AND DATALOCK=0";
constexpr const char* kFree = "UPDATE %s SET DATALOCK=0\n"
                              "WHERE REC=:REC AND GROUPID=:GROUPID AND DATALOCK=:OPCODE";
constexpr const char* kHolder = "SELECT DATALOCK FROM %s\n"
                                "WHERE REC=:REC AND GROUPID=:GROUPID";
// Locked by the holder's run for its life; a lock this statement gets is one nobody keeps.
constexpr const char* kHolderLogon = "SELECT APPVERSION FROM LOGONUSERLIST\n"
                                     "WHERE OPCODE=:OPCODE WITH LOCK";

// The holds of this process (every worker of a batch), by list table, data place and REC.
using HoldKey = std::tuple<std::string, std::int32_t, std::int32_t>;
std::mutex heldMutex;
std::set<HoldKey>& HeldHere() {
    static std::set<HoldKey> held;
    return held;
}

bool HeldByThisProcess(const HoldKey& key) {
    const std::lock_guard lock(heldMutex);
    return HeldHere().count(key) != 0;
}

bool IsLockConflict(const fb::Error& error) {
    return error.HasCode(fb::codes::kLockConflict) || error.HasCode(fb::codes::kDeadlock) ||
           error.HasCode(fb::codes::kUpdateConflict);
}

// Whether this run would look gone to the others: its registration opCode is there and no
// transaction keeps it locked, which the run's logon does for its life (TDM::HoldLogon). A run
// without a registration looks like an operator not logged on, whose holds nobody frees.
bool LooksGone(fb::Transaction& transaction, std::int32_t opCode) {
    try {
        fb::Query logon(transaction);
        logon.Prepare(kHolderLogon);
        logon.SetInt("OPCODE", opCode);
        logon.Open();
        const bool registered = logon.Next();
        logon.Close();
        return registered;
    } catch (const fb::Error& error) {
        if (!IsLockConflict(error)) {
            throw;
        }
        return false;
    }
}

} // namespace

TDataSentakuListCtl::ELogonNotHeld::ELogonNotHeld()
    : std::runtime_error(Tr("this run's logon is no longer held on the server (its connection "
                            "was lost): it takes no data set that another run could then take "
                            "as well")) {}

TDataSentakuListCtl::DataLockTake TDataSentakuListCtl::TakeDataLock(const TDataSentakuRec& entry,
                                                                    std::int32_t& holder) {
    const TSystemDef& sys = dm_.SysDef();
    const HoldKey key{tableName_, dataPlace_, entry.REC};
    const auto prepare = [&](fb::Query& q, const char* sql, std::int32_t opCode) {
        std::string text = sql;
        text.replace(text.find("%s"), 2, tableName_);
        q.Prepare(WithDataPlace(text));
        q.SetInt("REC", entry.REC);
        q.SetInt("GROUPID", sys.GroupId);
        if (opCode != 0) {
            q.SetInt("OPCODE", opCode);
        }
        BindDataPlace(q);
    };
    holder = 0;
    fb::Transaction transaction(dm_.IBDatabaseDEF);
    transaction.Start();
    if (LooksGone(transaction, sys.OpCode)) {
        throw ELogonNotHeld();
    }
    try {
        fb::Query take(transaction);
        prepare(take, kTake, sys.LoginCode);
        if (take.Execute() == 1) {
            transaction.Commit();
            const std::lock_guard lock(heldMutex);
            HeldHere().insert(key);
            return DataLockTake::Taken;
        }
        fb::Query current(transaction);
        prepare(current, kHolder, 0);
        current.Open();
        holder = current.Next() ? current.FieldByName("DATALOCK").AsInt() : 0;
        current.Close();
        if (holder == 0) {
            return DataLockTake::InUse; // freed meanwhile, or no such row: the caller tries again
        }
        if (holder == sys.LoginCode) {
            if (HeldByThisProcess(key)) {
                return DataLockTake::InUse;
            }
        } else {
            // The holder's registration row stays locked by this transaction until the hold is
            // freed, so a new run of that operator cannot take it over in between.
            fb::Query logon(transaction);
            logon.Prepare(kHolderLogon);
            logon.SetInt("OPCODE", sys.GroupId * 10000 + holder);
            logon.Open();
            const bool ours =
                logon.Next() && logon.FieldByName("APPVERSION").AsInt() == TDM::kLogonAppVersion;
            logon.Close();
            if (!ours) {
                return DataLockTake::InUse;
            }
        }
        fb::Query free(transaction);
        prepare(free, kFree, holder);
        free.Execute();
        if (take.Execute() != 1) {
            return DataLockTake::InUse;
        }
        transaction.Commit();
        const std::lock_guard lock(heldMutex);
        HeldHere().insert(key);
        return DataLockTake::Taken;
    } catch (const fb::Error& error) {
        if (!IsLockConflict(error)) {
            throw;
        }
        // Its holder's run keeps its registration, or another run writes the row right now.
        return DataLockTake::InUse;
    }
}

void TDataSentakuListCtl::ReleaseDataLock(const TDataSentakuRec& entry) {
    const TSystemDef& sys = dm_.SysDef();
    {
        const std::lock_guard lock(heldMutex);
        if (HeldHere().erase(HoldKey{tableName_, dataPlace_, entry.REC}) == 0) {
            return;
        }
    }
    std::string text = kFree;
    text.replace(text.find("%s"), 2, tableName_);
    fb::Transaction transaction(dm_.IBDatabaseDEF);
    transaction.Start();
    fb::Query free(transaction);
    free.Prepare(WithDataPlace(text));
    free.SetInt("REC", entry.REC);
    free.SetInt("GROUPID", sys.GroupId);
    free.SetInt("OPCODE", sys.LoginCode);
    BindDataPlace(free);
    free.Execute();
    transaction.Commit();
}

} // namespace zr

namespace zr {

DataLockHold::~DataLockHold() {
    if (!held_) {
        return;
    }
    const ReleaseSection releasing;
    try {
        list_.ReleaseDataLock(entry_);
    } catch (const std::exception&) {
        // A lost connection: the run's registration lock went with it, so the next run that
        // wants the data set finds the hold stale and frees it.
    }
}

bool DataLockHold::Take() {
    held_ =
        held_ || list_.TakeDataLock(entry_, holder_) == TDataSentakuListCtl::DataLockTake::Taken;
    return held_;
}

} // namespace zr
