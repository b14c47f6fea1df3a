#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user's guide's pictures of channel lists shared with other radios
# (docs/images/channel-list-*.png), in English and in Japanese: the desktop program under
# Xvfb, the File menu, File > Import Channel List on a small club list from the current
# row on, the question, the summary box, the report of every row and the channels in the grid.
# Usage: tools/guide-screenshots-channellist.sh [output folder] [build folder]
# (TQM4_NO_BUILD=1 takes the build folder's tqm4clone as it is.)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/screenshot-setup.sh

session() {
  local lang=$1 scratch
  scratch=$(mktemp -d)
  mkdir -p "$scratch/home" "$scratch/config" "$scratch/Radio"
  # A list as another radio's programming tool keeps it: FM and AM channels, a repeater
  # with a tone the receiver lacks, a step it lacks, and rows it cannot receive.
  printf '%s\r\n' \
    'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE' \
    '0,Calling,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,' \
    '1,Club rpt,439.500000,-,5.000000,Tone,88.6,88.5,023,NN,023,Tone->Tone,NFM,12.50,,5.0W,Tue 20:00,,,,' \
    '2,Tower,118.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,8.33,,,,,,,' \
    '3,FM radio,80.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,WFM,100.00,,,,,,,' \
    '4,HF net,14.250000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,1.00,,,,,,,' \
    '5,Satellite,145.800000,split,435.800000,,88.5,88.5,023,NN,023,Tone->Tone,FM,2.50,S,,,,,,' \
    '6,D-STAR,439.200000,-,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,DV,12.50,,,,CQCQCQ,,,' \
    > "$scratch/Radio/club.csv"
  xvfb-run -a -s '-screen 0 1024x768x24' bash -s "$build" "$out" "$lang" "$scratch" <<'INNER'
set -euo pipefail
build=$1 out=$2 lang=$3 scratch=$4
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$scratch/home
cd "$scratch/Radio"
. "$TQM4_TOOLS/demo-window.sh"
start_demo_window "$build" "$lang" "$scratch/config"
shot() { sleep "${2:-1}"; import -window root -crop 740x600+30+0 +repage "$out/$1-$lang.png"; }
keys() { xdotool key --delay 150 "$@"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
# The Memory page, "All" in the bank selector (End, then leaving it), and channel 3 as
# the current row.
click 206 67
keys End Tab
click 90 $((139 + 16 * 3))
# File > Import Channel List (beside Import and Export of the program's own CSV): the
# list, then where its channels go.
keys alt+f
shot channel-list-menu
keys l
sleep 2
xdotool type --delay 40 'club.csv'
keys Return
sleep 2
shot channel-list-question
keys Return
sleep 2
shot channel-list-summary
# Show Report: every row with what became of it.
keys Tab space
sleep 2
shot channel-list-report
# The report closed: the imported channels from channel 3 on.
keys Escape
shot channel-list-imported
INNER
  rm -rf "$scratch"
}

session en
session ja
echo "Screenshots in $out:"
ls "$out"/channel-list-*.png
