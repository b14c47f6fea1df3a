#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test with CTest and prints CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/check-includes.sh
. tools/deps.sh
tqm4_install_deps
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTQM4_SANITIZE=ON -DTQM4_BENCH=OFF >/dev/null
cmake --build build-test -j "$(tqm4_jobs)"
cd build-test
ctest --output-on-failure -j "$(tqm4_jobs)" "$@"
