#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user's guide's pictures of frequency lists (docs/images/freq-list-*.png), in
# English and in Japanese: the desktop program under Xvfb, File > Import Frequency List...
# on a small gqrx bookmarks file, its preview (every row with where it goes, what it
# becomes and what is dropped), the preview with banks from groups, and the channels in
# the grid after the import.
# Usage: tools/guide-screenshots-freqlist.sh [output folder] [build folder]
# (TQM4_NO_BUILD=1 takes the build folder's tqm4clone as it is.)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/screenshot-setup.sh

session() {
  local lang=$1 scratch
  scratch=$(mktemp -d)
  mkdir -p "$scratch/home" "$scratch/config" "$scratch/Radio"
  # Bookmarks as gqrx keeps them: tags, padding, a mode the receiver lacks, a name with
  # the field separator in it, a wide FM station and the air band.
  cat > "$scratch/Radio/bookmarks.csv" <<'LIST'
# Tag name          ;  color
Untagged            ; #c0c0c0
Marine              ; #0080ff
Air                 ; #ff8000

# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags
   156800000; Channel 16               ; Narrow FM           ;      10000; Marine
   156300000; Channel 6                ; Narrow FM           ;      10000; Marine
   118100000; Tower                    ; AM                  ;       8000; Air
   118008333; Approach                 ; AM                  ;       8000; Air
    98100000; Local FM                 ; WFM (stereo)        ;     160000; Untagged
   162550000; NOAA; weather            ; Narrow FM           ;      10000; Untagged
    14230000; SSTV                     ; USB                 ;       2800; Untagged
   145501000; Odd raster               ; Narrow FM           ;      12500; Untagged
LIST
  xvfb-run -a -s '-screen 0 1280x800x24' bash -s "$build" "$out" "$lang" "$scratch" <<'INNER'
set -euo pipefail
build=$1 out=$2 lang=$3 scratch=$4
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$scratch/home
cd "$scratch/Radio"
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" "$lang" "$scratch/config"
shot() { sleep "${2:-1}"; import -window root -crop "${3:-940x600+30+0}" +repage "$out/$1-$lang.png"; }
keys() { xdotool key --delay 150 "$@"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
# The Memory page, "All" in the bank selector (End, then leaving it).
click 206 67
keys End Tab
# File > Import Frequency List...: the list, then its preview.
keys alt+f
shot freq-list-menu 1 740x600+30+0
keys q
sleep 2
xdotool type --delay 40 'bookmarks.csv'
keys Return
sleep 2
preview=$(xdotool search --sync --onlyvisible --name '.' | tail -n 1)
xdotool windowmove "$preview" 40 40
shot freq-list-preview 2 1060x600+30+12
# Banks from groups: the check box has the focus first.
keys space
shot freq-list-banks 2 1060x600+30+12
# Import: one step of the history; the grid shows the channels.
keys Return
shot freq-list-imported 2 740x600+30+0
INNER
  rm -rf "$scratch"
}

session en
session ja
echo "Screenshots in $out:"
ls "$out"/freq-list-*.png
