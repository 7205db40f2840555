#!/usr/bin/env bash
# The export command end to end on data set 0001 of the demo installation against the bare
# closing trial balance "SELECT * FROM SP_SISANHYO_KESSAN(0,-1)" run by isql-fb on the same
# database, both timed as whole processes (wall and CPU time), turn about, in one run, on
# journals of 10,000, 100,000 and 1,000,000 lines ($ZR_BENCH_LINES), so that the export's cost
# is seen to grow with the journal as the procedure's does.
#   bench/export_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# Two ways of working are measured:
#   stand-alone    both processes open the file through the embedded engine, so each process's
#                  memory includes the engine's page cache and sort space;
#   client/server  both go through the Firebird server on the loopback address
#                  (scripts/firebird-server.sh start); a process's memory is its own. Skipped
#                  when no server listens.
# Each installation is made once in $ZR_BENCH_DATA-<lines> (default: <temp>/zr-bench-<lines>;
# the 1,000,000-line one is <temp>/zr-bench-1m, as acclib_db_bench has it) and kept. Runs
# (pairs) from $ZR_BENCH_RUNS (default 7). Targets on 1,000,000 lines: export / procedure at
# most 1.03 in wall time and 1.08 in CPU time; peak memory under 64 MB.
# A virtual machine may run a whole process at one of two speeds (the README says more). The
# fastest run of each program then shows the ratio at the faster speed; the medians depend on
# how many runs of each drew the slower one.
# With ZR_BENCH_INSTRUCTIONS=1 one more stand-alone pair runs under valgrind's callgrind and its
# instruction counts are compared: they stay the same from run to run whatever else the machine
# does, where times on a shared machine do not (a pair on 1,000,000 lines takes some minutes).
# An installation is kept with the procedures of the program that made it: remove the folder to
# measure procedures or a logon the program has changed since.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each embedded engine here gets its own lock folder, away from any other running test.
export FIREBIRD_LOCK="$work/lock" TEMP="$work"
mkdir -p "$FIREBIRD_LOCK"

echo "SELECT * FROM SP_SISANHYO_KESSAN(0,-1);" >"$work/procedure.sql"

source "$(dirname "$0")/common.sh"

# Prints the instructions one whole process executes.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

# bench LABEL EXPORT-ARGS... -- ISQL-ARGS...
bench() {
    local label=$1 export_args=() isql_args=()
    shift
    while [[ $1 != -- ]]; do export_args+=("$1"); shift; done
    shift
    isql_args=("$@")
    : >"$work/runs"
    for run in $(seq "$runs"); do
        read -r export_s export_cpu export_kb < <(timed "$bin/zenomu-rendo-cli" export \
            --appdata "$folder" --out "$work/export.xml" --operator 11 "${export_args[@]}")
        read -r isql_s isql_cpu isql_kb < <(timed isql-fb -q -ch SJIS_0208 \
            -i "$work/procedure.sql" "${isql_args[@]}")
        echo "$label run $run: export $export_s s wall, $export_cpu s CPU, $export_kb KB peak;" \
            "isql-fb $isql_s s wall, $isql_cpu s CPU, $isql_kb KB peak"
        echo "$export_s $export_cpu $export_kb $isql_s $isql_cpu $isql_kb" >>"$work/runs"
    done
    local ew ec em iw ic im
    ew=$(cut -d' ' -f1 "$work/runs" | median)
    ec=$(cut -d' ' -f2 "$work/runs" | median)
    em=$(cut -d' ' -f3 "$work/runs" | sort -n | tail -1)
    iw=$(cut -d' ' -f4 "$work/runs" | median)
    ic=$(cut -d' ' -f5 "$work/runs" | median)
    im=$(cut -d' ' -f6 "$work/runs" | sort -n | tail -1)
    local efw ifw
    efw=$(cut -d' ' -f1 "$work/runs" | sort -n | head -1)
    ifw=$(cut -d' ' -f4 "$work/runs" | sort -n | head -1)
    awk -v l="$label" -v ew="$ew" -v ec="$ec" -v em="$em" -v iw="$iw" -v ic="$ic" -v im="$im" \
        -v efw="$efw" -v ifw="$ifw" '
    BEGIN {
        printf "%s: median export %.3f s wall, %.2f s CPU; isql-fb %.3f s wall, %.2f s CPU\n",
            l, ew, ec, iw, ic
        printf "%s: ratio wall %.3f, CPU %.3f; export peak memory %.1f MB, isql-fb %.1f MB\n",
            l, ew / iw, ec / ic, em / 1024, im / 1024
        printf "%s: fastest run export %.3f s, isql-fb %.3f s: ratio wall %.3f\n",
            l, efw, ifw, efw / ifw
    }'
    if [[ ${ZR_BENCH_INSTRUCTIONS:-0} == 1 && $label == stand-alone* ]]; then
        local ei ii
        ei=$(instructions "$bin/zenomu-rendo-cli" export --appdata "$folder" \
            --out "$work/export.xml" --operator 11 "${export_args[@]}")
        ii=$(instructions isql-fb -q -ch SJIS_0208 -i "$work/procedure.sql" "${isql_args[@]}")
        awk -v l="$label" -v e="$ei" -v i="$ii" 'BEGIN {
            printf "%s: instructions export %.0f, isql-fb %.0f, ratio %.3f\n", l, e, i, e / i
        }'
    fi
}

export ZENOMU_PASSWORD=demo
server=no
if ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050 '; then
    server=yes
fi
for journal_lines in ${ZR_BENCH_LINES:-10000 100000 1000000}; do
    folder=$(bench_installation "$bin/zenomu-rendo-cli" "$journal_lines")
    data_set="$folder/tavrel/quendazaimu/data/0001"

    bench "stand-alone, $journal_lines lines" --data "$data_set" -- -u SYSDBA "$data_set/qdacc.fdb"
    if [[ $server == yes ]]; then
        # The server runs as its own user: it must reach the installation's files.
        chmod -R go+rwX "$folder"
        # "localhost": the program opens the files of "127.0.0.1" directly, as this machine's.
        ISC_USER=${ZR_DB_USER:-QUENDA} ISC_PASSWORD=${ZR_DB_PASSWORD:-lomvat} \
            bench "client/server, $journal_lines lines" --data "$data_set" --server localhost \
            -- "localhost:$data_set/qdacc.fdb"
    else
        echo "client/server: skipped, no Firebird server on 127.0.0.1:3050" \
            "(scripts/firebird-server.sh start)"
    fi
done
