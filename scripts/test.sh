#!/usr/bin/env bash
# Fresh Debian machine to a passing test run: packages, services, build, every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --tests

# The client/server tests talk to a Firebird server on the loopback address.
bash scripts/firebird-server.sh start
trap 'bash scripts/firebird-server.sh stop' EXIT

# The program as users get it: the optimised build of the two programs, made into the Debian
# package (cpack -G DEB); lintian finds no error in it, and its contents, unpacked, create the
# sample installation and export from it.
# Built twice, in two folders: the packages are the same bytes (a reproducible build).
SOURCE_DATE_EPOCH=$(bash scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
package_build=${PACKAGE_BUILD_DIR:-build-package}
debs=()
for folder in "$package_build" "$package_build-again"; do
    cmake -S . -B "$folder" -DZR_BUILD_TESTS=OFF -DZR_PACKAGE=ON
    cmake --build "$folder" -j"$(nproc)"
    rm -f "$folder"/zenomu-rendo_*.deb
    (cd "$folder" && cpack -G DEB)
    debs+=("$(echo "$folder"/zenomu-rendo_*.deb)")
done
deb=${debs[0]}
cmp "${debs[0]}" "${debs[1]}"
# No error, and none of the tags of a build without the distribution's hardening flags.
lintian --display-info --fail-on error "$deb" | tee "$package_build/lintian.txt"
if grep -E 'hardening|missing-depends|missing-dependency' "$package_build/lintian.txt"; then
    exit 1
fi
bash tests/package/installed_run.sh "$deb"

# The whole suite, once, in a build with address and undefined-behaviour checks: any report
# fails the test that caused it. It asserts all a plain build's run would, and catches memory
# and undefined-behaviour faults besides, in half the time of running both.
# The server (user firebird) and the tests' ordinary user must reach the test databases,
# wherever this clone lies: their scratch folder is one they can open, one per clone so that
# two clones never share (or clean away) each other's databases, and apart from the folder a
# plain build's tests use in the same clone.
test_tmp=${ZR_TEST_TMP:-/tmp/zenomu-rendo-tests-$(pwd | md5sum | cut -c1-8)}
sanitize_tmp="$test_tmp-sanitize"
mkdir -p "$sanitize_tmp"
chmod 0755 "$sanitize_tmp"
sanitize_build=${SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$sanitize_build" -DZR_BUILD_TESTS=ON -DZR_SANITIZE=ON -DZR_TEST_TMP="$sanitize_tmp"
cmake --build "$sanitize_build" -j"$(nproc)"
# The suppressions go where the tests' ordinary user can read them too. The leak check does not
# read the threads' dynamic TLS: its tracer crashes there on the engine's threads at exit.
cp tests/sanitizers/lsan.supp "$sanitize_tmp/lsan.supp"
chmod 0644 "$sanitize_tmp/lsan.supp"
# The tests wait on databases and child processes much of the time: one more than the cores.
jobs=$(($(nproc) + 1))
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
LSAN_OPTIONS=suppressions="$sanitize_tmp/lsan.supp":print_suppressions=0:use_tls=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$sanitize_build" --output-on-failure -j"$jobs"
