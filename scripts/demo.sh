#!/usr/bin/env bash
# Fresh Debian machine to the main job on the embedded default: build, lay out the sample
# installation when there is none, and export data set 0001 into the documents folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DZR_BUILD_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

cli="$build/bin/zenomu-rendo-cli"

# The folders the programs use themselves (see src/platform/SystemPaths.h).
app_data=${ZENOMU_APPDATA:-${XDG_DATA_HOME:-$HOME/.local/share}}
documents=${XDG_DOCUMENTS_DIR:-$HOME/Documents}
installation="$app_data/tavrel/quendazaimu"

if [[ ! -f "$installation/data/qdaccdef.fdb" ]]; then
    "$cli" sample create --appdata "$app_data"
fi

mkdir -p "$documents"
# The demo administrator of the sample installation; the password goes through the
# environment, where process listings do not show it.
ZENOMU_PASSWORD=${ZENOMU_PASSWORD:-demo} "$cli" export --appdata "$app_data" \
    --data "$installation/data/0001" --out "$documents/zenomu-rendo-0001.xml" --operator 11
