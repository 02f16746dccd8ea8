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
# WebAssembly's own exceptions: a throw unwinds inside the code, where Emscripten's exceptions
# in JavaScript call out of it and back around every call that a destructor follows (a third
# of a slowed page's main went on those crossings).
target_compile_options(platform_libraries INTERFACE -fwasm-exceptions)
target_link_options(platform_libraries INTERFACE -fwasm-exceptions)
set(STARWRAP_DATA_ASSETS "/assets")
set(STARWRAP_DATA_BUILT "/built")
set(STARWRAP_DATA_FONTS "/fonts")

# Each family the data names (and the default one) travels as its regular face, named after
# the family, found the way the desktop finds it: through the system's fontconfig. It is cut
# down to the letters a Latin text can use (a whole face is most of a megabyte of other
# scripts); the hinting stays, so the letters are drawn as on the desktop.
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
find_program(STARWRAP_FONT_SUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT STARWRAP_FONT_SUBSET)
  message(FATAL_ERROR "the web build cuts its fonts down with pyftsubset: install the Debian package fonttools")
endif()
set(_web_letters "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2122,U+2190-2195,U+FFFD")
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
  set(_cut "${_web_fonts}/${_family}${_extension}")
  if(NOT EXISTS "${_cut}" OR "${_font_file}" IS_NEWER_THAN "${_cut}")
    execute_process(COMMAND "${STARWRAP_FONT_SUBSET}" "${_font_file}" "--output-file=${_cut}"
      "--unicodes=${_web_letters}" --layout-features=* --notdef-outline
      RESULT_VARIABLE _result ERROR_VARIABLE _why)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "pyftsubset could not cut down ${_font_file}: ${_why}")
    endif()
  endif()
endforeach()

