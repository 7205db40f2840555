# zr_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable whose cases CTest lists one by one.
# The Firebird server (user firebird) and the test's own ordinary user must reach the test
# databases, so this folder and its parents must be open to them.
set(ZR_TEST_TMP "${CMAKE_BINARY_DIR}/test-tmp" CACHE PATH "Scratch folder of the tests")

if(ZR_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

function(zr_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${name} ENVIRONMENT "ZR_TEST_TMP=${ZR_TEST_TMP}")
endfunction()
