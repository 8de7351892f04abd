# Installation and the Debian package.
#
#   cmake --install <tree> [--prefix /usr/local]   (DESTDIR in the environment is honoured)
#   cpack -G DEB (in a release tree)              -> rinktool_<version>_<arch>.deb
#
# The programs and their manual pages install themselves (rink_program); here are the
# documents beside them in share/doc/rinktool: copyright (the licence), changelog.gz (the
# package's changelog, as Debian names it for a native package), README.md.gz and
# CHANGES.gz (the record of changes, when the source tree has one).

# The Maintainer field, and the signature of the changelog: set in this one place.
set(rinktool_maintainer "RINKTOOL developers <rinktool-dev@example.org>")
set(RINKTOOL_MAINTAINER "${rinktool_maintainer}" CACHE STRING
    "The Maintainer field of the Debian package")
# Trees configured before kept an address on localhost, which no mail reaches.
if(RINKTOOL_MAINTAINER STREQUAL "RINKTOOL maintainers <rinktool@localhost>")
  set(RINKTOOL_MAINTAINER "${rinktool_maintainer}" CACHE STRING
      "The Maintainer field of the Debian package" FORCE)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog's newest entry must be this version's; a release adds one.
set(changelog_source ${CMAKE_SOURCE_DIR}/packaging/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source})
file(STRINGS ${changelog_source} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^rinktool \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in begins with \"${changelog_top}\"; "
                      "add an entry for version ${PROJECT_VERSION} at its top")
endif()
configure_file(${changelog_source} ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)

# Documents are compressed as Debian ships them (no name or time stamp in the header).
# (A glob, so that a CHANGES added later is seen by the next build.)
file(GLOB rinktool_changes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGES)
set(rinktool_docs ${CMAKE_BINARY_DIR}/doc/changelog ${CMAKE_SOURCE_DIR}/README.md ${rinktool_changes})
set(rinktool_doc_outputs)
foreach(doc ${rinktool_docs})
  get_filename_component(doc_name ${doc} NAME)
  set(output ${CMAKE_BINARY_DIR}/doc/${doc_name}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${RINKTOOL_GZIP} -9 -n -c ${doc} > ${output}
    DEPENDS ${doc}
    VERBATIM)
  list(APPEND rinktool_doc_outputs ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endforeach()
add_custom_target(rinktool-docs ALL DEPENDS ${rinktool_doc_outputs})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rinktool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RINKTOOL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen viewer and editor for an ice-hockey simulation's database files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RINKTOOL_MAINTAINER}")
# A tool for a game's files, not a game: Debian's games section is for programs in
# /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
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
JSON list back, rinktool-diff lists what differs between two leagues, and
rinktool-site publishes the league's lists as a static web site.")

# The dependencies are what the binaries link, as dpkg-shlibdeps works them out (the C++
# runtime is linked into the programs, so it is not among them); a package is not built
# without it, rather than with a guessed list.
find_program(RINKTOOL_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(RINKTOOL_DPKG_SHLIBDEPS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Reasons not to build a package, checked when CPack starts: a sanitized or fuzzing build
# links the sanitizer runtimes; without dpkg-shlibdeps there are no dependencies.
set(rinktool_refusal)
if(RINKTOOL_SANITIZE OR RINKTOOL_FUZZ)
  set(rinktool_refusal "This build tree is sanitized; build the package from a release tree instead: make package")
elseif(NOT RINKTOOL_DPKG_SHLIBDEPS)
  set(rinktool_refusal "dpkg-shlibdeps is needed to build the package (apt-get install dpkg-dev)")
endif()
if(rinktool_refusal)
  set(rinktool_refuse_script ${CMAKE_BINARY_DIR}/cpack-refuse.cmake)
  file(WRITE ${rinktool_refuse_script} "message(FATAL_ERROR \"${rinktool_refusal}\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${rinktool_refuse_script})
endif()

include(CPack)
