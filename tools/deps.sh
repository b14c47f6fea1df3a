# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs what is missing from Debian's packages.
# Works as root or through sudo, and does nothing when everything is there. With
# TQM4_NO_INSTALL=1 it only says what is missing and fails.
#
# What the build needs is the Build-Depends of debian/control (read from there, so the two
# never part); the rest is for the tests, the screenshots and the package scripts.
tqm4_build_depends() {
  local control
  control="$(dirname "${BASH_SOURCE[0]}")/../debian/control"
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
       on && /^[ \t]/ { print; next }
       { on = 0 }' "$control" |
    tr ',' '\n' | sed -e 's/[[(<].*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
    grep -v -e '^$' -e '^debhelper-compat$'
}
mapfile -t tqm4_packages < <(tqm4_build_depends)
# mandoc and desktop-file-utils check the manual pages and the menu entry; weston and
# qt6-wayland let the window be tried under Wayland.
tqm4_packages+=(g++ make dpkg-dev xvfb xauth fonts-dejavu-core poppler-utils qt6-translations-l10n mandoc
                desktop-file-utils weston qt6-wayland)
tqm4_install_deps() {
  local missing=() p
  for p in "${tqm4_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${TQM4_NO_INSTALL:-}" = 1 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
tqm4_jobs() { nproc 2>/dev/null || echo 2; }
