#!/usr/bin/env bash
# The export command end to end on data set 0001 of the 1,000,000-line demo installation
# against the bare closing trial balance "SELECT * FROM SP_SISANHYO_KESSAN(0,-1)" run by isql-fb
# on the same database, both timed as whole processes, turn about, in one run.
#   bench/export_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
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

export ZENOMU_PASSWORD=demo
for run in $(seq "$runs"); do
    read -r export_s export_kb < <(timed "$bin/zenomu-rendo-cli" export --appdata "$folder" \
        --data "$data_set" --out "$work/export.xml" --operator 11)
    read -r isql_s isql_kb < <(timed isql-fb -q -u SYSDBA -ch SJIS_0208 \
        -i "$work/procedure.sql" "$data_set/qdacc.fdb")
    echo "run $run: export $export_s s, $export_kb KB peak; isql-fb $isql_s s, $isql_kb KB peak"
    echo "$export_s $export_kb $isql_s" >>"$work/runs"
done

sort -n -k1,1 "$work/runs" | awk '{ e[NR] = $1 } END { print e[int((NR + 1) / 2)] }' >"$work/e"
sort -n -k3,3 "$work/runs" | awk '{ i[NR] = $3 } END { print i[int((NR + 1) / 2)] }' >"$work/i"
sort -n -k2,2 "$work/runs" | awk 'END { print $2 }' >"$work/m"
awk -v e="$(cat "$work/e")" -v i="$(cat "$work/i")" -v m="$(cat "$work/m")" 'BEGIN {
    printf "median export %.2f s, median isql-fb %.2f s, ratio %.3f (target <= 1.10)\n", e, i, e / i
    printf "export peak memory %.1f MB (target < 64 MB)\n", m / 1024
}'
