#pragma once

#include <string>

namespace zr {

class TDM;

enum class ValidationProtocol { Tcp = 0, Local = 3 };

// Full validation of a database file through the validation service (the data connection is
// closed meanwhile and opened again). True when the file is sound: no output and no error, or
// an error saying the service could not open the file at all (bad parameters, I/O error).
bool ValidateDataFile(TDM& dm, ValidationProtocol protocol, const std::string& server,
                      const std::string& databaseFile);

// The wizard's data verification routine (TDM::DataCheckHook): validates the data set in folder
// and, when it is damaged, says so (unless quiet), marks it damaged in the data list and in its
// information file and sets DataBroken. 1 sound, 0 damaged.
int HostDataCheck(TDM& dm, const std::string& server, const std::string& folder, bool quiet);

} // namespace zr
