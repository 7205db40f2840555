# The package is built as the distribution builds its own: with dpkg-buildflags' hardening
# (stack protector, _FORTIFY_SOURCE, format checks, full RELRO and bind-now; PIE is the
# compiler's default) and reproducibly: the source and build folders are mapped out of the
# debug information, __FILE__ and the Build ID, so that two builds in different folders give the
# same bytes. The optimisation and debug level are the build type's (line tables only, the
# package strips them anyway), not dpkg-buildflags' "-g -O2", which would come after and win.
if(NOT ZR_PACKAGE)
    return()
endif()
find_program(ZR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(zr_distribution_compile_flags)
foreach(kind CPPFLAGS CXXFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${ZR_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(APPEND zr_distribution_compile_flags ${flags})
endforeach()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${ZR_DPKG_BUILDFLAGS} --get LDFLAGS
    OUTPUT_VARIABLE zr_distribution_link_flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(zr_distribution_link_flags UNIX_COMMAND "${zr_distribution_link_flags}")
# Its own prefix map names the folder it was run in; the ones below name both of ours. The build
# folder lies inside the source folder or beside it: its map comes last, and the last match wins.
list(FILTER zr_distribution_compile_flags EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
list(FILTER zr_distribution_compile_flags EXCLUDE REGEX "^-(g|O)[0-9a-z]*$")
add_compile_options(${zr_distribution_compile_flags}
                    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/usr/src/zenomu-rendo
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=/usr/src/zenomu-rendo/build)
add_link_options(${zr_distribution_link_flags})
