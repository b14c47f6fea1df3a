#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The fault soak: transfers of random views through a real serial port on a
# pseudo-terminal against the virtual receiver, with random faults (soak/soak_link.cpp).
#   tools/soak.sh [--sanitize] [--transfers N] [--seed S] [--timeout MS]
# Builds soak/ (a CMake project of its own, so CI never builds or runs it) in build-soak/
# (optimised) or, with --sanitize, in build-soak-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer; runs 200 transfers (a fifth of them on a paced line) and
# prints the counts. Exit status 0 only when every check held.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps
build=build-soak
config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQM4_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-soak-asan
  config=(-DCMAKE_BUILD_TYPE=Debug -DTQM4_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$PWD/tests/asan.supp"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S soak -B "$build" "${config[@]}" >/dev/null
cmake --build "$build" -j "$(tqm4_jobs)" --target soak_link >/dev/null
exec "$build/soak_link" --pace "$@"
