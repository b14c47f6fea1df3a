#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of both programs with CPack: a Release build of the programs in
# build-package/ (or the folder given), then build-package/tqm4_VERSION_ARCH.deb. Its
# dependencies come from dpkg-shlibdeps (package dpkg-dev, installed when missing). The
# AppStream description is checked with appstreamcli when that is installed.
#
#   tools/package.sh [BUILD_FOLDER]
#   sudo apt install ./build-package/tqm4_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps dpkg-dev
build=${1:-build-package}

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net packaging/io.github.tqm4.tqm4clone.metainfo.xml
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTQM4_SANITIZE=OFF -DTQM4_TESTS=OFF -DTQM4_BENCH=OFF \
  -DTQM4_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$(tqm4_jobs)"
rm -f "$build"/tqm4_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/tqm4_*.deb)
echo
dpkg-deb --field "$deb"
echo
echo "Built $deb. Install it with:"
echo "  sudo apt install ./$deb"
