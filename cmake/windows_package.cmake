# The Windows zip (cpack -G ZIP): the programs, the README and the manual pages as text,
# with Windows line ends so that every editor shows them.
install(TARGETS rinktool rinktool-sample RUNTIME DESTINATION .)
if(TARGET rinktool-export)
  install(TARGETS rinktool-export RUNTIME DESTINATION .)
endif()

find_program(RINKTOOL_GROFF groff REQUIRED)
set(RINKTOOL_DOCS ${CMAKE_BINARY_DIR}/doc)

# Every program at the top of the zip, and every manual page as text beside it: the tools'
# own rules (tools/*/CMakeLists.txt) install through CMAKE_INSTALL_BINDIR and
# rink_man_page. Their man_page.cmake is read first, so that its guard keeps this
# rink_man_page in place.
set(CMAKE_INSTALL_BINDIR .)
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/import/man_page.cmake)
  include(${CMAKE_SOURCE_DIR}/tools/import/man_page.cmake)
endif()
function(rink_man_page source)
  get_filename_component(name ${source} NAME_WE)
  set(text ${RINKTOOL_DOCS}/${name}.txt)
  add_custom_command(
    OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RINKTOOL_DOCS}
    COMMAND sh -c "${RINKTOOL_GROFF} -man -Tutf8 -P-cbou \"$0\" | sed 's/$/\\r/' > \"$1\"" ${source} ${text}
    DEPENDS ${source}
    COMMENT "The manual page ${name} as text"
    VERBATIM)
  add_custom_target(doc-${name} ALL DEPENDS ${text})
  install(FILES ${text} DESTINATION .)
endfunction()
rink_man_page(${CMAKE_SOURCE_DIR}/doc/rinktool.1)

add_custom_command(
  OUTPUT ${RINKTOOL_DOCS}/README.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RINKTOOL_DOCS}
  COMMAND sh -c "sed 's/$/\\r/' \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/README.md ${RINKTOOL_DOCS}/README.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md
  VERBATIM)
add_custom_target(rinktool-readme ALL DEPENDS ${RINKTOOL_DOCS}/README.txt)
install(FILES ${RINKTOOL_DOCS}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rinktool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
