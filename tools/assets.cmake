# SPDX-License-Identifier: GPL-3.0-or-later
# Sound effects, music and the sprites' rasters are built from the sources under
# assets/ into ${CMAKE_BINARY_DIR}/assets; nothing derived is ever written beside the
# sources. Each output depends on its own source and build script only, so an
# edit rebuilds just that sound or track.

get_filename_component(STARWRAP_ASSET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(STARWRAP_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH
  "General MIDI sound font the music is rendered with")

function(starwrap_require_program var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "Building the game's sounds and music needs '${program}', "
      "which is missing: install the Debian package ${package} (apt-get install ${package}).")
  endif()
endfunction()

starwrap_require_program(STARWRAP_BASH bash bash)
starwrap_require_program(STARWRAP_SOX sox sox)
starwrap_require_program(STARWRAP_ABC2MIDI abc2midi abcmidi)
starwrap_require_program(STARWRAP_MFTEXT mftext abcmidi)
starwrap_require_program(STARWRAP_FLUIDSYNTH fluidsynth fluidsynth)
starwrap_require_program(STARWRAP_OGGENC oggenc vorbis-tools)
if(NOT EXISTS "${STARWRAP_SOUNDFONT}")
  message(FATAL_ERROR "The General MIDI sound font ${STARWRAP_SOUNDFONT} is missing: install the "
    "Debian package fluid-soundfont-gm (apt-get install fluid-soundfont-gm), or point "
    "STARWRAP_SOUNDFONT at another General MIDI sound font.")
endif()

set(_starwrap_sound_script "${STARWRAP_ASSET_ROOT}/tools/build_sound.sh")
set(_starwrap_music_script "${STARWRAP_ASSET_ROOT}/tools/build_music.sh")
set(_starwrap_script_lib "${STARWRAP_ASSET_ROOT}/tools/asset_build_lib.sh")
set(_starwrap_asset_outputs "")

file(GLOB _starwrap_recipes CONFIGURE_DEPENDS "${STARWRAP_ASSET_ROOT}/assets/sounds/*.sfx")
foreach(_recipe IN LISTS _starwrap_recipes)
  get_filename_component(_name "${_recipe}" NAME_WLE)
  set(_out "${CMAKE_BINARY_DIR}/assets/sounds/${_name}.wav")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" -E env "SOX=${STARWRAP_SOX}"
            "${STARWRAP_BASH}" "${_starwrap_sound_script}" "${_recipe}" "${_out}"
    DEPENDS "${_recipe}" "${_starwrap_sound_script}" "${_starwrap_script_lib}"
    COMMENT "Sound effect ${_name}.wav"
    VERBATIM)
  list(APPEND _starwrap_asset_outputs "${_out}")
endforeach()

file(GLOB _starwrap_scores CONFIGURE_DEPENDS "${STARWRAP_ASSET_ROOT}/assets/music/*.abc")
foreach(_score IN LISTS _starwrap_scores)
  get_filename_component(_name "${_score}" NAME_WLE)
  set(_out "${CMAKE_BINARY_DIR}/assets/music/${_name}.ogg")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" -E env
            "ABC2MIDI=${STARWRAP_ABC2MIDI}" "MFTEXT=${STARWRAP_MFTEXT}"
            "FLUIDSYNTH=${STARWRAP_FLUIDSYNTH}" "SOX=${STARWRAP_SOX}"
            "OGGENC=${STARWRAP_OGGENC}" "SOUNDFONT=${STARWRAP_SOUNDFONT}"
            "${STARWRAP_BASH}" "${_starwrap_music_script}" "${_score}" "${_out}"
    DEPENDS "${_score}" "${_starwrap_music_script}" "${_starwrap_script_lib}" "${STARWRAP_SOUNDFONT}"
    COMMENT "Music ${_name}.ogg"
    VERBATIM)
  list(APPEND _starwrap_asset_outputs "${_out}")
endforeach()

# The sprites' rasters at the scales a start uses (a window up to 899 pixels high and headless
# runs: 1; a 1080-pixel view, a phone's page: 1.5), made as the game makes them, so that a
# start with an empty raster cache rasterises nothing (engine/render/prebuilt_raster.h). The
# tool is the engine's own code; a change to the rasteriser's files makes them again.
# A cross build leaves them out unless asked: under an emulator they take many times as long.
if(CMAKE_CROSSCOMPILING)
  set(_starwrap_raster_scales "")
else()
  set(_starwrap_raster_scales "1;1.5")
endif()
set(STARWRAP_PREBUILT_RASTER_SCALES "${_starwrap_raster_scales}" CACHE STRING
  "Raster scales the sprites are made at when the game is built (empty: none, each start rasterises)")
if(STARWRAP_PREBUILT_RASTER_SCALES AND NOT EMSCRIPTEN AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR))
  add_executable(starwrap_rasters "${STARWRAP_ASSET_ROOT}/tools/prebuilt-rasters/main.cpp")
  target_link_libraries(starwrap_rasters PRIVATE engine)
  # The tool and the code that makes and writes a raster, not the whole engine it links:
  # any engine change would make every raster again.
  set(_starwrap_raster_code "${STARWRAP_ASSET_ROOT}/tools/prebuilt-rasters/main.cpp")
  foreach(_source IN ITEMS raster_cache.cpp prebuilt_raster.cpp image_header.cpp)
    list(APPEND _starwrap_raster_code "${STARWRAP_ASSET_ROOT}/engine/render/${_source}")
  endforeach()
  # Stamps by the scales they were made at, so other scales make the rasters again.
  string(REPLACE ";" "-" _starwrap_stamp_scales "${STARWRAP_PREBUILT_RASTER_SCALES}")
  set(_starwrap_stamps "${CMAKE_BINARY_DIR}/raster-stamps/x${_starwrap_stamp_scales}")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/assets/rasters" "${_starwrap_stamps}")
  file(GLOB _starwrap_svgs CONFIGURE_DEPENDS "${STARWRAP_ASSET_ROOT}/assets/sprites/*.svg")
  foreach(_svg IN LISTS _starwrap_svgs)
    get_filename_component(_name "${_svg}" NAME_WLE)
    # A stamp, since a raster too large is made at a lower scale, named by that one.
    set(_stamp "${_starwrap_stamps}/${_name}")
    add_custom_command(
      OUTPUT "${_stamp}"
      COMMAND starwrap_rasters "${_svg}" "${CMAKE_BINARY_DIR}/assets/rasters/${_name}" ${STARWRAP_PREBUILT_RASTER_SCALES}
      COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
      DEPENDS "${_svg}" ${_starwrap_raster_code}
      COMMENT "Sprite rasters ${_name}"
      VERBATIM)
    list(APPEND _starwrap_asset_outputs "${_stamp}")
  endforeach()
endif()

add_custom_target(assets ALL DEPENDS ${_starwrap_asset_outputs})

# The game and its tests load the built sounds, so they come after them. The
# test target is defined after this file is included, hence the deferred call.
function(starwrap_depend_on_assets)
  foreach(_target IN ITEMS starwrap starwrap_tests)
    if(TARGET ${_target})
      add_dependencies(${_target} assets)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL starwrap_depend_on_assets)
