# Run by CPack between the installation into its staging directory and the
# packing (CPACK_PRE_BUILD_SCRIPTS): the package needs a maintainer; the
# programs are stripped as Debian strips them (debug symbols, .comment and
# .note sections gone); the changelog is written with the maintainer and the
# date and compressed.
if(CPACK_PACKAGE_CONTACT STREQUAL "")
  message(FATAL_ERROR "The package needs a maintainer: configure with -DORVITA_MAINTAINER=\"Name <address>\" "
                      "or set DEBFULLNAME and DEBEMAIL.")
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${root}/usr")
  message(FATAL_ERROR "No staging directory at ${root}")
endif()
file(GLOB programs "${root}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed (${status})")
  endif()
endforeach()

set(PROJECT_VERSION "${CPACK_PACKAGE_VERSION}")
set(ORVITA_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
string(TIMESTAMP ORVITA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${root}/usr/share/doc/${CPACK_PACKAGE_NAME}/changelog")
configure_file("${CPACK_ORVITA_CHANGELOG_TEMPLATE}" "${changelog}" @ONLY)
execute_process(COMMAND gzip -9nf "${changelog}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${changelog} failed (${status})")
endif()
