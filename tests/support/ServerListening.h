#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace zr::test {

// True when something accepts connections on the loopback Firebird port 127.0.0.1:3050
// (scripts/firebird-server.sh start).
bool ServerListening();

} // namespace zr::test

// First statement of a client/server test (or of its SetUp): without the loopback server the
// test is skipped, and fails under CI (CI=true), where the server must be running.
#define ZR_REQUIRE_SERVER()                                                                        \
    do {                                                                                           \
        if (!::zr::test::ServerListening()) {                                                      \
            const char* ci = std::getenv("CI");                                                    \
            if (ci != nullptr && std::string(ci) == "true") {                                      \
                FAIL() << "no Firebird server on 127.0.0.1:3050";                                  \
            }                                                                                      \
            GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050 (scripts/firebird-server.sh "    \
                            "start)";                                                              \
        }                                                                                          \
    } while (false)
