#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the console and makes its Debian package in build/
# (matrix-console_<version>_<arch>.deb), then checks it with lintian as a
# distribution would: any error or warning fails. Install it with
#   apt-get install ./build/matrix-console_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# CPack finds the libraries' packages with dpkg-shlibdeps, which needs file.
scripts/install-missing.sh dpkg-dev file lintian

scripts/build.sh
rm -f build/matrix-console_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/matrix-console_*.deb)
echo "== lintian $deb"
# Info and pedantic remarks are shown too; only errors and warnings fail.
lintian --display-info --pedantic --fail-on error,warning "$deb"
echo "$deb"
