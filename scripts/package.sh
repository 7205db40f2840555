#!/usr/bin/env bash
# Builds the Debian package (zenomu-rendo_VERSION_ARCH.deb in the build folder) and prints its
# path: install it with  apt install ./build/zenomu-rendo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --package

# File times in the package are the changelog's, so that every build of a version gives the
# same bytes.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash scripts/source-date-epoch.sh)}
export SOURCE_DATE_EPOCH

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DZR_BUILD_TESTS=OFF -DZR_PACKAGE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
# Of the packages the build folder may hold from earlier versions, the newest.
ls -t "$build"/zenomu-rendo_*.deb | head -n 1 | xargs realpath
