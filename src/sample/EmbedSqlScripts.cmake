# cmake -DOUTPUT=<file.cpp> -DSCRIPTS=<a.sql;b.sql;...> -P EmbedSqlScripts.cmake
# Writes the scripts into one C++ source as raw string literals, so the programs carry them and
# need no files beside them.
set(body "")
foreach(script IN LISTS SCRIPTS)
    get_filename_component(name "${script}" NAME)
    file(READ "${script}" text)
    string(FIND "${text}" ")zrsql\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${script} contains the raw string delimiter )zrsql\"")
    endif()
    string(APPEND body "    {\"${name}\", R\"zrsql(${text})zrsql\"},\n")
endforeach()
set(content "// Generated from src/sample/sql by EmbedSqlScripts.cmake; do not edit.
#include \"sample/SqlScripts.h\"

namespace zr::sample {

const std::vector<EmbeddedSqlScript>& EmbeddedSqlScripts() {
    static const std::vector<EmbeddedSqlScript> scripts{
${body}    };
    return scripts;
}

} // namespace zr::sample
")
file(WRITE "${OUTPUT}" "${content}")
