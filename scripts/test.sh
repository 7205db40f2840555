#!/usr/bin/env bash
# Fresh Debian machine to a passing test run: packages, services, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The client/server tests talk to a Firebird server on the loopback address.
bash scripts/firebird-server.sh start
trap 'bash scripts/firebird-server.sh stop' EXIT

# The server (user firebird) and the tests' ordinary user must reach the test databases,
# wherever this clone lies: their scratch folder is one they can open, one per clone so that
# two clones never share (or clean away) each other's databases.
test_tmp=${ZR_TEST_TMP:-/tmp/zenomu-rendo-tests-$(pwd | md5sum | cut -c1-8)}
mkdir -p "$test_tmp"
chmod 0755 "$test_tmp"

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DZR_BUILD_TESTS=ON -DZR_TEST_TMP="$test_tmp"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
