#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots under docs/images/ again: the desktop program on its built-in
# virtual receiver under Xvfb (with a window manager, so windows have their frames), in
# English and in Japanese. Usage: tools/screenshots.sh [output folder] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/screenshot-setup.sh

# One run of the program in one language; $1 = en or ja, $2 = file name suffix.
session() {
  local lang=$1 suffix=$2 config
  config=$(mktemp -d)
  xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$build" "$out" "$lang" "$suffix" "$config" <<'INNER'
set -euo pipefail
build=$1 out=$2 lang=$3 suffix=$4 config=$5
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" "$lang" "$config"
shot() { sleep "${2:-1}"; import -window root -crop 680x600+30+0 +repage "$out/$1-$suffix.png"; }
keys() { xdotool key --delay 120 "$@"; }

# The tabs of the window, by their place in the window (the captions are fixed texts).
tab() { xdotool mousemove --window "$win" "$1" 67 click 1; sleep 0.5; }
settings1() { tab 42; }
settings2() { tab 127; }
memory() { tab 206; }
bank() { tab 270; }

# Tool > Read > ALL: settings first on "Settings 1", then every channel on "Memory".
keys alt+t r a
shot memory-reading 8
sleep 25
shot memory 0
# The fourth channel in the edit dialog (Edit > Modify on the grid's current row), given
# a note.
xdotool mousemove --window "$win" 90 184 click 1
keys alt+e m
dlg=$(xdotool search --sync --onlyvisible --name 'Modify Memory' | head -1)
sleep 1
xdotool mousemove --window "$dlg" 222 405 click 1
xdotool type --delay 60 'ATIS information'
shot modify-memory
keys Return
shot memory-edited
settings1
shot settings1
settings2
shot settings2
bank
shot bank
keys alt+t c
shot com-port
keys Escape
keys alt+h a
shot about
keys Return
INNER
  rm -rf "$config"
}

session en en
session ja ja
echo "Screenshots in $out:"
ls "$out"
