# Installing like a desktop program: a menu entry and its icon, manual pages
# made from the programs' own --help, and a Debian package through CPack
# (scripts/package.sh builds it).
include(GNUInstallDirs)

install(FILES ${CMAKE_SOURCE_DIR}/app/matrix-console.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/matrix-console.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# help2man runs the built program; --help needs no display, and the offscreen
# platform keeps a developer's desktop out of it. The page is kept plain for
# `man -l` and gzipped for installing, as Debian keeps its pages.
find_program(HELP2MAN_PROGRAM help2man)
function(matrix_manual_page target summary)
  if(NOT HELP2MAN_PROGRAM)
    message(WARNING "help2man not found: no manual page for ${target} (scripts/build.sh installs it)")
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  set(extra ${CMAKE_SOURCE_DIR}/docs/man/${target}.h2m)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN_PROGRAM} --no-info --section=1 --name=${summary}
            --version-string=${PROJECT_VERSION} --include=${extra} --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nkf ${page}
    DEPENDS ${target} ${extra}
    COMMENT "Writing the manual page ${target}(1) from ${target} --help"
    VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

matrix_manual_page(matrix-console "control console for audio/video matrix switchers")
matrix_manual_page(matrix-switcher-sim "a matrix switcher simulated on TCP or a pseudo-terminal")
matrix_manual_page(matrix-ctl "control an audio/video matrix switcher from a shell")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME matrix-console)
set(CPACK_PACKAGE_VENDOR "Matrix Console developers")
set(CPACK_PACKAGE_CONTACT "Matrix Console developers <matrix-console@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control console for audio/video matrix switchers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Finds a matrix switcher on the serial ports, connects to it over TCP, a\n"
    "serial port or a built-in emulator, shows and changes its routing (cross-point\n"
    "and line views, keyboard, presets), reads its status and settings, and keeps\n"
    "a log of every command and reply. Comes with a switcher simulator for trying\n"
    "it without hardware.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries linked come from dpkg-shlibdeps; what Qt only loads at run
# time is named here: the window system, the catalogue's SQLite driver, the
# SVG window icon, and the metric twin of Arial the pages are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6, fonts-liberation")
include(CPack)
