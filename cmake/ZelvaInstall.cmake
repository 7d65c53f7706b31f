# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts in place: the programs, the shipped catalogue, the launcher that
# starts the window in the user's data folder, the menu entry with its icons and AppStream data,
# the manual pages, and the documents.
include(GNUInstallDirs)

set(ZELVA_APP_ID "org.zelvane.Zelvane" CACHE STRING
  "Reverse-DNS name of the desktop entry, the AppStream data and the icon")
set(ZELVA_HOMEPAGE_URL "https://zelvane.org/" CACHE STRING "The project's home page")
set(ZELVA_SCREENSHOT_URL "${ZELVA_HOMEPAGE_URL}zelva-main.png" CACHE STRING
  "Where the screenshot of the main window (docs/zelva-main.png) is published")

set(ZELVA_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(ZELVA_PACKAGING_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(ZELVA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zelvane)
set(ZELVA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zelvane)
set(ZELVA_INSTALL_MAN1DIR ${CMAKE_INSTALL_MANDIR}/man1)
# Installed files are readable by everyone whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(MAKE_DIRECTORY ${ZELVA_PACKAGING_OUT})

# Files compressed as Debian wants them: gzip -9 without name or time stamp.
function(zelva_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" zelva_gzip ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

install(TARGETS zelva-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZELVA_SHIPPED_CATALOGUE} DESTINATION ${ZELVA_INSTALL_DATADIR})
# zelva-cli, as the launcher, finds the shipped catalogue relative to itself.
file(RELATIVE_PATH ZELVA_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${ZELVA_INSTALL_DATADIR})
target_compile_definitions(zelva_cli_commands PRIVATE ZELVA_CLI_TO_DATA="${ZELVA_BIN_TO_DATA}")
# zelva-cli report runs the report program, which is no command of its own for users.
set(ZELVA_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/zelvane)
file(RELATIVE_PATH ZELVA_BIN_TO_REPORT /${CMAKE_INSTALL_BINDIR} /${ZELVA_INSTALL_LIBEXECDIR})
target_compile_definitions(zelva_cli_commands PRIVATE ZELVA_CLI_TO_REPORT="${ZELVA_BIN_TO_REPORT}")
if(TARGET zelva-report)
  install(TARGETS zelva-report RUNTIME DESTINATION ${ZELVA_INSTALL_LIBEXECDIR})
endif()

# zelva-cli's manual page from its --help; run through PATH so that it names itself zelva-cli.
# Sanitizer builds are for testing, never installed: they do without it.
if(NOT ZELVA_SANITIZE)
  find_program(ZELVA_HELP2MAN help2man)
endif()
set(zelva_docs ${ZELVA_PACKAGING_OUT}/changelog.gz)
zelva_gzip(${ZELVA_PACKAGING_DIR}/changelog ${ZELVA_PACKAGING_OUT}/changelog.gz)
if(ZELVA_HELP2MAN)
  add_custom_command(OUTPUT ${ZELVA_PACKAGING_OUT}/zelva-cli.1
    COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:zelva-cli>:$ENV{PATH}"
            ${ZELVA_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
            --include=${ZELVA_PACKAGING_DIR}/zelva-cli.h2m
            --output=${ZELVA_PACKAGING_OUT}/zelva-cli.1 $<TARGET_FILE_NAME:zelva-cli>
    DEPENDS zelva-cli ${ZELVA_PACKAGING_DIR}/zelva-cli.h2m VERBATIM)
  zelva_gzip(${ZELVA_PACKAGING_OUT}/zelva-cli.1 ${ZELVA_PACKAGING_OUT}/zelva-cli.1.gz)
  list(APPEND zelva_docs ${ZELVA_PACKAGING_OUT}/zelva-cli.1.gz)
  install(FILES ${ZELVA_PACKAGING_OUT}/zelva-cli.1.gz DESTINATION ${ZELVA_INSTALL_MAN1DIR})
else()
  message(STATUS "zelva-cli's manual page is not made (no help2man, or a sanitizer build)")
endif()

install(FILES README.md LICENSE ${ZELVA_PACKAGING_DIR}/copyright ${ZELVA_PACKAGING_OUT}/changelog.gz
  DESTINATION ${ZELVA_INSTALL_DOCDIR})
install(FILES docs/zelva-main.png docs/zelva-assistant.png docs/zelva-report.png docs/models.md
  DESTINATION ${ZELVA_INSTALL_DOCDIR}/docs)

if(TARGET Zelva)
  install(TARGETS Zelva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The launcher finds the shipped catalogue relative to itself, so an unpacked copy works too.
  set(ZELVA_LAUNCHER_TO_DATA ${ZELVA_BIN_TO_DATA})
  configure_file(${ZELVA_PACKAGING_DIR}/zelvane.sh.in ${ZELVA_PACKAGING_OUT}/zelvane @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS ${ZELVA_PACKAGING_OUT}/zelvane DESTINATION ${CMAKE_INSTALL_BINDIR})

  configure_file(${ZELVA_PACKAGING_DIR}/zelvane.desktop.in
    ${ZELVA_PACKAGING_OUT}/${ZELVA_APP_ID}.desktop @ONLY)
  configure_file(${ZELVA_PACKAGING_DIR}/zelvane.metainfo.xml.in
    ${ZELVA_PACKAGING_OUT}/${ZELVA_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${ZELVA_PACKAGING_OUT}/${ZELVA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZELVA_PACKAGING_OUT}/${ZELVA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  foreach(size 16 32 48)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/src/ui/qt/resources/zelva-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${ZELVA_APP_ID}.png)
  endforeach()
  install(FILES ${ZELVA_PACKAGING_DIR}/icons/zelvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZELVA_APP_ID}.svg)

  # One manual page for the launcher and the window; Zelva.1 points to it.
  configure_file(${ZELVA_PACKAGING_DIR}/zelvane.1.in ${ZELVA_PACKAGING_OUT}/zelvane.1 @ONLY)
  zelva_gzip(${ZELVA_PACKAGING_OUT}/zelvane.1 ${ZELVA_PACKAGING_OUT}/zelvane.1.gz)
  file(CREATE_LINK zelvane.1.gz ${ZELVA_PACKAGING_OUT}/Zelva.1.gz SYMBOLIC)
  list(APPEND zelva_docs ${ZELVA_PACKAGING_OUT}/zelvane.1.gz)
  install(FILES ${ZELVA_PACKAGING_OUT}/zelvane.1.gz ${ZELVA_PACKAGING_OUT}/Zelva.1.gz
    DESTINATION ${ZELVA_INSTALL_MAN1DIR})
endif()

add_custom_target(zelva_install_docs ALL DEPENDS ${zelva_docs})
