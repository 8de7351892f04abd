# Cross-compiling the Windows programs with Debian's MinGW-w64 (g++-mingw-w64-x86-64), its
# -posix compilers (the C++ runtime's threads through winpthreads, as GoogleTest wants them):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RINKTOOL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RINKTOOL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RINKTOOL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RINKTOOL_MINGW}-windres)

# Headers and libraries of the target only; programs (the build's tools) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RINKTOOL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
