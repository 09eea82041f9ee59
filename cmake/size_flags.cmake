# Optimisation of the shipped executable (Release, native): built for size, with the units whose
# loops touch every pixel built for speed.
#
# The stripped executable: 3.35 MB at -O3 throughout, 1.63 MB at -Os, 1.64 MB as built here.
# Nearly all of a frame's time is SDL's software drawing (a shared library, not built here); of
# the game's own code only the units below show in profiles of the home, scoring and first
# frames, so they keep -O3 (a source file's options come after its target's: its -O3 wins).
#
# Only the game's libraries and executable are built so: the bake tools and the test programs keep
# the build type's flags (the tools that link the engine get its units as built here).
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
    game/screens/ui_shapes.cpp)        # panels and curtains drawn pixel by pixel
foreach(target engine platform game pellavine)
  target_compile_options(${target} PRIVATE -Os)
endforeach()
# gold folds functions that compiled to the same code and whose address nothing takes ("safe":
# no two function pointers that differed become equal): 0.09 MB of template copies.
target_link_options(pellavine PRIVATE -fuse-ld=gold -Wl,--icf=safe)
foreach(src ${PV_SPEED_SOURCES})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${src})
    message(FATAL_ERROR "size_flags.cmake: ${src} is gone; keep the list of fast units true")
  endif()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${src} PROPERTIES COMPILE_OPTIONS -O3)
endforeach()
