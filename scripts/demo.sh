#!/usr/bin/env bash
# Fresh Debian machine to the main job on the embedded default: build, lay out the sample
# installation when there is none, and run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DZR_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

cli="$build/bin/zenomu-rendo-cli"
"$cli" sample create 2>/dev/null || true
