# What `cmake --install` puts where (GNUInstallDirs), and the checks of the
# desktop files and manual pages. The programs: orvita and orvita-cli on the
# PATH. The installer `setup` belongs to the distribution directory (`make
# dist`), not to an installed system.

include(GNUInstallDirs)

install(TARGETS orvita orvita-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(orvita_app_id de.orvita.orvita)
set(orvita_desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${orvita_desktop_dir}/${orvita_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${orvita_desktop_dir}/${orvita_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in the hicolor theme: the SVG and the PNG sizes rendered from it.
set(orvita_icons ${PROJECT_SOURCE_DIR}/resources/icons)
install(FILES ${orvita_icons}/orvita.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${orvita_icons}/hicolor/${size}/orvita.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual: the program shows it from its resources; the same pages are
# installed for reading without the program.
file(GLOB orvita_help_pages ${PROJECT_SOURCE_DIR}/resources/help/*.html)
install(FILES ${orvita_help_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/html)

# The manual pages, made from each program's --help text whenever the program
# changes: orvita and orvita-cli installed (compressed, as Debian wants them),
# setup's for the distribution directory (`make dist`).
set(orvita_man_pages)
function(orvita_man_page program template)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:${program}> -DTEMPLATE=${PROJECT_SOURCE_DIR}/resources/man/${template}
            -DOUTPUT=${page} -DPROJECT_VERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf -k ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/resources/man/${template} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page of ${program}")
  set(orvita_man_pages ${orvita_man_pages} ${page} PARENT_SCOPE)
endfunction()
orvita_man_page(orvita-cli orvita-cli.1.in)
orvita_man_page(orvita orvita.1.in)
orvita_man_page(setup setup.1.in)
add_custom_target(orvita_man_pages ALL DEPENDS ${orvita_man_pages})
install(FILES ${CMAKE_BINARY_DIR}/man/orvita.1.gz ${CMAKE_BINARY_DIR}/man/orvita-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's documentation files: the copyright in the machine-readable format
# here, the changelog written with the maintainer when the package is made
# (cmake/PackageFinish.cmake).
set(orvita_default_maintainer "")
if(NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(orvita_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(ORVITA_MAINTAINER "${orvita_default_maintainer}" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL)")
install(FILES ${PROJECT_SOURCE_DIR}/dist/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(ORVITA_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  find_program(MAN man REQUIRED)
  add_test(NAME desktop_file_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${orvita_desktop_dir}/${orvita_app_id}.desktop)
  add_test(NAME metainfo_valid COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                                       ${orvita_desktop_dir}/${orvita_app_id}.metainfo.xml)
  # Each page renders, and groff has no complaint about it.
  set(man_expect_orvita-cli "ÜBERSICHT|dump [--safe-csv] TABELLE|agenda VERZ [DATUM [TAGE]]|prüft Tabelle|\\x1B|DATENPFAD")
  set(man_expect_orvita "ÜBERSICHT|Aufruf: orvita [DATEI]|--version|iCalendar-Datei|DATENPFAD")
  set(man_expect_setup "ÜBERSICHT|setup --uninstall ZIEL|Menüeinträge|INSTALLIERT.LST")
  foreach(program orvita-cli orvita setup)
    add_test(NAME man_page_${program}_renders
             COMMAND ${CMAKE_COMMAND} -DMAN=${MAN} -DPAGE=${CMAKE_BINARY_DIR}/man/${program}.1
                     "-DEXPECT=${man_expect_${program}}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckManPage.cmake)
    set_tests_properties(man_page_${program}_renders PROPERTIES TIMEOUT 60)
  endforeach()
  set_tests_properties(desktop_file_valid metainfo_valid PROPERTIES TIMEOUT 60)
endif()

# The Debian package (`make deb`): dpkg-shlibdeps names the libraries the
# programs link (Qt among them); Qt's own German texts come from the
# translations package, which no library pulls in. Everything lies under
# /usr: the package has no maintainer scripts, so removing it never touches a
# user's settings or data directory. The menu and the icon cache are brought
# up to date by the triggers of the desktop packages. The installer is not
# part of it: without a distribution beside it it has nothing to install.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvita)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address manager and appointment calendar")
set(CPACK_PACKAGE_DESCRIPTION "ORVITA keeps one person's addresses with notes and categories, prepares\n\
form letters, prints lists and envelopes, dials through a modem and plans\n\
appointments with reminders. Its user interface is German.\n\
.\n\
The data lives in dBASE III files; orvita-cli checks and shows them.")
set(CPACK_PACKAGE_CONTACT "${ORVITA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips, in cmake/PackageFinish.cmake.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageFinish.cmake)
set(CPACK_ORVITA_CHANGELOG_TEMPLATE ${PROJECT_SOURCE_DIR}/dist/debian/changelog.in)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
