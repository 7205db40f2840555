#!/usr/bin/env bash
# Fresh Debian machine to a passing test run: packages, services, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# The client/server tests talk to a Firebird server on the loopback address.
bash scripts/firebird-server.sh start
trap 'bash scripts/firebird-server.sh stop' EXIT

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DZR_BUILD_TESTS=ON
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
