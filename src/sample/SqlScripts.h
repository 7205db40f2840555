#pragma once

#include <string_view>
#include <vector>

namespace zr::sample {

// A script of src/sample/sql as compiled into the program: its file name ("system.sql") and its
// text, UTF-8 as kept in the repository.
struct EmbeddedSqlScript {
    std::string_view name;
    std::string_view text;
};

// Every script, in file-name order.
const std::vector<EmbeddedSqlScript>& EmbeddedSqlScripts();

// The text of the script with this file name; throws std::out_of_range for an unknown name.
std::string_view SqlScript(std::string_view name);

} // namespace zr::sample
