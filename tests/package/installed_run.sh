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
# The installed program finds its installed Japanese catalogue, and the manual page is English.
test -s "$root/fs/usr/share/locale/ja/LC_MESSAGES/zenomu-rendo.mo"
LC_ALL= LANGUAGE= LANG=ja_JP.UTF-8 "$cli" --help | grep -q '^使い方:'
zcat "$root/fs/usr/share/man/man1/zenomu-rendo-cli.1.gz" | grep -q 'Print the data list'

"$cli" sample create --appdata "$root/appdata"
ZENOMU_PASSWORD=demo "$cli" export --appdata "$root/appdata" \
    --data "$root/appdata/tavrel/quendazaimu/data/0001" --out "$root/0001.xml" --operator 11
head -c 5 "$root/0001.xml" | grep -q '^<?xml'
echo "installed package: sample created and data set 0001 exported"
