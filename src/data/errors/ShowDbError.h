#pragma once

#include <string>

namespace zr {

class DbErrorSource;
namespace fb {
class Error;
}

// Shows a database error under title with its codes, its message and the explanation of its
// code, and keeps it with the program, data and connection details in FB_ERROR.TXT (replaced)
// and FB_ERROR.LOG (appended) in the installation folder. A statement cancelled because a stop
// was requested is kept only.
void ShowDbError(DbErrorSource& source, const fb::Error& error, const std::string& title);

} // namespace zr
