#!/usr/bin/env bash
# Prints the time of the newest entry of the package's changelog in seconds since the epoch: the
# SOURCE_DATE_EPOCH of a package build, which stamps every file of the package.
set -euo pipefail
cd "$(dirname "$0")/.."
date -d "$(sed -n 's/^ -- .*>  //p' packaging/changelog.Debian.in | head -n 1)" +%s
