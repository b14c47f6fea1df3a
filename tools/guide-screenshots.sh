#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user's guide's own screenshots under docs/images/ (guide-*.png): the desktop
# program on its built-in virtual receiver under Xvfb, in English, going through the file
# commands, CSV export, printing and writing back as docs/guide.md describes them.
# tools/screenshots.sh makes the other pictures the guide shows (pages, edit dialog).
# Usage: tools/guide-screenshots.sh [output folder] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
tqm4_install_deps imagemagick xdotool openbox fonts-dejavu-extra
out=$(realpath -m "${1:-docs/images}")
build=$(realpath -m "${2:-build}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQM4_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(tqm4_jobs)" --target tqm4clone >/dev/null
mkdir -p "$out"
export TQM4_TOOLS="$PWD/tools"

# A fresh home and working folder, so the file dialogs show only what the guide makes.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/Radio" "$scratch/config"

xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$build" "$out" "$scratch" <<'INNER'
set -euo pipefail
build=$1 out=$2 scratch=$3
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$scratch/home
cd "$scratch/Radio"
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" en "$scratch/config"
shot() { sleep "${2:-1}"; import -window root -crop 740x600+30+0 +repage "$out/$1.png"; }
keys() { xdotool key --delay 150 "$@"; }
# Waits for a window with this exact title to be the active one.
active() {
  local i
  for i in $(seq 50); do
    [ "$(xdotool getwindowname "$(xdotool getactivewindow)" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.2
  done
  echo "no window '$1'" >&2
  return 1
}

# Read everything from the receiver (Tool > Read > ALL).
keys alt+t r a
sleep 35

# File > Save As: a name for the new clone file.
keys alt+f a
active 'Save As'
xdotool type --delay 40 'airband.QM4'
shot guide-save-as
keys Return
active 'airband.QM4 - Quorix TQ-M4 Clone Utility'
shot guide-saved

# File > Export: the channels as a CSV file for a spreadsheet.
keys alt+f e
active 'Save As'
xdotool type --delay 40 'airband.csv'
shot guide-export
keys Return
active 'airband.csv - Quorix TQ-M4 Clone Utility'

# File > Open shows the clone files of the folder.
keys alt+f o
active 'Open'
shot guide-open
keys Escape
active 'airband.csv - Quorix TQ-M4 Clone Utility'

# File > Print: what to print, then the printer (here: print to a PDF file).
keys alt+f p
active 'Print Selection'
shot guide-print-selection
keys Return
active 'Print'
shot guide-printer
keys Escape
active 'airband.csv - Quorix TQ-M4 Clone Utility'

# Tool > Write > ALL: the settings, then the memory go back to the receiver.
keys alt+t w a
shot guide-writing 12
sleep 40

# Closing with unsaved changes asks first (the current channel changed in Edit > Modify).
keys alt+e m
active 'Modify Memory'
keys ctrl+a
xdotool type --delay 40 '145.525'
keys Return
active 'airband.csv - Quorix TQ-M4 Clone Utility'
keys alt+f x
active 'Save Changes'
shot guide-save-question
keys Escape
INNER
echo "Guide screenshots in $out:"
ls "$out"/guide-*.png
# Finding a channel and the commands on a selection, in English and Japanese.
tools/guide-screenshots-memory.sh "$out" "$build"
# Writing only the changes and finding the receiver, in English and Japanese.
tools/guide-screenshots-changes.sh "$out" "$build"
# Channel lists shared with other radios, in English and Japanese.
tools/guide-screenshots-channellist.sh "$out" "$build"
