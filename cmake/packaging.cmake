# SPDX-License-Identifier: MIT
# Installing like a desktop program and packaging it for Debian: the menu
# entry, its icon and AppStream metadata, manual pages and bash completion for
# every program, the operator's notes, the licence and the changelog, and the
# .deb itself through CPack (scripts/package.sh builds it).
include(GNUInstallDirs)

# Every installed program, with the one-line summary of its manual page. Each
# one gets its manual page (from its --help, docs/man/NAME.h2m and the
# sections written below), bash completion, a stripped install and a place in
# the others' SEE ALSO. A new program is one more line here.
set(MATRIX_PROGRAMS
    "matrix-console=control console for audio/video matrix switchers"
    "matrix-switcher-sim=a matrix switcher simulated on TCP or a pseudo-terminal"
    "matrix-ctl=control an audio/video matrix switcher from a shell")

# What an operator needs on site, installed to /usr/share/doc/matrix-console/
# under its own file name.
set(MATRIX_DOCS
    README.md
    docs/SERIAL_PORTS.md
    docs/SIMULATOR.md
    docs/ROUTING_FILES.md)

# Placeholders under example.org until the project has a real address.
set(MATRIX_CONTACT_ADDRESS matrix-console@example.org)
set(MATRIX_MAINTAINER "Matrix Console developers <${MATRIX_CONTACT_ADDRESS}>")
set(MATRIX_HOMEPAGE https://example.org/matrix-console)
set(MATRIX_APPSTREAM_ID org.example.matrix_console)

set(MATRIX_PACKAGE matrix-console)
set(MATRIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${MATRIX_PACKAGE})
set(MATRIX_PROGRAM_NAMES)
foreach(entry IN LISTS MATRIX_PROGRAMS)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  list(APPEND MATRIX_PROGRAM_NAMES ${name})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/LICENSE)

