# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs what is missing from Debian's packages.
# Works as root or through sudo, and does nothing when everything is there.
tqm4_packages=(cmake g++ make pkg-config qt6-base-dev qt6-serialport-dev qt6-tools-dev
  qt6-l10n-tools libgl1-mesa-dev xvfb xauth fonts-dejavu-core poppler-utils
  qt6-translations-l10n dpkg-dev)
tqm4_install_deps() {
  local missing=() p
  for p in "${tqm4_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
tqm4_jobs() { nproc 2>/dev/null || echo 2; }
