# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced inside an Xvfb session by the screenshot scripts. start_demo_window BUILD LANG
# CONFIG starts a window manager and the desktop program on its built-in virtual receiver,
# then finds its main window: $win, with the processes in $app and $wm (ended on exit).
start_demo_window() {
  local build=$1 lang=$2 config=$3 i
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$build/tqm4clone" --demo --demo-baud 38400 --lang "$lang" --splash-ms 300 --config-dir "$config" \
    >/dev/null 2>&1 &
  app=$!
  trap 'kill $app $wm 2>/dev/null || true' EXIT
  # The main window (searched again when the splash window goes away under the search).
  win=
  for i in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Quorix TQ-M4 Clone Utility$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "the main window did not show" >&2; exit 1; }
  xdotool windowmove "$win" 40 30
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 1
}
