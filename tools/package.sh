#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of both programs the Debian way: the source (without build
# folders) is copied to BUILD_FOLDER/tqm4-VERSION and built there with
# "dpkg-buildpackage -us -uc" (debian/rules: dh with cmake, the hardening flags of
# dpkg-buildflags). The source package (.dsc, .tar.xz) and the .deb land in BUILD_FOLDER.
# Then lintian checks both (-I -E --pedantic) and appstreamcli the AppStream description,
# each when installed.
#
#   tools/package.sh [BUILD_FOLDER]        (default build-package; TQM4_JOBS=N for N jobs)
#   sudo apt install ./build-package/tqm4_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps debhelper dpkg-dev
build=${1:-build-package}
version=$(dpkg-parsechangelog -S Version)
jobs=${TQM4_JOBS:-$(tqm4_jobs)}

mkdir -p "$build"
build=$(cd "$build" && pwd)
src="$build/tqm4-$version"
rm -rf "$src" "$build"/tqm4_"$version"_*.deb "$build"/tqm4-dbgsym_"$version"_*.deb \
  "$build"/tqm4_"$version"_*.buildinfo "$build"/tqm4_"$version"_*.changes \
  "$build"/tqm4_"$version".dsc "$build"/tqm4_"$version".tar.*
mkdir -p "$src"
tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude='./screenshots-tmp' -cf - . |
  tar -xf - -C "$src"
(cd "$src" && dpkg-buildpackage -us -uc -j"$jobs")
rm -rf "$src"

deb=$(ls "$build"/tqm4_"$version"_*.deb)
echo
dpkg-deb --field "$deb"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --pedantic --no-net packaging/io.github.tqm4.tqm4clone.metainfo.xml
fi
if command -v lintian >/dev/null; then
  echo
  echo "lintian -I -E --pedantic (the package and its source):"
  lintian -I -E --pedantic "$deb" "$build/tqm4_$version.dsc"
fi
echo
echo "Built $deb. Install it with:"
echo "  sudo apt install $deb"
