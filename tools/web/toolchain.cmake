# SPDX-License-Identifier: GPL-3.0-or-later
# The web build: Debian's emscripten, with the libraries that tools/web/build-libs builds from
# Debian's own sources found first under STARWRAP_WEB_PREFIX.
# Configure-time checks run their test programs under node. A node with its own fetch would
# fetch the .wasm beside them as a URL and fail, so it is told to read the file instead.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "runs a web build's test programs")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT STARWRAP_WEB_PREFIX)
  set(STARWRAP_WEB_PREFIX "$ENV{STARWRAP_WEB_PREFIX}")
endif()
if(NOT STARWRAP_WEB_PREFIX)
  message(FATAL_ERROR "STARWRAP_WEB_PREFIX names no folder of web libraries (tools/web/build-libs makes one)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${STARWRAP_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${STARWRAP_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${STARWRAP_WEB_PREFIX}/lib/pkgconfig:${STARWRAP_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(CMAKE_C_FLAGS_INIT "-O2")
set(CMAKE_CXX_FLAGS_INIT "-O2")
# Debian's emscripten finds its JavaScript parser among Debian's node modules, which a node
# from elsewhere does not search by itself; linking runs it.
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
