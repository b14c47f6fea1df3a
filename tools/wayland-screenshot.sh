#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window under Wayland, for the guide: runs the Wayland test (a headless Weston from
# Debian's weston package, Qt's wayland platform from qt6-wayland), in which the window
# reads the memory of the virtual receiver and saves it, and keeps the compositor's
# screenshot of it as docs/images/wayland-window.png (or FILE).
#
#   tools/wayland-screenshot.sh [FILE]        (builds in build-test, as tools/test.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps weston qt6-wayland
out=$(realpath -m "${1:-docs/images/wayland-window.png}")
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTQM4_SANITIZE=ON -DTQM4_BENCH=OFF >/dev/null
cmake --build build-test -j "$(tqm4_jobs)" --target tst_wayland tqm4clone >/dev/null
rm -f "$out"
(cd build-test && TQM4_WAYLAND_SCREENSHOT="$out" ctest -R '^tst_wayland$' --output-on-failure)
test -s "$out" || { echo "No screenshot was taken." >&2; exit 1; }
echo "Screenshot: $out"
