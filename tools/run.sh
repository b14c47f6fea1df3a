#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the desktop program on the built-in
# virtual receiver. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQM4_TESTS=OFF -DTQM4_BENCH=OFF >/dev/null
cmake --build build -j "$(tqm4_jobs)"
if [ -x build/tqm4clone ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting under xvfb-run."
    exec xvfb-run -a build/tqm4clone --demo "$@"
  fi
  exec build/tqm4clone --demo "$@"
else
  exec build/tqm4 --help
fi
