#!/usr/bin/env bash
# Installs the Debian packages that building and running need; only what is missing.
#   --package  also what making the Debian package needs (scripts/package.sh)
#   --tests    also what the tests need, the package's checks among them (scripts/test.sh), and
#              the locale ja_JP.UTF-8, in which they run the command line in Japanese
set -euo pipefail

packages=(
    g++ cmake make pkg-config lld gettext
    firebird-dev libfbclient2 firebird3.0-server-core
    libxml2-dev libcli11-dev nlohmann-json3-dev
    qt6-base-dev qt6-translations-l10n fonts-noto-cjk libx11-dev
)
package_packages=(
    dpkg-dev help2man librsvg2-bin appstream
)
test_packages=(
    libgtest-dev libbenchmark-dev
    firebird3.0-utils firebird3.0-server iproute2 procps
    xvfb xauth chromium tidy lintian locales bash-completion
)

case "${1:-}" in
    "") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --tests) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [--package | --tests]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# gettext answers in Japanese only where the locale exists on the machine.
if [[ "${1:-}" == --tests ]] && ! locale -a | grep -qx 'ja_JP.utf8'; then
    echo "Generating the locale ja_JP.UTF-8"
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
