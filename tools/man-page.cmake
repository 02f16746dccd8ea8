# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page is made from the program's own --help and --version by help2man, with the
# sections --help lacks from tools/starwrap.h2m. A cross build runs the program through its
# emulator (STARWRAP_RUNNABLE), and leaves the page out when it has none.

find_program(STARWRAP_HELP2MAN help2man)
if(NOT STARWRAP_HELP2MAN)
  message(FATAL_ERROR "The manual page is made with help2man, which is missing: install the Debian "
    "package help2man (apt-get install help2man).")
endif()

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No manual page: this cross build has no emulator to run the program with")
  return()
endif()

set(_starwrap_man_page "${CMAKE_BINARY_DIR}/starwrap.6")
add_custom_command(
  OUTPUT "${_starwrap_man_page}"
  COMMAND "${STARWRAP_HELP2MAN}" --no-info --no-discard-stderr --section 6
          --include "${CMAKE_SOURCE_DIR}/tools/starwrap.h2m" --output "${_starwrap_man_page}"
          "${STARWRAP_RUNNABLE}"
  DEPENDS starwrap "${CMAKE_SOURCE_DIR}/tools/starwrap.h2m"
  COMMENT "Manual page starwrap.6"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS "${_starwrap_man_page}")
install(FILES "${_starwrap_man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
