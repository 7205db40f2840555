#pragma once

#include "review/IntermediateFile.h"

#include <string>
#include <string_view>

namespace zr::test {

// The bytes of a reviewed file of tests/golden.
std::string GoldenBytes(const std::string& name);

// The bytes with the one occurrence of from replaced by to; fails the test when from occurs
// more or less than once, so a case always changes the figure it names.
std::string ReplacedOnce(std::string bytes, std::string_view from, std::string_view to);

// A small file around the given DATA content (UTF-8 text, written in CP932 as the export does).
std::string FileWithData(std::string_view dataXml);

} // namespace zr::test
