#!/usr/bin/env bash
# "export --all" over the sample installation against the sum of the single exports of the
# same data sets, each timed as whole processes, turn about, in one run. The batch logs on once
# and runs in one process, so it must not cost more than the single runs together.
#   bench/batch_export_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# The installation (default journal size, seed 1) is made in a temporary folder; runs from
# $ZR_BENCH_RUNS (default 5). Target: batch / sum of singles at most 1.00.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-5}
cli="$bin/zenomu-rendo-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"
# Each embedded engine here gets its own lock folder, away from any other running test.
export FIREBIRD_LOCK="$work/lock" TEMP="$work" ZENOMU_PASSWORD=demo
mkdir -p "$FIREBIRD_LOCK"
appdata="$work/appdata"
"$cli" sample create --appdata "$appdata" --seed 1 >/dev/null

# The data sets the selection offers: code and folder of each row of "list".
mapfile -t offered < <("$cli" list --tabs --appdata "$appdata" | tail -n +2 | cut -f2,7)
echo "data sets offered: ${#offered[@]}"

: >"$work/runs"
for run in $(seq "$runs"); do
    rm -rf "$work/batch"
    batch=$(seconds "$cli" export --appdata "$appdata" --all --out-dir "$work/batch" --operator 11)
    singles=0
    for entry in "${offered[@]}"; do
        code=${entry%%$'\t'*}
        folder=${entry#*$'\t'}
        took=$(seconds "$cli" export --appdata "$appdata" --data "$folder" \
            --out "$work/single-$code.xml" --operator 11)
        singles=$(awk -v a="$singles" -v b="$took" 'BEGIN { printf "%.3f", a + b }')
    done
    written=$(find "$work/batch" -name '*.xml' | wc -l)
    if [[ $written != "${#offered[@]}" ]] || [[ $(ls "$work"/single-*.xml | wc -l) != "${#offered[@]}" ]]; then
        echo "run $run: not every data set was written" >&2
        exit 1
    fi
    echo "run $run: export --all $batch s, single exports together $singles s"
    echo "$batch $singles" >>"$work/runs"
done

b=$(cut -d' ' -f1 "$work/runs" | median)
s=$(cut -d' ' -f2 "$work/runs" | median)
awk -v b="$b" -v s="$s" 'BEGIN {
    printf "median export --all %.2f s, median single exports together %.2f s, ratio %.3f (target <= 1.00)\n",
        b, s, b / s
}'
