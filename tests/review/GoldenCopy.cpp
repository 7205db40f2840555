/*
 * Builds test inputs as raw bytes: golden XML files read from the source tree, copies with one
 * substring replaced, and small CP932 reports wrapped around given DATA.
 */
#include "GoldenCopy.h"

#include "platform/Cp932.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zr::test {

std::string GoldenBytes(const std::string& name) {
    const std::string bytes =
        ReadBytes(std::filesystem::path(ZR_SOURCE_DIR) / "tests" / "golden" / (name + ".xml"));
    // An empty read records a failure, but the bytes are still returned, so the caller goes on.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

std::string ReplacedOnce(std::string bytes, std::string_view from, std::string_view to) {
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) {
        return bytes;
    }
    // Searching again from the next byte also catches a second occurrence that overlaps the first.
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " occurs twice";
    return bytes.replace(at, from.size(), to);
}

std::string FileWithData(std::string_view dataXml) {
    return Utf8ToCp932("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<REPORT><SYSTEM/><BASIC>"
                       "<KOMONSAKINAME>株式会社テスト</KOMONSAKINAME>"
                       "<JIGYOUNENDOFROM>20180401</JIGYOUNENDOFROM>"
                       "<JIGYOUNENDOTO>20190331</JIGYOUNENDOTO></BASIC><DATA>" +
                       std::string(dataXml) + "</DATA></REPORT>");
}

} // namespace zr::test
