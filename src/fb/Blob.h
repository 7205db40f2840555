/*
 * Reads a whole blob into bytes by its id, and writes bytes to a blob, returning its id.
 */
#pragma once

#include <firebird/Interface.h>
#include <string>
#include <string_view>

namespace zr::fb {

std::string ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                     ISC_QUAD id);
ISC_QUAD WriteBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   std::string_view bytes);

} // namespace zr::fb
