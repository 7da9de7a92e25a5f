# What `cmake --install` puts where (GNUInstallDirs), and the checks of the
# desktop files. The programs: orvita and orvita-cli on the PATH; the installer
# `setup` under libexec, as a plain `setup` in bin would clash with other
# packages and a packaged installation has no use for it on the PATH.

include(GNUInstallDirs)

install(TARGETS orvita orvita-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS setup RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orvita)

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

# orvita-cli's manual page, made from its --help text whenever the program
# changes.
set(orvita_man_page ${CMAKE_BINARY_DIR}/man/orvita-cli.1)
add_custom_command(
  OUTPUT ${orvita_man_page}
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:orvita-cli> -DTEMPLATE=${PROJECT_SOURCE_DIR}/resources/man/orvita-cli.1.in
          -DOUTPUT=${orvita_man_page} -DPROJECT_VERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS orvita-cli ${PROJECT_SOURCE_DIR}/resources/man/orvita-cli.1.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page of orvita-cli")
add_custom_target(orvita_man_page ALL DEPENDS ${orvita_man_page})
install(FILES ${orvita_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(ORVITA_TESTS)
  find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  find_program(MAN man REQUIRED)
  add_test(NAME desktop_file_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${orvita_desktop_dir}/${orvita_app_id}.desktop)
  add_test(NAME metainfo_valid COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                                       ${orvita_desktop_dir}/${orvita_app_id}.metainfo.xml)
  # The page renders, and groff has no complaint about it.
  add_test(NAME man_page_renders
           COMMAND ${CMAKE_COMMAND} -DMAN=${MAN} -DPAGE=${orvita_man_page} -P ${PROJECT_SOURCE_DIR}/cmake/CheckManPage.cmake)
  set_tests_properties(desktop_file_valid metainfo_valid man_page_renders PROPERTIES TIMEOUT 60)
endif()

# The Debian package (`make deb`): dpkg-shlibdeps names the libraries the
# programs link (Qt among them); Qt's own German texts come from the
# translations package, which no library pulls in. Everything lies under
# /usr: the package has no maintainer scripts, so removing it never touches a
# user's settings or data directory. The menu and the icon cache are brought
# up to date by the triggers of the desktop packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvita)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Adressen und Termine verwalten")
set(CPACK_PACKAGE_DESCRIPTION "ORVITA verwaltet Adressen mit Notizen und Kategorien, bereitet Serienbriefe vor,\n\
druckt Listen und Briefumschläge, wählt über ein Modem und plant Termine mit\n\
Erinnerung. Die Daten liegen in dBASE-III-Dateien; orvita-cli prüft und zeigt sie.")
set(CPACK_PACKAGE_CONTACT "ORVITA <orvita@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program refuses a Qt older than the one it was built with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6core6 (>= ${Qt6_VERSION})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
