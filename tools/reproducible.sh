#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows that the package is reproducible: builds it with tools/package.sh, then once more
# from the source package that build made (the same source, byte for byte), in a folder of
# another path, under another time zone, locale and umask, minutes later (dpkg-buildpackage
# takes SOURCE_DATE_EPOCH from debian/changelog), and compares the two .deb files byte for
# byte. Given a .deb that tools/package.sh built (FIRST_DEB, with its .dsc beside it), only
# the second build is made. On a difference it says which files differ (diffoscope tells
# more, when installed).
#
#   tools/reproducible.sh [FIRST_DEB]        (TQM4_JOBS=N for N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tqm4-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

first=${1:-}
if [ -z "$first" ]; then
  TZ=UTC LC_ALL=C.UTF-8 bash tools/package.sh "$work/one" > "$work/one.log" 2>&1 ||
    { tail -40 "$work/one.log"; exit 1; }
  first=$(ls "$work"/one/tqm4_*.deb)
fi
first=$(realpath "$first")
dsc=$(ls "$(dirname "$first")"/tqm4_*.dsc)

# Another path (of another length), time zone, locale and umask.
second_dir="$work/second-build-in-a-longer-path"
mkdir -p "$second_dir"
(cd "$second_dir" && dpkg-source -x "$dsc" tqm4 > /dev/null &&
  cd tqm4 && umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C \
  dpkg-buildpackage -us -uc -b -j"${TQM4_JOBS:-$(tqm4_jobs)}") > "$work/two.log" 2>&1 ||
  { tail -40 "$work/two.log"; exit 1; }
second=$(ls "$second_dir"/tqm4_*.deb)

if cmp -s "$first" "$second"; then
  echo "The two builds give the same package: $(sha256sum "$first" | cut -d' ' -f1)"
  exit 0
fi
echo "The two builds differ: $first $second" >&2
if command -v diffoscope >/dev/null; then
  diffoscope "$first" "$second" >&2 || true
else
  mkdir -p "$work/a" "$work/b"
  dpkg-deb -R "$first" "$work/a"
  dpkg-deb -R "$second" "$work/b"
  diff -r "$work/a" "$work/b" >&2 || true
  dpkg-deb --contents "$first" > "$work/a.list"
  dpkg-deb --contents "$second" > "$work/b.list"
  diff "$work/a.list" "$work/b.list" >&2 || true
fi
exit 1
