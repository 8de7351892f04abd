# rink_man_page(PAGE): installs a manual page of doc/, compressed as Debian ships them when
# gzip is at hand, with the version of this build in its footer.
include_guard(GLOBAL)

function(rink_man_page source)
  get_filename_component(name ${source} NAME)
  set(page ${CMAKE_BINARY_DIR}/doc/${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "(\n\\.TH [^\n]*\")rinktool [0-9][0-9.]*\"" "\\1rinktool ${PROJECT_VERSION}\""
         text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  file(WRITE ${page}.new "${text}")
  configure_file(${page}.new ${page} COPYONLY)
  find_program(RINKTOOL_GZIP gzip)
  if(RINKTOOL_GZIP)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${RINKTOOL_GZIP} -9 -n -c ${page} > ${page}.gz
      DEPENDS ${page} VERBATIM)
    string(REPLACE "." "-" target ${name})
    add_custom_target(man-${target} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
