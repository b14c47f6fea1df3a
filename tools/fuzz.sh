#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one libFuzzer target for a number of seconds:  tools/fuzz.sh TARGET SECONDS [WORKERS]
#   TARGET: clonefile | csv | channellist | freqlist | exchange | receiver | paste | ini
# Builds the targets with clang (build-fuzz/, -DTQM4_FUZZ=ON) when needed, writes the seed
# corpus from the project's own output (saved clone files, CSV exports, recorded receiver
# replies and command lines; fuzz/fuzz_seeds), keeps the grown corpus in
# build-fuzz/corpus/TARGET and any crash in build-fuzz/findings/TARGET. Prints libFuzzer's
# last status line; exit status 1 when a finding was written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
target=${1:?usage: tools/fuzz.sh TARGET SECONDS [WORKERS]}
seconds=${2:?usage: tools/fuzz.sh TARGET SECONDS [WORKERS]}
workers=${3:-1}
case "$target" in clonefile|csv|channellist|freqlist|exchange|receiver|paste|ini) ;; *) echo "unknown target: $target" >&2; exit 2 ;; esac

. tools/deps.sh
tqm4_install_deps clang-14 libclang-rt-14-dev
build=${TQM4_FUZZ_BUILD:-$root/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTQM4_FUZZ=ON -DTQM4_TESTS=OFF -DTQM4_BENCH=OFF >/dev/null
fi
# Only one build at a time when several targets start together.
exec 9>"$build/.build.lock"
flock 9
cmake --build "$build" -j "${TQM4_FUZZ_BUILD_JOBS:-4}" --target fuzz_$target fuzz_seeds >/dev/null
seeds="$build/seeds"
if [ ! -d "$seeds/$target" ] || [ "$build/fuzz/fuzz_seeds" -nt "$seeds/$target" ]; then
  rm -rf "$seeds"
  QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz_seeds" "$seeds"
  touch "$seeds"/*
fi
# The settings files' seeds: the files as the programs write them (TQ-M4.ini, then a NUL,
# then ports.ini).
if [ "$target" = ini ] && [ ! -d "$seeds/ini" ]; then
  mkdir -p "$seeds/ini"
  printf '3\r\n' >"$seeds/ini/port-only"
  printf '12\r\n\0[ports]\nCOM3=/dev/serial/by-id/usb-cable-if00\nCOM12=/dev/ttyS9\n' >"$seeds/ini/both"
  printf '\0[General]\nx=1\n\n[ports]\nCOM1=@Variant(\\0\\0\\0\\n)\n' >"$seeds/ini/variant"
fi
flock -u 9

corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
log="$build/fuzz-$target.log"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1:malloc_context_size=2"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TMPDIR=${TMPDIR:-/dev/shm}
[ -d "$TMPDIR" ] || export TMPDIR=/tmp
status=0
opts=(-max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 -timeout=30 -rss_limit_mb=2048)
[ -f "fuzz/$target.dict" ] && opts+=(-dict="$root/fuzz/$target.dict")
# Clone files are 43 KB and more; the other inputs stay small.
[ "$target" = clonefile ] || opts+=(-max_len=16384)
run_dir="$build/run-$target"
rm -rf "$run_dir"
mkdir -p "$run_dir"
if [ "$workers" -gt 1 ]; then
  # Parallel jobs on one corpus (worth it for the exchange, which mostly waits for its
  # reply timer); each writes fuzz-N.log in the run folder.
  opts+=(-jobs="$workers" -workers="$workers")
fi
( cd "$run_dir" && "$build/fuzz/fuzz_$target" "${opts[@]}" "$corpus" "$seeds/$target" ) >"$log" 2>&1 || status=$?
stats=("$log")
[ "$workers" -gt 1 ] && stats=("$run_dir"/fuzz-*.log)
units=$(cat "${stats[@]}" 2>/dev/null | grep 'stat::number_of_executed_units' | awk '{s += $2} END {print s + 0}')
grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1 || true
echo "$target: $seconds s, $workers worker(s), $units executions"
if ls "$findings"/* >/dev/null 2>&1 || [ $status -ne 0 ]; then
  echo "FINDING in $target: see $findings and $log" >&2
  exit 1
fi
echo "$target: no finding"