# The version has one source, project(); the newest changelog entry must be
# that version, and gives the release date.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md release_headings REGEX "^## ")
list(GET release_headings 0 newest_release)
if(NOT newest_release MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the newest entry's heading is not \"## VERSION (YYYY-MM-DD)\": ${newest_release}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                      "add an entry for ${PROJECT_VERSION}")
endif()
set(MATRIX_RELEASE_DATE ${CMAKE_MATCH_2})

# Menu entry, icon and the software centres' description.
install(FILES ${CMAKE_SOURCE_DIR}/app/matrix-console.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/matrix-console.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
list(TRANSFORM MATRIX_PROGRAM_NAMES PREPEND "    <binary>" OUTPUT_VARIABLE MATRIX_PROVIDED_BINARIES)
list(TRANSFORM MATRIX_PROVIDED_BINARIES APPEND "</binary>")
list(JOIN MATRIX_PROVIDED_BINARIES "\n" MATRIX_PROVIDED_BINARIES)
configure_file(${CMAKE_SOURCE_DIR}/app/matrix-console.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/metainfo/${MATRIX_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/${MATRIX_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages. help2man runs the built program; --help needs no display, and
# the offscreen platform keeps a developer's desktop out of it. Each page gets
# the sections of docs/man/NAME.h2m and, from here, SEE ALSO (the other
# programs and the notes) and COPYRIGHT. Kept plain for `man -l` and gzipped
# for installing, as Debian keeps its pages.
find_program(HELP2MAN_PROGRAM help2man)
if(NOT HELP2MAN_PROGRAM)
  message(WARNING "help2man not found: no manual pages (scripts/build.sh installs it)")
endif()
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright ")
string(REPLACE "Copyright (c) " "" MATRIX_COPYRIGHT "${copyright_line}")
foreach(entry IN LISTS MATRIX_PROGRAMS)
  string(REGEX REPLACE "=.*" "" target "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" summary "${entry}")
  if(NOT HELP2MAN_PROGRAM)
    break()
  endif()
  set(see_also)
  foreach(other IN LISTS MATRIX_PROGRAM_NAMES)
    if(NOT other STREQUAL target)
      string(REPLACE "-" "\\-" other "${other}")
      list(APPEND see_also ".BR ${other} (1)")
    endif()
  endforeach()
  list(JOIN see_also ",\n" see_also)
  string(REPLACE "-" "\\-" doc_dir "/usr/share/doc/${MATRIX_PACKAGE}")
  set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
  set(generated ${CMAKE_BINARY_DIR}/man/${target}.generated.h2m)
  file(CONFIGURE OUTPUT ${generated} CONTENT
"[SEE ALSO]
${see_also}
.PP
The notes on serial ports, the simulator and the rest, the changelog and
the licence are in
.IR ${doc_dir}/ .

[COPYRIGHT]
Copyright \\(co ${MATRIX_COPYRIGHT}.
Released under the MIT licence; see
.IR ${doc_dir}/copyright .
")
  set(extra ${CMAKE_SOURCE_DIR}/docs/man/${target}.h2m)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${HELP2MAN_PROGRAM} --no-info --section=1 --name=${summary} --version-string=${PROJECT_VERSION}
            --opt-include=${extra} --include=${generated} --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nkf ${page}
    DEPENDS ${target} ${generated} ${extra}
    COMMENT "Writing the manual page ${target}(1) from ${target} --help"
    VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Bash completion: one script, installed under each program's name, since
# bash-completion loads a command's completion by the command's name. A
# program with sub-commands brings its own script.
set(MATRIX_OWN_COMPLETIONS "matrix-ctl=ctl/matrix-ctl.bash-completion")
foreach(program IN LISTS MATRIX_PROGRAM_NAMES)
  set(script app/matrix-programs.bash-completion)
  foreach(own IN LISTS MATRIX_OWN_COMPLETIONS)
    if(own MATCHES "^${program}=(.*)$")
      set(script ${CMAKE_MATCH_1})
    endif()
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/${script}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# Stripped as Debian strips: without the compiler's .comment and the .note
# section either (the build id stays).
find_program(MATRIX_STRIP_PROGRAM NAMES ${CMAKE_STRIP} strip)
foreach(program IN LISTS MATRIX_PROGRAM_NAMES)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${MATRIX_STRIP_PROGRAM}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# The notes, gzipped as Debian keeps documentation; the licence as a
# machine-readable copyright file; the changelog in Debian's form.
set(doc_files)
foreach(doc IN LISTS MATRIX_DOCS)
  get_filename_component(name ${doc} NAME)
  set(packed ${CMAKE_BINARY_DIR}/doc/${name}.gz)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${doc} ${CMAKE_BINARY_DIR}/doc/${name}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${doc}
    VERBATIM)
  list(APPEND doc_files ${packed})
endforeach()

file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 licence_terms)
string(STRIP "${licence_terms}" licence_terms)
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms " ${licence_terms}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${MATRIX_PACKAGE}
Upstream-Contact: ${MATRIX_MAINTAINER}

Files: *
Copyright: ${MATRIX_COPYRIGHT}
License: Expat

License: Expat
${licence_terms}
")

set(debian_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(
  OUTPUT ${debian_changelog}.gz
  COMMAND awk -v package=${MATRIX_PACKAGE} -v maintainer=${MATRIX_MAINTAINER} -v output=${debian_changelog}
          -f ${CMAKE_SOURCE_DIR}/cmake/debian-changelog.awk ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  COMMAND gzip -9nf ${debian_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian-changelog.awk
  COMMENT "Writing the Debian changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${doc_files} ${debian_changelog}.gz)
install(FILES ${doc_files} ${debian_changelog}.gz ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${MATRIX_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${MATRIX_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Matrix Console developers")
set(CPACK_PACKAGE_CONTACT "${MATRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MATRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MATRIX_HOMEPAGE})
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
