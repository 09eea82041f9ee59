# Optimisation of the shipped executable (Release, native): built for size, with the units whose
# loops touch every pixel, and the few that do a frame's own work, built for speed.
#
# The stripped executable: 3.35 MB at -O3 throughout, 1.63 MB at -Os, 1.37 MB as built here.
# Nearly all of a frame's time is SDL's software drawing (a shared library, not built here); of
# the game's own code only the units below show in profiles of the home, scoring and first
# frames, so they keep -O3 (a source file's options come after its target's: its -O3 wins).
#
# Only the game's libraries and executable are built so: the files of the bake tools, tests and
# benchmarks keep the build type's flags, and they link the libraries as built here (without the
# link-time step below, so the benchmarks time the same -Os and -O3 code).
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR EMSCRIPTEN OR PELLAVINE_SANITIZE
   OR PELLAVINE_FUZZ)
  return()
endif()

set(PV_SPEED_SOURCES
    engine/render/soft_stretch.cpp     # the stretched copies of the light rays, the spotlight
    engine/render/sdl_renderer.cpp     # quads, tinted and turned copies, texture uploads
    engine/render/image_codec.cpp      # decoding, premultiplying
    engine/render/decode_cache.cpp
    engine/assets/asset_store.cpp      # the doll's pictures copied onto its live page
    engine/ui/text.cpp                 # glyph pixels into a text's picture
    game/screens/ui_shapes.cpp         # panels and curtains drawn pixel by pixel
    # A frame's own work, each frame: the walk that lists what draws, the transforms it
    # composes, particles moved and drawn, the doll's bones posed. At -Os the engine's frame
    # took 1.3 times as long.
    engine/render/draw_system.cpp
    engine/core/rect_transform.cpp
    engine/core/engine.cpp
    engine/particles/particle_system.cpp
    engine/skeleton/skeleton.cpp
    engine/skeleton/skeleton_animation.cpp)
foreach(target engine platform game pellavine)
  target_compile_options(${target} PRIVATE -Os)
endforeach()
# Link-time optimisation for the executable alone (a further 0.23 MB): the libraries carry both
# their intermediate code and ordinary objects, and every other program (tests, benchmarks, bake
# tools) links the ordinary ones, so their links stay as quick as before. (It also merges
# identical functions, which left gold's folding of them nothing to gain.)
foreach(target engine platform game pellavine)
  target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
endforeach()
add_link_options(-fno-lto)   # the programs made after this line
target_link_options(pellavine PRIVATE -flto=auto)
# The position-independent executable's relative relocations as a packed table (glibc 2.36 and
# binutils 2.38 on): 0.08 MB.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" PV_LINKER_PACKS_RELOCS)
if(PV_LINKER_PACKS_RELOCS)
  target_link_options(pellavine PRIVATE -Wl,-z,pack-relative-relocs)
endif()
foreach(src ${PV_SPEED_SOURCES})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${src})
    message(FATAL_ERROR "size_flags.cmake: ${src} is gone; keep the list of fast units true")
  endif()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${src} PROPERTIES COMPILE_OPTIONS -O3)
endforeach()
