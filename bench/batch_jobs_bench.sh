#!/usr/bin/env bash
# "export --all --jobs 1" against "--jobs 2" on an installation with 24 more clients, timed as
# whole processes, turn about, in one run; the files of both must be the same bytes.
#   bench/batch_jobs_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# The installation (seed 1, --clients $ZR_BENCH_CLIENTS, default 24) is made in a temporary
# folder; runs from $ZR_BENCH_RUNS (default 3). Target on two cores: jobs 2 / jobs 1 at most
# 0.75.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-3}
clients=${ZR_BENCH_CLIENTS:-24}
cli="$bin/zenomu-rendo-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"
export FIREBIRD_LOCK="$work/lock" TEMP="$work" ZENOMU_PASSWORD=demo
mkdir -p "$FIREBIRD_LOCK"
appdata=$(clients_installation "$cli" "$clients")

: >"$work/runs"
for run in $(seq "$runs"); do
    rm -rf "$work/one" "$work/two"
    one=$(seconds "$cli" export --appdata "$appdata" --all --jobs 1 --out-dir "$work/one" \
        --operator 11)
    two=$(seconds "$cli" export --appdata "$appdata" --all --jobs 2 --out-dir "$work/two" \
        --operator 11)
    if ! diff -r "$work/one" "$work/two" >/dev/null; then
        echo "run $run: the files of --jobs 2 differ from those of --jobs 1" >&2
        exit 1
    fi
    echo "run $run: --jobs 1 $one s, --jobs 2 $two s ($(ls "$work/one" | wc -l) files, the same bytes)"
    echo "$one $two" >>"$work/runs"
done

o=$(cut -d' ' -f1 "$work/runs" | median)
t=$(cut -d' ' -f2 "$work/runs" | median)
awk -v o="$o" -v t="$t" 'BEGIN {
    printf "median --jobs 1 %.2f s, median --jobs 2 %.2f s, ratio %.3f (target <= 0.75)\n", o, t, t / o
}'
