#pragma once

#include <cstdint>
#include <string>

namespace zr {

// The marks this process keeps on the shared data sets it takes (RunMark), so that a hold a
// run of this installation could not give back is known for what it is. The share's
// information file says only that an operator took the data set; when the run that took it is
// killed before it records the receive in the data list, nothing would ever send it back and
// every later run would be refused by its own installation's mark. Each take is marked for the
// process's life in this user's state folder with the share, the local working folder it went
// to and the share's information file as the take left it; the mark goes once the data set is
// given back or the take given up.
//
// All calls run under the share's lock (ShareLock).
namespace ShareHold {

// A take of share into local by operator opCode begins: nothing is written to the share yet.
void Begin(const std::string& share, const std::string& local, std::int32_t opCode);
// The take is complete: infoFile is the share's information file as it now stands.
void Taken(const std::string& share, const std::string& local, const std::string& infoFile);
// The data set went back, or the take was given up.
void End(const std::string& share, const std::string& local);

// Whether share, found taken by operator holder, is held by this installation into local: by
// this process, or by a run of this user's that ended before it gave it back and after which
// nobody wrote the share's information file (a run that ended between its last write there and
// its mark of it: when that write names the run's operator). Such a run's mark becomes this
// process's.
bool IsOurs(const std::string& share, const std::string& local, const std::string& infoFile,
            std::int32_t holder);

} // namespace ShareHold

} // namespace zr
