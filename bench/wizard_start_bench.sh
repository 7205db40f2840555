#!/bin/sh
# Process start to the logon dialog shown, on the sample installation (target: under 0.5 s).
#   bench/wizard_start_bench.sh [build folder]    (default: build, configured with
#                                                  -DZR_BUILD_BENCH=ON)
# Makes the sample installation in a folder of its own, then starts the wizard eleven times
# (the first warms the file cache and is not counted) and prints each time and the median.
set -eu

BUILD=${1:-build}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ZENOMU_APPDATA="$WORK/appdata" XDG_RUNTIME_DIR="$WORK/run" FIREBIRD_LOCK="$WORK/lock"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$XDG_RUNTIME_DIR" "$FIREBIRD_LOCK"
chmod 700 "$XDG_RUNTIME_DIR"
"$BUILD/bin/zenomu-rendo-cli" sample create >/dev/null

"$BUILD/bin/wizard_start_bench" >/dev/null
times=""
for run in 1 2 3 4 5 6 7 8 9 10; do
    ms=$("$BUILD/bin/wizard_start_bench" 2>/dev/null)
    echo "run $run: $ms ms"
    times="$times $ms"
done
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '
    { t[NR] = $1 }
    END {
        median = (t[5] + t[6]) / 2
        printf "process start to logon dialog shown, median of %d: %.1f ms (target < 500 ms): %s\n",
               NR, median, median < 500 ? "met" : "NOT met"
    }'
