#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows that the package is reproducible: builds it twice with tools/package.sh, in two
# folders of different paths, under another time zone, locale and umask, minutes apart
# (dpkg-buildpackage takes SOURCE_DATE_EPOCH from debian/changelog), and compares the two
# .deb files byte for byte. With a .deb already built (FIRST_DEB, from the same source),
# builds only once more.
# On a difference it says which files differ (diffoscope tells more, when installed).
#
#   tools/reproducible.sh [FIRST_DEB]        (TQM4_JOBS=N for N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/tqm4-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Both builds from one copy of the source, taken now.
mkdir -p "$work/tree"
tar --exclude-vcs --exclude='./build*' --exclude='./obj-*' --exclude='./screenshots-tmp' -cf - . |
  tar -xf - -C "$work/tree"
first=${1:-}
if [ -z "$first" ]; then
  TZ=UTC LC_ALL=C.UTF-8 bash "$work/tree/tools/package.sh" "$work/one" > "$work/one.log" 2>&1 ||
    { tail -40 "$work/one.log"; exit 1; }
  first=$(ls "$work"/one/tqm4_*.deb)
fi
# Another path (of another length), time zone, locale and umask.
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C TQM4_SKIP_LINTIAN=1 \
  bash "$work/tree/tools/package.sh" "$work/second-build-in-a-longer-path" > "$work/two.log" 2>&1) ||
  { tail -40 "$work/two.log"; exit 1; }
second=$(ls "$work"/second-build-in-a-longer-path/tqm4_*.deb)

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
