# The Windows zip (cpack -G ZIP): the three programs, the README and the manual as text,
# with Windows line ends so that every editor shows them.
install(TARGETS rinktool rinktool-sample RUNTIME DESTINATION .)
if(TARGET rinktool-export)
  install(TARGETS rinktool-export RUNTIME DESTINATION .)
endif()

find_program(RINKTOOL_GROFF groff REQUIRED)
set(RINKTOOL_DOCS ${CMAKE_BINARY_DIR}/doc)
add_custom_command(
  OUTPUT ${RINKTOOL_DOCS}/rinktool.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RINKTOOL_DOCS}
  COMMAND sh -c "${RINKTOOL_GROFF} -man -Tutf8 -P-cbou \"$0\" | sed 's/$/\\r/' > \"$1\""
          ${CMAKE_SOURCE_DIR}/doc/rinktool.1 ${RINKTOOL_DOCS}/rinktool.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/rinktool.1
  COMMENT "The manual as text"
  VERBATIM)
add_custom_command(
  OUTPUT ${RINKTOOL_DOCS}/README.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RINKTOOL_DOCS}
  COMMAND sh -c "sed 's/$/\\r/' \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/README.md ${RINKTOOL_DOCS}/README.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md
  VERBATIM)
add_custom_target(rinktool-docs ALL DEPENDS ${RINKTOOL_DOCS}/rinktool.txt ${RINKTOOL_DOCS}/README.txt)
install(FILES ${RINKTOOL_DOCS}/README.txt ${RINKTOOL_DOCS}/rinktool.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rinktool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
