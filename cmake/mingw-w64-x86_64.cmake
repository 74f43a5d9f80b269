# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model, which GoogleTest and
# std::thread need); the programs are linked statically and run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# libzip and pugixml, which Debian ships for Linux only, cross-built by
# scripts/build-windows-deps.sh into this prefix (OFF: none, while they are being built).
if(NOT DEFINED TREVALLO_WINDOWS_DEPS)
  if(DEFINED ENV{TREVALLO_WINDOWS_DEPS})
    set(TREVALLO_WINDOWS_DEPS "$ENV{TREVALLO_WINDOWS_DEPS}")
  else()
    set(TREVALLO_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows-deps/prefix")
  endif()
endif()
if(TREVALLO_WINDOWS_DEPS)
  get_filename_component(TREVALLO_WINDOWS_DEPS "${TREVALLO_WINDOWS_DEPS}" ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TREVALLO_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without the MinGW runtime DLLs beside them the programs exit at once under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ...and find modules pick the static library where there is one (zlib: libz.a, not libz.dll.a).
set(ZLIB_USE_STATIC_LIBS ON)

# Wine, with one more start for a program it failed to start at all (see the script).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
