#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user's guide's pictures of finding a channel and of the commands on a
# selection (docs/images/find-*.png, selection-*.png, disabled-*.png), in English and in
# Japanese: the desktop program on its built-in virtual receiver under Xvfb, read whole,
# then Ctrl+F and a Shift-click selection as docs/guide.md describes them.
# Usage: tools/guide-screenshots-memory.sh [output folder] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/screenshot-setup.sh

session() {
  local lang=$1 config
  config=$(mktemp -d)
  xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$build" "$out" "$lang" "$config" <<'INNER'
set -euo pipefail
build=$1 out=$2 lang=$3 config=$4
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" "$lang" "$config"
shot() { sleep "${2:-1}"; import -window root -crop 680x600+30+0 +repage "$out/$1-$lang.png"; }
keys() { xdotool key --delay 120 "$@"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
# Data rows of the grid (the find bar closed) and the command buttons, in the window.
row() { echo $((139 + 16 * $1)); }

# The Memory page; "All" in the bank selector (End, then leaving it), and the whole
# memory read from the receiver (Tool > Read > Memory).
click 206 67
keys End Tab
keys alt+t r m
sleep 34
# Back to Bank 0, then Ctrl+F: the 2 m band, 144 to 146 MHz. Next (Enter) goes on to
# the channels of Bank 1 and switches the view to it.
keys shift+Tab Home Tab
keys ctrl+f
xdotool type --delay 60 '144-146'
keys Return Return
shot find
keys Escape

# Bank 1, rows 0 to 4 (a click, then a Shift-click): Clear asks once for all five rows.
click 90 "$(row 0)"
xdotool keydown shift
click 90 "$(row 4)"
xdotool keyup shift
click 44 486
shot selection
keys Escape
# Disable acts on the five rows; with the current row moved on, they show grey and
# struck through.
click 272 486
click 90 "$(row 7)"
shot disabled
INNER
  rm -rf "$config"
}

session en
session ja
echo "Screenshots in $out:"
ls "$out"/find-*.png "$out"/selection-*.png "$out"/disabled-*.png
