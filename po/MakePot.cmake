# Makes the catalogues' template from the sources with xgettext. Run with -P: XGETTEXT,
# SOURCE_DIR, OUTPUT; with MSGCMP and COMPARE also checks that the catalogue COMPARE translates
# every text of the template.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
list(SORT sources)
execute_process(
    COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=N_
            --add-comments=Translators: --sort-by-file --no-wrap --package-name=zenomu-rendo
            --output=${OUTPUT} ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "xgettext failed: ${status}")
endif()
if(COMPARE)
    execute_process(COMMAND ${MSGCMP} ${COMPARE} ${OUTPUT} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${COMPARE} lacks texts of the code (see above)")
    endif()
endif()
