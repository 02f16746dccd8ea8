# SPDX-License-Identifier: GPL-3.0-or-later
# The software rasteriser's drawing path, picked for the processor the build is for: SSE2
# where the compiler targets it (x86, and a browser's wasm SIMD through Emscripten), plain C++
# everywhere else (arm64, armhf, ppc64el, s390x, riscv64, or x86 built with -mno-sse2). Sets
# STARWRAP_RASTER_UNUSED, the path source the build leaves out (from the source root),
# STARWRAP_RASTER_DEFINITIONS for the engine, and STARWRAP_RASTER_PATH, the one taken.

include(CheckCXXSourceCompiles)
get_filename_component(_starwrap_raster_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(EMSCRIPTEN)
  set(STARWRAP_RASTER_PATH sse2)
  set_source_files_properties("${_starwrap_raster_root}/engine/render/raster_path_sse2.cpp"
    PROPERTIES COMPILE_OPTIONS "-msimd128;-msse2")
else()
  check_cxx_source_compiles("#include <emmintrin.h>
    #ifndef __SSE2__
    #error no SSE2
    #endif
    int main() { return _mm_cvtsi128_si32(_mm_setzero_si128()); }" STARWRAP_HAVE_SSE2)
  if(STARWRAP_HAVE_SSE2)
    set(STARWRAP_RASTER_PATH sse2)
  else()
    set(STARWRAP_RASTER_PATH scalar)
  endif()
endif()

set(STARWRAP_RASTER_DEFINITIONS "")
if(STARWRAP_RASTER_PATH STREQUAL "sse2")
  list(APPEND STARWRAP_RASTER_DEFINITIONS STARWRAP_RASTER_SSE2)
  set(STARWRAP_RASTER_UNUSED engine/render/raster_path_scalar.cpp)
  # An AVX2 build of the SSE2 path picked at load, where the compiler builds a function
  # (templates included) for two processors and the system resolves the pick; the same
  # compilers build the filtered runs four pixels to a register for AVX2 (target attributes).
  if(NOT EMSCRIPTEN)
    check_cxx_source_compiles("
      template <int N> __attribute__((target_clones(\"avx2\", \"default\"))) int Twice(int v) { return v * N; }
      int main(int argc, char**) { return Twice<2>(argc) - 2; }" STARWRAP_HAVE_AVX2_CLONES)
    if(STARWRAP_HAVE_AVX2_CLONES)
      list(APPEND STARWRAP_RASTER_DEFINITIONS STARWRAP_AVX2_CLONES)
    endif()
  endif()
else()
  set(STARWRAP_RASTER_UNUSED engine/render/raster_path_sse2.cpp)
endif()
set(_starwrap_raster_note "")
if(STARWRAP_HAVE_AVX2_CLONES)
  set(_starwrap_raster_note ", with an AVX2 build")
endif()
message(STATUS "Software rasteriser: the ${STARWRAP_RASTER_PATH} path${_starwrap_raster_note}")
