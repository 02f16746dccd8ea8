# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's platform: the libraries tools/web/build-libs built from Debian's sources,
# the game's data and fonts packed for the page, and the page itself.

set(_web_prefix "${STARWRAP_WEB_PREFIX}")
foreach(_lib SDL2 SDL2_image SDL2_ttf freetype vorbisfile vorbis ogg)
  if(NOT EXISTS "${_web_prefix}/lib/lib${_lib}.a")
    message(FATAL_ERROR "${_web_prefix}/lib/lib${_lib}.a is missing: run tools/web/build-libs first")
  endif()
endforeach()

# The JSON library is headers only; its folder alone is shown to the compiler, never the
# host's whole include tree.
set(_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_web_include}")
file(CREATE_LINK /usr/include/nlohmann "${_web_include}/nlohmann" SYMBOLIC)

add_library(platform_libraries INTERFACE)
target_include_directories(platform_libraries SYSTEM INTERFACE "${_web_prefix}/include/SDL2" "${_web_prefix}/include"
  "${_web_include}")
target_link_libraries(platform_libraries INTERFACE
  "${_web_prefix}/lib/libSDL2_ttf.a" "${_web_prefix}/lib/libfreetype.a" "${_web_prefix}/lib/libSDL2_image.a"
  "${_web_prefix}/lib/libSDL2.a" "${_web_prefix}/lib/libvorbisfile.a" "${_web_prefix}/lib/libvorbis.a"
  "${_web_prefix}/lib/libogg.a")
target_compile_options(platform_libraries INTERFACE -fexceptions)
target_link_options(platform_libraries INTERFACE -fexceptions)
set(STARWRAP_DATA_ASSETS "/assets")
set(STARWRAP_DATA_BUILT "/built")
set(STARWRAP_DATA_FONTS "/fonts")

# Each family the data names (and the default one) travels as its regular face, named after
# the family, found the way the desktop finds it: through the system's fontconfig.
set(_web_fonts "${CMAKE_BINARY_DIR}/web-fonts")
file(MAKE_DIRECTORY "${_web_fonts}")
file(GLOB _web_data CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/scenes/*.json" "${CMAKE_SOURCE_DIR}/assets/templates/*.json")
set(_web_families "DejaVu Sans")
foreach(_file IN LISTS _web_data)
  file(STRINGS "${_file}" _lines REGEX "\"font\": *\"[^\"]+\"")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE ".*\"font\": *\"([^\"]+)\".*" "\\1" _family "${_line}")
    list(APPEND _web_families "${_family}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _web_families)
find_program(STARWRAP_FC_MATCH fc-match NO_CMAKE_FIND_ROOT_PATH REQUIRED)
foreach(_family IN LISTS _web_families)
  execute_process(COMMAND "${STARWRAP_FC_MATCH}" -f "%{family[0]}|%{file}" "${_family}:style=Regular"
    OUTPUT_VARIABLE _match RESULT_VARIABLE _result)
  string(REPLACE "|" ";" _match "${_match}")
  list(GET _match 0 _found_family)
  if(NOT _result EQUAL 0 OR NOT _found_family STREQUAL _family)
    message(FATAL_ERROR "the font family \"${_family}\" named in the game's data is not installed "
      "(tools/install-deps installs the game's fonts)")
  endif()
  list(GET _match 1 _font_file)
  get_filename_component(_extension "${_font_file}" LAST_EXT)
  configure_file("${_font_file}" "${_web_fonts}/${_family}${_extension}" COPYONLY)
endforeach()

function(starwrap_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME starwrap SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${STARWRAP_DATA_ASSETS}"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@${STARWRAP_DATA_BUILT}"
    "SHELL:--preload-file ${_web_fonts}@${STARWRAP_DATA_FONTS}"
    "SHELL:--exclude-file *.abc" "SHELL:--exclude-file *.sfx"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_FUNCTIONS=['_main','_starwrap_dump']"
    # SDL's audio calls these from its inline JavaScript (a file: the names start with "$",
    # which the build tools would rewrite on a command line).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
endfunction()
