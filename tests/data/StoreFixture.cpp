#include "StoreFixture.h"

#include "platform/Cp932.h"

#include <fstream>
#include <iterator>

namespace zr::test {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Cp932ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
}

} // namespace zr::test
