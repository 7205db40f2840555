#!/usr/bin/env bash
# Rewrites the reviewed intermediate files in tests/golden from a fresh demo installation, with
# the seed, journal size and cases of tests/golden/cases.txt. Run it only after an intended
# change of the output, then read the whole diff (git diff tests/golden, decoded with
# iconv -f CP932) before committing: a reference is never regenerated blindly.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target zenomu-rendo-cli -j"$(nproc)"
cli="$PWD/$build/bin/zenomu-rendo-cli"

cases=tests/golden/cases.txt
seed=$(awk '$1 == "seed" { print $2 }' "$cases")
journal_lines=$(awk '$1 == "journal-lines" { print $2 }' "$cases")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZENOMU_APPDATA="$work/appdata" TEMP="$work"
"$cli" sample create --appdata "$ZENOMU_APPDATA" --seed "$seed" --journal-lines "$journal_lines" \
    >/dev/null
data="$ZENOMU_APPDATA/tavrel/quendazaimu/data"

# The demo administrator; the password goes through the environment, never the command line.
export ZENOMU_PASSWORD=demo
awk '$1 == "case"' "$cases" | while read -r _ name data_set options; do
    # shellcheck disable=SC2086 # the options are words
    "$cli" export --data "$data/$data_set" --out "tests/golden/$name.xml" --operator 11 \
        $options >/dev/null
    echo "tests/golden/$name.xml"
done
git --no-pager diff --stat -- tests/golden
