#!/usr/bin/env bash
# The export command end to end on data set 0001 of the 1,000,000-line demo installation
# against the bare closing trial balance "SELECT * FROM SP_SISANHYO_KESSAN(0,-1)" run by isql-fb
# on the same database, both timed as whole processes, turn about, in one run.
#   bench/export_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# Two ways of working are measured:
#   stand-alone    both processes open the file through the embedded engine, so each process's
#                  memory includes the engine's page cache and sort space;
#   client/server  both go through the Firebird server on the loopback address
#                  (scripts/firebird-server.sh start); a process's memory is its own. Skipped
#                  when no server listens.
# The installation is made once in $ZR_BENCH_DATA (default: <temp>/zr-bench-1m) and kept, as
# acclib_db_bench does. Targets: export / procedure at most 1.10, peak memory under 64 MB.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-5}
journal_lines=1000000
folder=${ZR_BENCH_DATA:-${TMPDIR:-/tmp}/zr-bench-1m}
marker="$folder/ready-$journal_lines"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each embedded engine here gets its own lock folder, away from any other running test.
export FIREBIRD_LOCK="$work/lock" TEMP="$work"
mkdir -p "$FIREBIRD_LOCK"

if [[ ! -f "$marker" ]]; then
    echo "Making the demo installation with $journal_lines journal lines in $folder ..." >&2
    "$bin/zenomu-rendo-cli" sample create --appdata "$folder" --journal-lines "$journal_lines" \
        --seed 1 --force >/dev/null
    echo "tavrel/quendazaimu" >"$marker"
fi
data_set="$folder/$(cat "$marker")/data/0001"

echo "SELECT * FROM SP_SISANHYO_KESSAN(0,-1);" >"$work/procedure.sql"

# Prints "seconds peak-kilobytes" of one whole process.
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
    cat "$work/time"
}

# bench MODE EXPORT-ARGS... -- ISQL-DATABASE ISQL-ARGS...
bench() {
    local mode=$1 export_args=() isql_args=()
    shift
    while [[ $1 != -- ]]; do export_args+=("$1"); shift; done
    shift
    isql_args=("$@")
    : >"$work/runs"
    for run in $(seq "$runs"); do
        read -r export_s export_kb < <(timed "$bin/zenomu-rendo-cli" export --appdata "$folder" \
            --out "$work/export.xml" --operator 11 "${export_args[@]}")
        read -r isql_s isql_kb < <(timed isql-fb -q -ch SJIS_0208 -i "$work/procedure.sql" \
            "${isql_args[@]}")
        echo "$mode run $run: export $export_s s, $export_kb KB peak;" \
            "isql-fb $isql_s s, $isql_kb KB peak"
        echo "$export_s $export_kb $isql_s $isql_kb" >>"$work/runs"
    done
    median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    local e i m im
    e=$(cut -d' ' -f1 "$work/runs" | median)
    i=$(cut -d' ' -f3 "$work/runs" | median)
    m=$(cut -d' ' -f2 "$work/runs" | sort -n | tail -1)
    im=$(cut -d' ' -f4 "$work/runs" | sort -n | tail -1)
    awk -v mode="$mode" -v e="$e" -v i="$i" -v m="$m" -v im="$im" 'BEGIN {
        printf "%s: median export %.2f s, median isql-fb %.2f s, ratio %.3f (target <= 1.10)\n",
            mode, e, i, e / i
        printf "%s: export peak memory %.1f MB (target < 64 MB); isql-fb alone %.1f MB\n",
            mode, m / 1024, im / 1024
    }'
}

export ZENOMU_PASSWORD=demo
bench stand-alone --data "$data_set" -- -u SYSDBA "$data_set/qdacc.fdb"

if ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050 '; then
    # The server runs as its own user: it must reach the installation's files.
    chmod -R go+rwX "$folder"
    # "localhost": the program opens the files of "127.0.0.1" directly, as this machine's.
    ISC_USER=${ZR_DB_USER:-QUENDA} ISC_PASSWORD=${ZR_DB_PASSWORD:-lomvat} \
        bench client/server --data "$data_set" --server localhost -- "localhost:$data_set/qdacc.fdb"
else
    echo "client/server: skipped, no Firebird server on 127.0.0.1:3050" \
        "(scripts/firebird-server.sh start)"
fi