# The page loads only what its home screen needs before the first frame: the code, the data
# files, the fonts and the sounds the home scene names. The other sounds and the music are
# files of their own under later/, which the page fetches once the home screen shows, in the
# order later.txt lists them (the game reads the same list to know what is on its way). The
# sounds are Vorbis, as a phone game ships them; the music is the desktop's 48 kHz stereo
# Vorbis at a lower quality, so it still streams.
set(_web_first "${CMAKE_BINARY_DIR}/web-first")
set(_web_later "${CMAKE_BINARY_DIR}/later")
file(MAKE_DIRECTORY "${_web_first}/sounds" "${_web_later}/sounds" "${_web_later}/music")
file(READ "${CMAKE_SOURCE_DIR}/assets/scenes/Home.json" _home_scene)
file(GLOB _web_recipes CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sounds/*.sfx")
file(GLOB _web_scores CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/music/*.abc")
set(_web_first_files "")
set(_web_later_sounds "")
set(_web_sound_outputs "")
foreach(_recipe IN LISTS _web_recipes)
  get_filename_component(_name "${_recipe}" NAME_WLE)
  string(FIND "${_home_scene}" "\"${_name}\"" _at_home)
  if(_at_home GREATER -1)
    set(_out "${_web_first}/sounds/${_name}.ogg")
    list(APPEND _web_first_files "${_out}")
  else()
    set(_out "${_web_later}/sounds/${_name}.ogg")
    list(APPEND _web_later_sounds "sounds/${_name}.ogg")
  endif()
  list(APPEND _web_sound_outputs "${_name}|${_out}")
endforeach()
# The home screen's track first, then the levels' in the order they come, then the rest.
set(_web_later_music "music/home.ogg")
foreach(_wanted IN ITEMS "^level_" "")
  foreach(_score IN LISTS _web_scores)
    get_filename_component(_name "${_score}" NAME_WLE)
    if(_name MATCHES "${_wanted}" AND NOT _name STREQUAL "home")
      list(APPEND _web_later_music "music/${_name}.ogg")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _web_later_music)

# After tools/assets.cmake, whose tools and built sounds these start from.
function(starwrap_web_audio)
  foreach(_pair IN LISTS _web_sound_outputs)
    string(REPLACE "|" ";" _pair "${_pair}")
    list(GET _pair 0 _name)
    list(GET _pair 1 _out)
    add_custom_command(OUTPUT "${_out}"
      COMMAND "${STARWRAP_OGGENC}" -Q -q 4 --serial 1 -o "${_out}" "${CMAKE_BINARY_DIR}/assets/sounds/${_name}.wav"
      DEPENDS "${CMAKE_BINARY_DIR}/assets/sounds/${_name}.wav"
      COMMENT "Page sound ${_name}.ogg" VERBATIM)
  endforeach()
  foreach(_score IN LISTS _web_scores)
    get_filename_component(_name "${_score}" NAME_WLE)
    add_custom_command(OUTPUT "${_web_later}/music/${_name}.ogg"
      COMMAND "${CMAKE_COMMAND}" -E env "ABC2MIDI=${STARWRAP_ABC2MIDI}" "MFTEXT=${STARWRAP_MFTEXT}"
              "FLUIDSYNTH=${STARWRAP_FLUIDSYNTH}" "SOX=${STARWRAP_SOX}" "OGGENC=${STARWRAP_OGGENC}"
              "SOUNDFONT=${STARWRAP_SOUNDFONT}" OGG_QUALITY=0
              "${STARWRAP_BASH}" "${_starwrap_music_script}" "${_score}" "${_web_later}/music/${_name}.ogg"
      DEPENDS "${_score}" "${_starwrap_music_script}" "${_starwrap_script_lib}" "${STARWRAP_SOUNDFONT}"
      COMMENT "Page music ${_name}.ogg" VERBATIM)
  endforeach()
  add_custom_target(web_files DEPENDS ${_web_first_files} ${_web_later_outputs})
endfunction()
cmake_language(DEFER CALL starwrap_web_audio)

set(_web_later_files ${_web_later_sounds} ${_web_later_music})
list(JOIN _web_later_files "\n" _later_list)
file(CONFIGURE OUTPUT "${_web_first}/later.txt" CONTENT "${_later_list}\n")
list(APPEND _web_first_files "${_web_first}/later.txt")
list(TRANSFORM _web_later_files PREPEND "later/" OUTPUT_VARIABLE _web_served_later)
list(TRANSFORM _web_later_files PREPEND "${_web_later}/" OUTPUT_VARIABLE _web_later_outputs)

function(starwrap_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME starwrap SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${STARWRAP_DATA_ASSETS}"
    "SHELL:--preload-file ${_web_first}@${STARWRAP_DATA_BUILT}"
    "SHELL:--preload-file ${_web_fonts}@${STARWRAP_DATA_FONTS}"
    "SHELL:--exclude-file *.abc" "SHELL:--exclude-file *.sfx"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/later_files.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/drawing_size.js"
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sGL_PREINITIALIZED_CONTEXT=1
    # SDL's renderer draws with WebGL 1's own calls: turning on each of the browser's extensions
    # (Emscripten's default) cost a slowed phone some 100 ms of its start.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    "-sEXPORTED_FUNCTIONS=['_main','_starwrap_dump','_starwrap_scenes','_starwrap_arrived','_starwrap_back','_starwrap_cover','_starwrap_covered_edges','_starwrap_storage_problem']"
    # SDL's audio calls these from its inline JavaScript (a file: the names start with "$",
    # which the build tools would rewrite on a command line).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_library_functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','ccall']")
  # The packed data is made at the link, so an edited scene, text or sprite must relink.
  file(GLOB_RECURSE _web_packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js"
    "${CMAKE_SOURCE_DIR}/web/later_files.js" "${CMAKE_SOURCE_DIR}/web/drawing_size.js" ${_web_first_files} ${_web_packed})
  add_dependencies(${target} web_files)
  # Beside each file, its gzip and (with Debian's brotli) brotli copy, for a host to serve.
  add_custom_target(web_precompressed ALL
    COMMAND "${STARWRAP_BASH}" "${CMAKE_SOURCE_DIR}/tools/web/precompress" "${CMAKE_BINARY_DIR}" VERBATIM)
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
  configure_file("${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_BINARY_DIR}/manifest.webmanifest" COPYONLY)
  starwrap_web_icons()
  starwrap_web_offline(${target})
  add_dependencies(web_precompressed ${target} web_files web_offline)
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
# page goes into STARWRAP_WEB_FILES. The later files are in it, so that a game played offline
# has its music and every sound, and files.txt, which a headless page reads to fetch them.
set(STARWRAP_WEB_FILES index.html starwrap.js starwrap.wasm starwrap.data manifest.webmanifest ${STARWRAP_WEB_ICONS}
  files.txt ${_web_served_later})
# Every file the page is served, the first load first, and the service worker itself: for the
# precompressed copies.
list(JOIN STARWRAP_WEB_FILES "\n" _served)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/files.txt" CONTENT "${_served}\nsw.js\n")
function(starwrap_web_offline target)
  set(_depends)
  foreach(_file IN LISTS STARWRAP_WEB_FILES)
    list(APPEND _depends "${CMAKE_BINARY_DIR}/${_file}")
  endforeach()
  string(REPLACE ";" "," _files "${STARWRAP_WEB_FILES}")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
    COMMAND "${CMAKE_COMMAND}" -DTREE=${CMAKE_BINARY_DIR} -DFILES=${_files}
      -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P "${CMAKE_SOURCE_DIR}/tools/web/offline.cmake"
    DEPENDS ${_depends} ${target} web_icons web_files "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/tools/web/offline.cmake"
    VERBATIM)
  add_custom_target(web_offline ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
endfunction()
