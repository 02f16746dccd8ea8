# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's platform, for the game's build and the fuzz targets' alike: the system's
# libraries as one target, and the sources of a web page's own seams, which only the web
# build compiles (paths from the source root).

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The rasters made with the game are compressed with it (engine/render/prebuilt_raster.h).
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_libraries INTERFACE)
target_link_libraries(platform_libraries INTERFACE PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::VORBISFILE
  PkgConfig::X11 PkgConfig::ZSTD nlohmann_json::nlohmann_json)
set(STARWRAP_BROWSER_SOURCES engine/platform/browser_services.cpp engine/render/font_files_bundled.cpp
  engine/render/display_watch_absent.cpp engine/render/prebuilt_raster_absent.cpp)
