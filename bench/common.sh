# What the benchmarks share; sourced, not run. Needs $work (a scratch folder of the benchmark).

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# seconds CMD...: the wall time of the command in seconds, its output discarded. A command that
# fails is timed all the same: the benchmark checks what it wrote.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

# Prints "wall-seconds cpu-seconds peak-kilobytes" of one whole process; the wall time to the
# millisecond (time(1) gives hundredths).
timed() {
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" '{ printf "%.3f %.2f %s\n", e - s, $1 + $2, $3 }' "$work/time"
}

# bench_installation CLI LINES: makes (once, then kept) the demo installation with LINES journal
# lines and prints its folder; the data sets lie in the folder's tavrel/quendazaimu/data.
bench_installation() {
    local cli=$1 lines=$2 folder
    if [[ $lines == 1000000 ]]; then
        folder=${ZR_BENCH_DATA:-${TMPDIR:-/tmp}/zr-bench}-1m
    else
        folder=${ZR_BENCH_DATA:-${TMPDIR:-/tmp}/zr-bench}-$lines
    fi
    if [[ ! -f "$folder/ready-$lines" ]]; then
        echo "Making the demo installation with $lines journal lines in $folder ..." >&2
        "$cli" sample create --appdata "$folder" --journal-lines "$lines" --seed 1 --force \
            >/dev/null
        echo "tavrel/quendazaimu" >"$folder/ready-$lines"
    fi
    echo "$folder"
}

# clients_installation CLI CLIENTS: makes the sample installation (seed 1) with CLIENTS more
# clients in $work/appdata and prints its folder.
clients_installation() {
    local folder="$work/appdata"
    echo "Making the installation with $2 more clients ..." >&2
    "$1" sample create --appdata "$folder" --seed 1 --clients "$2" >/dev/null 2>&1
    echo "$folder"
}
