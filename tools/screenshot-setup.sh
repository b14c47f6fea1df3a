# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screenshot scripts: installs what they need, sets $out (the pictures'
# folder, first argument, docs/images by default) and $build (second argument, build by
# default), builds the desktop program there unless TQM4_NO_BUILD is set, and exports
# TQM4_TOOLS for the Xvfb sessions.
. tools/deps.sh
tqm4_install_deps imagemagick xdotool openbox fonts-ipafont-gothic fonts-dejavu-extra
out=$(realpath -m "${1:-docs/images}")
build=$(realpath -m "${2:-build}")
if [ -z "${TQM4_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQM4_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(tqm4_jobs)" --target tqm4clone >/dev/null
fi
mkdir -p "$out"
export TQM4_TOOLS="$PWD/tools"
