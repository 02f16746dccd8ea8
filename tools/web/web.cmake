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
    "-sEXPORTED_FUNCTIONS=['_main','_starwrap_dump','_starwrap_back','_starwrap_cover','_starwrap_covered_edges','_starwrap_storage_problem']"
    # SDL's audio calls these from its inline JavaScript (a file: the names start with "$",
    # which the build tools would rewrite on a command line).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS']")
  # The packed data is made at the link, so an edited scene, text or sprite must relink.
  file(GLOB_RECURSE _web_packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" ${_web_packed})
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
  configure_file("${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_BINARY_DIR}/manifest.webmanifest" COPYONLY)
  starwrap_web_icons()
  starwrap_web_offline(${target})
endfunction()

# The home-screen icons and the favicon, drawn from the game's own icon: plain ones, and a
# maskable one whose art keeps inside the middle 80 % a phone may cut to a circle or a squircle.
set(STARWRAP_WEB_ICONS icon-192.png icon-512.png icon-maskable-512.png favicon.png)
function(starwrap_web_icons)
  find_program(STARWRAP_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_svg "${CMAKE_SOURCE_DIR}/assets/sprites/game_icon.svg")
  set(_out "${CMAKE_BINARY_DIR}")
  add_custom_command(OUTPUT ${STARWRAP_WEB_ICONS}
    COMMAND "${STARWRAP_RSVG_CONVERT}" -w 192 -h 192 -o "${_out}/icon-192.png" "${_svg}"
    COMMAND "${STARWRAP_RSVG_CONVERT}" -w 512 -h 512 -o "${_out}/icon-512.png" "${_svg}"
    COMMAND "${STARWRAP_RSVG_CONVERT}" -w 410 -h 410 --page-width 512 --page-height 512 --left 51 --top 51
      --background-color "#05060f" -o "${_out}/icon-maskable-512.png" "${_svg}"
    COMMAND "${STARWRAP_RSVG_CONVERT}" -w 48 -h 48 -o "${_out}/favicon.png" "${_svg}"
    DEPENDS "${_svg}" WORKING_DIRECTORY "${_out}" VERBATIM)
  add_custom_target(web_icons ALL DEPENDS ${STARWRAP_WEB_ICONS})
endfunction()

# The service worker that keeps the game for offline play: every file of the page with its
# SHA-256, and the build's version (made from them) in the cache's name. A file added to the
# page goes into STARWRAP_WEB_FILES.
set(STARWRAP_WEB_FILES index.html starwrap.js starwrap.wasm starwrap.data manifest.webmanifest ${STARWRAP_WEB_ICONS})
function(starwrap_web_offline target)
  set(_depends)
  foreach(_file IN LISTS STARWRAP_WEB_FILES)
    list(APPEND _depends "${CMAKE_BINARY_DIR}/${_file}")
  endforeach()
  string(REPLACE ";" "," _files "${STARWRAP_WEB_FILES}")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
    COMMAND "${CMAKE_COMMAND}" -DTREE=${CMAKE_BINARY_DIR} -DFILES=${_files}
      -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P "${CMAKE_SOURCE_DIR}/tools/web/offline.cmake"
    DEPENDS ${_depends} ${target} web_icons "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/tools/web/offline.cmake"
    VERBATIM)
  add_custom_target(web_offline ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
endfunction()
