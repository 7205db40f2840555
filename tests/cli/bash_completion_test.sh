#!/usr/bin/env bash
# The completion of zenomu-rendo-cli as bash offers it at a tab: subcommands, options, the
# words --tax takes, and the data-set folders of the installation for --data.
set -uo pipefail
cli=$1
completion=$2

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck source=/dev/null
source "$completion"
PATH="$(dirname "$cli"):$PATH"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for code in 0001 0002; do
    mkdir -p "$scratch/appdata/tavrel/quendazaimu/data/$code" "$scratch/env/tavrel/quendazaimu/data/9$code"
done

# What the completion offers for the words of a line; the last word is the one being typed.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zenomu_rendo_cli zenomu-rendo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

failures=0
# expect "words of the line" "what must be offered, one a line" [what must not be offered]
expect() {
    local -a line
    read -r -a line <<<"$1"
    [[ $1 == *' ' ]] && line+=("")
    local got
    got=$(offered zenomu-rendo-cli "${line[@]}")
    local want
    while read -r want; do
        if ! grep -qxF -- "$want" <<<"$got"; then
            echo "FAIL: '$1' does not offer '$want'; it offers: $(tr '\n' ' ' <<<"$got")"
            failures=$((failures + 1))
        fi
    done <<<"$2"
    if [[ -n ${3:-} ]] && grep -qxF -- "$3" <<<"$got"; then
        echo "FAIL: '$1' offers '$3'"
        failures=$((failures + 1))
    fi
}

expect " " $'sample\nexport\nlist\nshow\ncompare'
expect "ex" "export" "list"
expect "sample " "create"
expect "export --o" $'--operator\n--out\n--out-dir' "--data"
expect "list --" $'--appdata\n--operator\n--all\n--tabs'
expect "export --tax " $'excluded\nincluded'
# A value (11) is no subcommand: the options after it are still export's.
expect "export --operator 11 --f" $'--from\n--force' "--flag-change"
expect "export --appdata $scratch/appdata --data " \
    $"$scratch/appdata/tavrel/quendazaimu/data/0001"$'\n'"$scratch/appdata/tavrel/quendazaimu/data/0002"
ZENOMU_APPDATA=$scratch/env expect "compare --data " "$scratch/env/tavrel/quendazaimu/data/90001"

if ((failures)); then
    exit 1
fi
echo "bash completion: every case offered"
