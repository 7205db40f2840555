/*
 * Looks up a compiled-in SQL script by exact file name with a linear scan, and throws
 * std::out_of_range when none matches.
 */
#include "sample/SqlScripts.h"

#include <stdexcept>
#include <string>

namespace zr::sample {

std::string_view SqlScript(std::string_view name) {
    for (const auto& script : EmbeddedSqlScripts()) {
        if (script.name == name) {
            return script.text;
        }
    }
    throw std::out_of_range("no SQL script named " + std::string(name) + " is built in");
}

} // namespace zr::sample
