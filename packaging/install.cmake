# SPDX-License-Identifier: GPL-3.0-or-later
# A place on the desktop: menu entry, icon and the clone file type, so that a double-click
# on a .QM4 file opens it in the program.
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tqm4clone.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tqm4-clone.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tqm4clone.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tqm4clone.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes RENAME application-x-tqm4-clone.svg)
# Refresh the caches when installing into a live prefix (skipped for staged installs). The
# prefix is the one of the install step (cmake --install --prefix), not the configured one.
install(CODE "
  if(NOT DEFINED ENV{DESTDIR} OR \"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(UPDATE_MIME update-mime-database)
    find_program(UPDATE_DESKTOP update-desktop-database)
    if(UPDATE_MIME)
      execute_process(COMMAND \${UPDATE_MIME} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\" OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(UPDATE_DESKTOP)
      execute_process(COMMAND \${UPDATE_DESKTOP} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()")

# Manual pages, bash completion for tqm4 and the AppStream description of the desktop
# program for software centres. (The Debian package compresses the manual pages itself.)
if(UNIX)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/man/tqm4.1 ${CMAKE_CURRENT_LIST_DIR}/man/tqm4clone.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/completion/tqm4
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.tqm4.tqm4clone.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
