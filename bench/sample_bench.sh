#!/bin/sh
# Times the sample installation generator and the closing trial-balance procedure
# SP_SISANHYO_KESSAN (embedded engine) on 20,000 and 1,000,000 journal lines of data set 0001.
#   bench/sample_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# Needs isql-fb (firebird3.0-utils). Prints one line per measurement.
set -eu

BIN=${1:-build/bin}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export FIREBIRD_LOCK="$WORK/lock"
mkdir -p "$FIREBIRD_LOCK"

cat >"$WORK/procedure.sql" <<'SQL'
SET STATS ON;
SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(0, -1);
SELECT COUNT(*) FROM SP_SISANHYO_KESSAN(1, 1);
SQL

for lines in 20000 1000000; do
    appdata="$WORK/appdata-$lines"
    start=$(date +%s.%N)
    "$BIN/zenomu-rendo-cli" sample create --appdata "$appdata" --journal-lines "$lines" \
        --seed 1 >/dev/null
    end=$(date +%s.%N)
    awk -v lines="$lines" -v s="$start" -v e="$end" \
        'BEGIN { printf "sample create, %d journal lines: %.1f s\n", lines, e - s }'

    fdb=$(find "$appdata" -path '*/data/0001/*.fdb' | head -n 1)
    isql-fb -q -u SYSDBA -ch SJIS_0208 -i "$WORK/procedure.sql" "$fdb" 2>&1 |
        awk -v lines="$lines" '/Elapsed time/ {
            n++; sub(/.*= */, "")
            printf "SP_SISANHYO_KESSAN(%s), %d journal lines: %s\n",
                   (n == 1 ? "tax included" : "tax excluded, previous year"), lines, $0 }'
done
