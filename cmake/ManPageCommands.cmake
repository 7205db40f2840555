# Writes a help2man include file that adds each subcommand's own --help to the manual page, so
# that the page says what the program says. Run with -P: PROGRAM, OUTPUT, COMMANDS (a list of
# subcommand paths, words separated by "+"), SEE_ALSO.
set(text "[COMMANDS]\n")
get_filename_component(name "${PROGRAM}" NAME)
foreach(command IN LISTS COMMANDS)
    string(REPLACE "+" ";" words "${command}")
    string(REPLACE "+" " " title "${command}")
    execute_process(COMMAND "${PROGRAM}" ${words} --help
                    OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${title} --help failed: ${status}")
    endif()
    # The usage lines name the program as its user calls it, not by the build's path.
    string(REPLACE "${PROGRAM}" "${name}" help "${help}")
    # roff: a backslash is written \e, and a line starting with a dot or quote is no request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND text ".SS \"${title}\"\n.nf\n${help}.fi\n")
endforeach()
if(SEE_ALSO)
    string(APPEND text "[SEE ALSO]\n${SEE_ALSO}\n")
endif()
file(WRITE "${OUTPUT}" "${text}")
