# The Windows build (cross-compiled with cmake/toolchain-mingw64.cmake): the console backend
# in place of ncurses, programs linked statically so that they need no DLL beside the
# system's, and the tests run under Wine.
file(GLOB terminal_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/console/terminal/*_win32.cpp)
add_library(rink_terminal STATIC ${terminal_srcs})
target_include_directories(rink_terminal PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(rink_terminal PUBLIC rink_console)

add_link_options(-static)

# GCC 12 at -O2 warns falsely inside libstdc++'s string and vector code (its bugs 105329
# and 105651: "accessing 9223372036854775810 or more bytes"; and "reading 1 or more bytes
# from a region of size 0" when a vector::insert reallocates); the Linux build, at -O0 and
# under the sanitizers, checks the same code for real overflows. Set before any target is
# made, so that the libraries are compiled alike and warnings can be errors here too.
add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)

# The tests' emulator: Wine in a prefix of this tree.
set(RINKTOOL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_SOURCE_DIR}/tools/wine/run.sh.in ${CMAKE_BINARY_DIR}/wine-run
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# GoogleTest from Debian's sources, built with the cross compiler.
if(RINKTOOL_TESTS)
  set(RINKTOOL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${RINKTOOL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Tests that drive POSIX itself (fork, signals, permissions, links, inotify, lpr on PATH)
  # or the Linux programs, and the test of the terminal's key-sequence reader (the console
  # backend reads key events instead).
  set(RINKTOOL_POSIX_TESTS db/loading_test.cpp db/saving_test.cpp db/sample_test.cpp db/output_guard_test.cpp
                           db/save_set_posix_test.cpp db/save_race_test.cpp browser/command_line_test.cpp
                           tools/export_test.cpp tools/import_test.cpp tools/diff_test.cpp tools/conventions_test.cpp
                           tools/recovery_notice_test.cpp tools/site_test.cpp tools/site_output_test.cpp
                           tools/site_index_test.cpp tools/site_teams_test.cpp tools/site_where_test.cpp
                           tools/export_where_test.cpp
                           browser/event_test.cpp browser/printer_test.cpp
                           console/key_reader_test.cpp console/signal_ignore_test.cpp)
  # The Linux build tree, whose programs the Wine end-to-end test compares with.
  set(RINKTOOL_LINUX_BUILD "" CACHE PATH "The Linux build tree the Wine end-to-end test compares with")
endif()
