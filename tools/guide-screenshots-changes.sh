#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user's guide's pictures of writing only the changes and of finding the
# receiver (docs/images/write-changes-*.png, detect-*.png), in English and in Japanese:
# the desktop program on its built-in virtual receiver under Xvfb, read whole, three
# channels edited, Tool > Write > Changes, then Detect in Tool > COM Port Setup.
# Usage: tools/guide-screenshots-changes.sh [output folder] [build folder]
# (TQM4_NO_BUILD=1 takes the build folder's tqm4clone as it is.)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/screenshot-setup.sh

session() {
  local lang=$1 scratch
  scratch=$(mktemp -d)
  mkdir -p "$scratch/home" "$scratch/config"
  xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$build" "$out" "$lang" "$scratch" <<'INNER'
set -euo pipefail
build=$1 out=$2 lang=$3 scratch=$4
# A fresh home: no backups, so the baseline is the read below.
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$scratch/home
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" "$lang" "$scratch/config"
shot() { sleep "${2:-1}"; import -window root -crop 680x600+30+0 +repage "$out/$1-$lang.png"; }
keys() { xdotool key --delay 150 "$@"; }
# Edit > Modify on data row $1 of the grid: a new frequency, OK.
edit() {
  xdotool mousemove --window "$win" 90 $((136 + 16 * $1)) click 1
  keys alt+e m
  xdotool search --sync --onlyvisible --name '^Modify Memory$' >/dev/null
  sleep 0.5
  xdotool type --delay 60 "$2"
  keys Return
  sleep 0.5
}

# Tool > Read > ALL, then three channels changed on the Memory page.
keys alt+t r a
sleep 30
edit 3 124.575
edit 5 156.825
edit 7 118.300
# Tool > Write > Changes: what will be written, against which read; OK writes it.
keys alt+t w c
# The summary's title is in the window's language.
changes_title='Write Changes'
[ "$lang" = ja ] && changes_title='変更分の書き込み'
xdotool search --sync --onlyvisible --name "^$changes_title\$" >/dev/null
shot write-changes
keys shift+Tab space
sleep 6
# Tool > COM Port Setup, Detect: the demo's receiver answers; being the device of this run
# only, it is kept for no COM number.
keys alt+t c
com=$(xdotool search --sync --onlyvisible --name '^COM Port Setup$' | head -1)
sleep 1
xdotool mousemove --window "$com" 130 369 click 1
sleep 3
shot detect
keys Escape
INNER
  rm -rf "$scratch"
}

session en
session ja
echo "Screenshots in $out:"
ls "$out"/write-changes-*.png "$out"/detect-*.png
