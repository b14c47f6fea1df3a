#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds (optimised, no sanitizers) and runs every benchmark under bench/; each prints one
# line per figure with its budget.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTQM4_TESTS=OFF -DTQM4_BENCH=ON >/dev/null
cmake --build build-bench -j "$(tqm4_jobs)" >/dev/null
status=0
for b in build-bench/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  case "$(basename "$b")" in
    bench_gui_*) QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b" || status=1 ;;
    *) "$b" || status=1 ;;
  esac
done
exit $status
