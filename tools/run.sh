#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the desktop program on the built-in
# virtual receiver. Extra arguments go to the program.
#
# Without a display (ssh, a container) it does the program's main job on the command line
# instead, end to end: tqm4 reads the whole memory of the virtual receiver (tqm4 emulate)
# with its progress bar, saves it as a clone file, shows the start of its listing and a
# check, says where the file is and how to open the window, and exits 0.
#
# TQM4_BUILD_DIR: the build folder (default build); TQM4_NO_BUILD=1 takes its programs as
# they are; TQM4_DEMO_BAUD: the virtual receiver's line speed there (default 38400, 0: as
# fast as it goes).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TQM4_BUILD_DIR:-build}
if [ "${TQM4_NO_BUILD:-}" != 1 ]; then
  . tools/deps.sh
  tqm4_install_deps
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQM4_TESTS=OFF -DTQM4_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(tqm4_jobs)"
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  if [ -x "$build/tqm4clone" ]; then
    exec "$build/tqm4clone" --demo "$@"
  fi
  exec "$build/tqm4" --help
fi

# No display: the command-line job against the virtual receiver.
tqm4="$build/tqm4"
work="$build/run"
mkdir -p "$work"
file="$(cd "$work" && pwd)/receiver.QM4"
echo "No display found: reading the built-in virtual receiver with the command-line program instead."
"$tqm4" emulate --baud "${TQM4_DEMO_BAUD:-38400}" >"$work/emulate.out" 2>"$work/emulate.err" &
emulator=$!
trap 'kill "$emulator" 2>/dev/null || true; wait "$emulator" 2>/dev/null || true' EXIT
device=""
for _ in $(seq 100); do
  device=$(head -n 1 "$work/emulate.out" 2>/dev/null || true)
  [ -n "$device" ] && break
  kill -0 "$emulator" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$device" ]; then
  echo "The virtual receiver did not start:" >&2
  cat "$work/emulate.err" >&2
  exit 1
fi

echo
echo "\$ tqm4 read --device $device --no-backup -o $file"
"$tqm4" read --device "$device" --no-backup -o "$file"
echo
echo "\$ tqm4 print -i $file -o $work/listing.txt; head -n 20 $work/listing.txt"
"$tqm4" print -i "$file" -o "$work/listing.txt"
head -n 20 "$work/listing.txt"
echo
echo "\$ tqm4 check -i $file"
status=0
"$tqm4" check -i "$file" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 4 ] || exit "$status"
echo
echo "The whole memory of the virtual receiver is in $file."
echo "On a machine with a display, open it in the window with:"
echo "  $build/tqm4clone $file"
echo "or run tools/run.sh there to start the window on the virtual receiver."
