# The Windows zip (cpack -G ZIP). The programs and their manual pages as text install
# themselves (rink_program); here are the documents beside them, with Windows line ends so
# that every editor shows them: README.txt, LICENSE.txt and CHANGES.txt (when the source
# tree has one).
file(GLOB rinktool_changes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGES)
set(rinktool_docs README.md:README.txt packaging/copyright:LICENSE.txt)
if(rinktool_changes)
  list(APPEND rinktool_docs CHANGES:CHANGES.txt)
endif()
set(rinktool_doc_outputs)
foreach(doc ${rinktool_docs})
  string(REPLACE ":" ";" doc ${doc})
  list(GET doc 0 source)
  list(GET doc 1 name)
  set(output ${CMAKE_BINARY_DIR}/doc/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "sed 's/$/\\r/' \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${source} ${output}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND rinktool_doc_outputs ${output})
  install(FILES ${output} DESTINATION .)
endforeach()
add_custom_target(rinktool-docs ALL DEPENDS ${rinktool_doc_outputs})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rinktool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
