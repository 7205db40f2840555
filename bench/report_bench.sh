#!/usr/bin/env bash
# The office's report: "export --all --report" against "export --all" on an installation with
# 24 more clients, timed as whole processes, turn about, in one run; then "report" over a
# folder of 300 clients' files with last year's beside them (the rendering beyond the batch).
#   bench/report_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# The installation (seed 1, --clients $ZR_BENCH_CLIENTS, default 24) is made in a temporary
# folder; runs from $ZR_BENCH_RUNS (default 3); the 300 files are copies of the reviewed files
# of tests/golden ($ZR_BENCH_REPORT_CLIENTS, default 300). Targets: the batch with its report
# at most 1.1 × the batch alone; the report of 300 clients under 5 s.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-3}
clients=${ZR_BENCH_CLIENTS:-24}
many=${ZR_BENCH_REPORT_CLIENTS:-300}
cli="$bin/zenomu-rendo-cli"
golden="$(dirname "$0")/../tests/golden"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"
export FIREBIRD_LOCK="$work/lock" TEMP="$work" ZENOMU_PASSWORD=demo
mkdir -p "$FIREBIRD_LOCK"
appdata=$(clients_installation "$cli" "$clients")

: >"$work/runs"
for run in $(seq "$runs"); do
    rm -rf "$work/plain" "$work/report"
    plain=$(seconds "$cli" export --appdata "$appdata" --all --out-dir "$work/plain" \
        --operator 11)
    report=$(seconds "$cli" export --appdata "$appdata" --all --out-dir "$work/report" \
        --operator 11 --report)
    if [[ ! -f "$work/report/index.html" ]]; then
        echo "run $run: the report was not written" >&2
        exit 1
    fi
    echo "run $run: export --all $plain s, export --all --report $report s ($(ls "$work/report/pages" | wc -l) pages)"
    echo "$plain $report" >>"$work/runs"
done
p=$(cut -d' ' -f1 "$work/runs" | median)
r=$(cut -d' ' -f2 "$work/runs" | median)
awk -v p="$p" -v r="$r" 'BEGIN {
    printf "median export --all %.2f s, with --report %.2f s, ratio %.3f (target <= 1.1)\n", p, r, r / p
}'

# An office of $many clients: this year's files and last year's, of the four reviewed kinds.
mkdir -p "$work/many" "$work/last"
sources=(0001-full-year 0002 0003 0001-first-half-tax-excluded)
for i in $(seq "$many"); do
    code=$(printf '%04d' $((i + 1000)))
    cp "$golden/${sources[$((i % 3))]}.xml" "$work/many/${code}_client.xml"
    cp "$golden/${sources[$(((i + 1) % 4))]}.xml" "$work/last/${code}_client.xml"
done
: >"$work/renders"
for run in $(seq "$runs"); do
    rm -rf "$work/many/index.html" "$work/many/pages"
    # No installation: the rows follow the files.
    seconds "$cli" report "$work/many" --previous "$work/last" --appdata "$work/none" \
        >>"$work/renders"
    echo >>"$work/renders"
    echo "run $run: report of $many clients $(tail -n1 "$work/renders") s"
done
awk -v m="$(median <"$work/renders")" -v n="$many" 'BEGIN {
    printf "median report of %d clients %.2f s (target < 5)\n", n, m
}'
