# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's platform, for the game's build and the fuzz targets' alike: the system's
# libraries as one target, and the sources of a web page's own seams, which only the web
# build compiles (paths from the source root).

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_libraries INTERFACE)
target_link_libraries(platform_libraries INTERFACE PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::VORBISFILE
  PkgConfig::X11 nlohmann_json::nlohmann_json)
set(STARWRAP_BROWSER_SOURCES engine/platform/browser_services.cpp engine/render/font_files_bundled.cpp
  engine/render/display_watch_absent.cpp)
