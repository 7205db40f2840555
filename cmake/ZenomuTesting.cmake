# zr_add_gtest(<name> SOURCES <files...> LIBS <targets...> [SERIAL <cases...>])
# One GoogleTest executable whose cases CTest lists one by one. SERIAL names cases that nothing
# may run beside (they stop the shared loopback server).
# The Firebird server (user firebird) and the test's own ordinary user must reach the test
# databases, so this folder and its parents must be open to them.
set(ZR_TEST_TMP "${CMAKE_BINARY_DIR}/test-tmp" CACHE PATH "Scratch folder of the tests")
# Under the sanitizers a process costs far more to start and to end (the shadow memory, the
# leak check over the engine's libraries) than most cases take: there each program runs its
# cases in this many shards instead of one process per case.
set(ZR_SANITIZE_SHARDS 4)

if(ZR_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# add_subdirectory for a folder of tests. The tests' own code only drives the optimised code
# under test and needs no optimising itself: unoptimised it builds in three quarters of the time.
macro(zr_add_test_directory dir)
    get_directory_property(zr_options_before_tests COMPILE_OPTIONS)
    add_compile_options(-O0)
    add_subdirectory(${dir})
    set_directory_properties(PROPERTIES COMPILE_OPTIONS "${zr_options_before_tests}")
endmacro()

function(zr_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;SERIAL" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(environment "ZR_TEST_TMP=${ZR_TEST_TMP}")
    set(others "")
    if(ZR_SANITIZE)
        list(JOIN ARG_SERIAL ":" serial)
        if(serial)
            add_test(NAME ${name}.serial COMMAND ${name} --gtest_filter=${serial})
            set_tests_properties(${name}.serial PROPERTIES
                LABELS ${name} RUN_SERIAL TRUE ENVIRONMENT "${environment}")
            set(others --gtest_filter=-${serial})
        endif()
        math(EXPR last "${ZR_SANITIZE_SHARDS} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}.${shard} COMMAND ${name} ${others})
            set_tests_properties(${name}.${shard} PROPERTIES LABELS ${name} ENVIRONMENT
                "${environment};GTEST_TOTAL_SHARDS=${ZR_SANITIZE_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS ${name} ENVIRONMENT "${environment}")
        if(ARG_SERIAL)
            # The case names exist only after discovery: the property is set when CTest reads
            # its tests.
            set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_serial.cmake)
            file(WRITE ${script} "set_tests_properties(${ARG_SERIAL} PROPERTIES RUN_SERIAL TRUE)\n")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
        endif()
    endif()
endfunction()
