/*
 * Reads a file's bytes and decodes them from CP932 to UTF-8 so tests can compare them with UTF-8
 * literals.
 */
#include "StoreFixture.h"

#include "platform/Cp932.h"
#include "support/FileBytes.h"

namespace zr::test {

std::string ReadText(const std::filesystem::path& file) {
    return Cp932ToUtf8(ReadBytes(file));
}

} // namespace zr::test
