# Installation and the Debian package.
#
#   cmake --install <tree> [--prefix /usr/local]   (DESTDIR in the environment is honoured)
#   cpack -G DEB (in a release tree)              -> rinktool_<version>_<arch>.deb
#
# Installed: bin/rinktool, bin/rinktool-sample, bin/rinktool-export and the manual pages
# share/man/man1/rinktool.1, rinktool-export.1 and rinktool-sample.1 (gzip'd when gzip is at
# hand); rinktool-import and rinktool-diff install theirs from tools/.

include(GNUInstallDirs)

install(TARGETS rinktool rinktool-sample rinktool-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages. The footer names the version of this build, so the pages in the source
# tree need not be edited for a release; they are compressed the way Debian ships them.
find_program(RINKTOOL_GZIP gzip)
mark_as_advanced(RINKTOOL_GZIP)
set(rinktool_man_outputs)
foreach(page rinktool rinktool-export rinktool-sample)
  set(man_source ${CMAKE_SOURCE_DIR}/doc/${page}.1)
  set(man_page ${CMAKE_BINARY_DIR}/doc/${page}.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${man_source})
  file(READ ${man_source} man_text)
  string(REGEX REPLACE "(\n\\.TH [^\n]*\")rinktool [0-9][0-9.]*\"" "\\1rinktool ${PROJECT_VERSION}\""
         man_text "\n${man_text}")
  string(SUBSTRING "${man_text}" 1 -1 man_text)
  file(WRITE ${man_page}.new "${man_text}")
  configure_file(${man_page}.new ${man_page} COPYONLY)  # rewritten only when changed
  if(RINKTOOL_GZIP)
    add_custom_command(
      OUTPUT ${man_page}.gz
      COMMAND ${RINKTOOL_GZIP} -9 -n -c ${man_page} > ${man_page}.gz
      DEPENDS ${man_page}
      COMMENT "Compressing the manual page ${page}(1)"
      VERBATIM)
    list(APPEND rinktool_man_outputs ${man_page}.gz)
    install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(rinktool_man_outputs)
  add_custom_target(rinktool-man ALL DEPENDS ${rinktool_man_outputs})
endif()

# The Debian package.
set(RINKTOOL_MAINTAINER "RINKTOOL maintainers <rinktool@localhost>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rinktool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RINKTOOL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen viewer and editor for an ice-hockey simulation's database files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RINKTOOL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The long description; the Description field's first line is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"rinktool is a keyboard-driven text-mode program, run in the folder that holds
the game's database files. It lists skaters, goalies and teams with pages of
statistics and ratings, for the regular season or the play-offs and optionally
as changes against an earlier snapshot; edits any stored value in place; raises
or lowers ratings in bulk; browses the season schedule beside a month calendar;
sets each team's lines and scratches and checks them against the game's rules;
trades players; writes any list as plain text; and saves back to the game's
files and to every numbered save set the game has made.

rinktool-sample writes a complete sample league to try it on; rinktool-export
writes any list as text, CSV or JSON, rinktool-import brings an edited CSV or
JSON list back, and rinktool-diff lists what differs between two leagues.")

# The program needs the C++ runtime and ncurses and nothing else. dpkg-shlibdeps works the
# packages and their versions out from the binaries; without it they are named here.
find_program(RINKTOOL_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(RINKTOOL_DPKG_SHLIBDEPS)
if(RINKTOOL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()

# A sanitized or fuzzing build links the sanitizer runtimes and must never become a package.
if(RINKTOOL_SANITIZE OR RINKTOOL_FUZZ)
  set(rinktool_refuse_script ${CMAKE_BINARY_DIR}/cpack-refuse-sanitized.cmake)
  file(WRITE ${rinktool_refuse_script}
       "message(FATAL_ERROR \"This build tree is sanitized; build the package from a "
       "release tree instead: make package\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${rinktool_refuse_script})
endif()

include(CPack)
