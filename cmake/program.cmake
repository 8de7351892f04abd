# rink_program(NAME [SOURCES file...] [DIR folder] [LIBRARIES target...])
#
# A program of the project, made the same way for each of them:
# - its sources: SOURCES, and every .cpp of DIR (given from the top of the source tree)
#   except those a library of LIBRARIES already compiles, so that no file is compiled twice;
# - built at the top of the build tree, where the tests and the manual's examples find it;
# - the C++ runtime linked in: a shared libstdc++ (with libm and libgcc_s) costs every start
#   its symbol binding and about 1.4 MB of resident pages, more than the editor with its
#   tables. Sanitizer and fuzzer builds keep the shared runtime their interceptors expect;
# - its manual page doc/NAME.1, which every program has, with this build's version in its
#   footer so that the pages in the source tree need no edit for a release;
# - installed with the page: bin/NAME and man1/NAME.1.gz on Linux (and so in the Debian
#   package), NAME.exe and the page as text, NAME.txt, at the top of the Windows zip.
include_guard(GLOBAL)

if(WIN32)
  find_program(RINKTOOL_GROFF groff REQUIRED)
  mark_as_advanced(RINKTOOL_GROFF)
else()
  find_program(RINKTOOL_GZIP gzip REQUIRED)
  mark_as_advanced(RINKTOOL_GZIP)
endif()

function(rink_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR" "SOURCES;LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rink_program(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  set(srcs)
  foreach(src ${arg_SOURCES})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    list(APPEND srcs ${src})
  endforeach()
  if(arg_DIR)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${arg_DIR}/*.cpp)
    foreach(lib ${arg_LIBRARIES})
      if(TARGET ${lib})
        get_target_property(lib_srcs ${lib} SOURCES)
        get_target_property(lib_dir ${lib} SOURCE_DIR)
        foreach(src ${lib_srcs})
          cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${lib_dir})
          list(REMOVE_ITEM dir_srcs ${src})
        endforeach()
      endif()
    endforeach()
    list(APPEND srcs ${dir_srcs})
  endif()
  rink_platform_sources(srcs)
  if(NOT srcs)
    message(FATAL_ERROR "rink_program(${name}): no sources")
  endif()

  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(NOT RINKTOOL_SANITIZE AND NOT RINKTOOL_FUZZ)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()

  set(source ${CMAKE_SOURCE_DIR}/doc/${name}.1)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "rink_program(${name}): the program has no manual page doc/${name}.1")
  endif()
  set(page ${CMAKE_BINARY_DIR}/doc/${name}.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "(\n\\.TH [^\n]*\")rinktool [0-9][0-9.]*\"" "\\1rinktool ${PROJECT_VERSION}\""
         text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  file(WRITE ${page}.new "${text}")
  configure_file(${page}.new ${page} COPYONLY)  # rewritten only when changed

  if(WIN32)
    # Text with Windows line ends, so that every editor shows it.
    set(output ${CMAKE_BINARY_DIR}/doc/${name}.txt)
    add_custom_command(
      OUTPUT ${output}
      COMMAND sh -c "${RINKTOOL_GROFF} -man -Tutf8 -P-cbou \"$0\" | sed 's/$/\\r/' > \"$1\"" ${page} ${output}
      DEPENDS ${page}
      COMMENT "The manual page ${name}(1) as text"
      VERBATIM)
    install(TARGETS ${name} RUNTIME DESTINATION .)
    install(FILES ${output} DESTINATION .)
  else()
    # Compressed the way Debian ships manual pages (no name or time stamp in the header).
    set(output ${page}.gz)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${RINKTOOL_GZIP} -9 -n -c ${page} > ${output}
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${name}(1)"
      VERBATIM)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  add_custom_target(${name}-manual ALL DEPENDS ${output})
endfunction()
