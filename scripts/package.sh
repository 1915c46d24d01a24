#!/usr/bin/env bash
# Builds the console and makes its Debian package in build/
# (matrix-console_<version>_<arch>.deb). Install it with
#   apt-get install ./build/matrix-console_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# CPack finds the libraries' packages with dpkg-shlibdeps, which needs file.
scripts/install-missing.sh dpkg-dev file

scripts/build.sh
rm -f build/matrix-console_*.deb
(cd build && cpack -G DEB)
ls build/matrix-console_*.deb
