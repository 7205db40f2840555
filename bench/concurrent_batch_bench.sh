#!/usr/bin/env bash
# Two workstations at once: two "export --all --server" runs of different operators started
# together on one installation through the Firebird server, against one such run alone, timed
# as whole processes, turn about, in one run. Each of the two writes every data set (a data set
# the other holds is done later or waited for, never at the same time); all files must be the
# bytes of the run alone.
#   bench/concurrent_batch_bench.sh [folder of zenomu-rendo-cli]    (default: build/bin)
# Needs the server on 127.0.0.1:3050 (scripts/firebird-server.sh start) with the account QUENDA.
# The installation (seed 1, --clients $ZR_BENCH_CLIENTS, default 24) is made in a temporary
# folder; runs from $ZR_BENCH_RUNS (default 3), each batch with --jobs $ZR_BENCH_JOBS (default 1).
# The ratio is the pair's wall time over the single run's: 2 when the pair only takes turns,
# 1 when the second workstation costs nothing.
set -euo pipefail

bin=${1:-build/bin}
runs=${ZR_BENCH_RUNS:-3}
clients=${ZR_BENCH_CLIENTS:-24}
jobs=${ZR_BENCH_JOBS:-1}
cli="$bin/zenomu-rendo-cli"
server=localhost

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/common.sh"
export FIREBIRD_LOCK="$work/lock" TEMP="$work" ZENOMU_PASSWORD=demo XDG_STATE_HOME="$work/state"
mkdir -p "$FIREBIRD_LOCK"
appdata=$(clients_installation "$cli" "$clients")
# The server runs as its own account.
chmod -R a+rwX "$work"
# A second operator with every data set, for the second workstation.
isql-fb -q -user QUENDA -password lomvat "$server:$appdata/tavrel/quendazaimu/data/qdaccdef.fdb" \
    >/dev/null <<'SQL'
INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(10000,13,'second',9);
EXECUTE PROCEDURE OPERATOR_SET_PASSWORD(10000,13,'demo');
COMMIT;
SQL

batch() { # operator, folder
    "$cli" export --appdata "$appdata" --server "$server" --all --jobs "$jobs" --operator "$1" \
        --out-dir "$2" >"$2.out" 2>"$2.err"
}
pair() {
    batch 11 "$work/first" &
    local first=$!
    batch 13 "$work/second" &
    local second=$!
    wait "$first" "$second"
}

: >"$work/runs"
for run in $(seq "$runs"); do
    rm -rf "$work/alone" "$work/first" "$work/second"
    alone=$(seconds batch 11 "$work/alone")
    both=$(seconds pair)
    for folder in first second; do
        if ! diff -rq "$work/alone" "$work/$folder" >&2; then
            echo "run $run: the files of the $folder of the pair differ from the run alone" >&2
            tail -n 60 "$work/$folder.err" >&2
            exit 1
        fi
    done
    echo "run $run: alone $alone s, two at once $both s ($(ls "$work/alone" | wc -l) files each, the same bytes)"
    echo "$alone $both" >>"$work/runs"
done

a=$(cut -d' ' -f1 "$work/runs" | median)
b=$(cut -d' ' -f2 "$work/runs" | median)
awk -v a="$a" -v b="$b" 'BEGIN {
    printf "median alone %.2f s, median two at once %.2f s, ratio %.3f (2 = taking turns)\n", a, b, b / a
}'
