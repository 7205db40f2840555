#!/usr/bin/env bash
# compare against export of the same data set (0001 of the demo installation, 1,000,000 journal
# lines unless $ZR_BENCH_LINES says otherwise), both timed as whole processes (wall and CPU
# time), turn about. compare loads the closing trial balance once with the previous year's
# columns and builds the statements twice; export loads it once without them and writes the
# file with its equity statement and notes. Target: compare / export at most 1.2 in wall time.
#   bench/compare_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# The installation is made once in $ZR_BENCH_DATA-1m (default: <temp>/zr-bench-1m, as
# export_bench.sh and acclib_db_bench have it) and kept. Runs (pairs) from $ZR_BENCH_RUNS
# (default 7).
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-7}
journal_lines=${ZR_BENCH_LINES:-1000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="$work/lock" TEMP="$work"
mkdir -p "$FIREBIRD_LOCK"

source "$(dirname "$0")/common.sh"

folder=$(bench_installation "$bin/zenomu-rendo-cli" "$journal_lines")
data_set="$folder/tavrel/quendazaimu/data/0001"

export ZENOMU_PASSWORD=demo
: >"$work/runs"
for run in $(seq "$runs"); do
    read -r export_s export_cpu _ < <(timed "$bin/zenomu-rendo-cli" export --appdata "$folder" \
        --data "$data_set" --out "$work/export.xml" --operator 11)
    read -r compare_s compare_cpu _ < <(timed "$bin/zenomu-rendo-cli" compare --appdata "$folder" \
        --data "$data_set" --operator 11 --json)
    echo "run $run: export $export_s s wall, $export_cpu s CPU;" \
        "compare $compare_s s wall, $compare_cpu s CPU"
    echo "$export_s $export_cpu $compare_s $compare_cpu" >>"$work/runs"
done
awk -v ew="$(cut -d' ' -f1 "$work/runs" | median)" -v ec="$(cut -d' ' -f2 "$work/runs" | median)" \
    -v cw="$(cut -d' ' -f3 "$work/runs" | median)" -v cc="$(cut -d' ' -f4 "$work/runs" | median)" '
BEGIN {
    printf "%d lines: median export %.2f s wall, %.2f s CPU; compare %.2f s wall, %.2f s CPU\n",
        '"$journal_lines"', ew, ec, cw, cc
    printf "compare / export: wall %.3f, CPU %.3f\n", cw / ew, cc / ec
}'
