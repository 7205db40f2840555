#!/usr/bin/env bash
# The package as a user receives it: its contents unpacked into a scratch root, and the
# installed command line (not the build's) speaks Japanese in a Japanese locale, lays out the sample installation and exports data
# set 0001 from there. Fails on any step that fails or a file that is not written.
set -euo pipefail
deb=$1

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"

cli="$root/fs/usr/bin/zenomu-rendo-cli"
for page in zenomu-rendo zenomu-rendo-cli; do
    test -s "$root/fs/usr/share/man/man1/$page.1.gz"
done
"$cli" --help >/dev/null
# Both programs say the package's version, the wizard before it needs a display.
version=$(dpkg-deb -f "$deb" Version)
test "$("$cli" --version)" = "zenomu-rendo-cli ${version%-*}"
test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/fs/usr/bin/zenomu-rendo" --version)" = \
    "zenomu-rendo ${version%-*}"
# The manual pages: the sections a Debian user looks for, in English and in Japanese, and no
# line wider than a terminal of 80 columns.
for page in man1/zenomu-rendo-cli man1/zenomu-rendo ja/man1/zenomu-rendo-cli; do
    file="$root/fs/usr/share/man/$page.1.gz"
    shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$file" 2>/dev/null)
    widest=$(wc -L <<<"$shown")
    if ((widest > 80)); then
        echo "$page: a line of $widest columns" >&2
        exit 1
    fi
    case $page in
        ja/*) sections=(環境変数 ファイル 終了ステータス 例) ;;
        *) sections=(ENVIRONMENT FILES "EXIT STATUS" EXAMPLES) ;;
    esac
    for section in "${sections[@]}"; do
        grep -qx -- "$section" <<<"$shown" || { echo "$page: no section $section" >&2; exit 1; }
    done
done
japanese=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$root/fs/usr/share/man/ja/man1/zenomu-rendo-cli.1.gz")
grep -q 'データ一覧' <<<"$japanese"
# The documents of the package, and the completion bash finds by the command's name.
for doc in copyright changelog.Debian.gz changelog.gz README.md.gz; do
    test -s "$root/fs/usr/share/doc/zenomu-rendo/$doc"
done
grep -q 'CLI11' "$root/fs/usr/share/doc/zenomu-rendo/copyright"
grep -q 'Niels Lohmann' "$root/fs/usr/share/doc/zenomu-rendo/copyright"
test -s "$root/fs/usr/share/bash-completion/completions/zenomu-rendo-cli"
grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Recommends)"
grep -q 'firebird3.0-server' <<<"$(dpkg-deb -f "$deb" Suggests)"
test -n "$(dpkg-deb -f "$deb" Homepage)"
# The installed program finds its installed Japanese catalogue, and the manual page is English.
test -s "$root/fs/usr/share/locale/ja/LC_MESSAGES/zenomu-rendo.mo"
LC_ALL= LANGUAGE= LANG=ja_JP.UTF-8 "$cli" --help | grep -q '^使い方:'
zcat "$root/fs/usr/share/man/man1/zenomu-rendo-cli.1.gz" | grep -q 'Print the data list'

"$cli" sample create --appdata "$root/appdata"
ZENOMU_PASSWORD=demo "$cli" export --appdata "$root/appdata" \
    --data "$root/appdata/tavrel/quendazaimu/data/0001" --out "$root/0001.xml" --operator 11
head -c 5 "$root/0001.xml" | grep -q '^<?xml'
echo "installed package: sample created and data set 0001 exported"
