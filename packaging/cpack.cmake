# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: both programs, the desktop entry, icon, clone file type, manual pages,
# bash completion and AppStream description, as `cmake --install` puts them under /usr.
# Its dependencies come from dpkg-shlibdeps (package dpkg-dev). tools/package.sh builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tqm4)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TQ-M4 clone utility developers <tqm4@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clone utility for the Quorix TQ-M4 receiver")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Reads the memory and settings of the Quorix TQ-M4 wide-band handheld receiver
over its serial clone cable, edits channels, banks, VFO bands and settings,
writes them back, keeps them in clone files (.QM4), trades channel lists with
spreadsheets as CSV and prints listings.

This package holds the desktop program tqm4clone and the command-line program
tqm4.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed under DESTDIR, so the install step leaves the MIME and desktop caches to dpkg's
# triggers instead of building them into the package.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
