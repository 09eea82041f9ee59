# Game data folder (${PV_DATA_DIR}): art baked from SVG, shipped files copied, one bake report.
#
#   assets/art/<path>.svg    -> art/<path>.png         (tools/bake_svg, sizes from bake.json files)
#   art/<path>.png           -> data/<path>.png        quantised (cmake/ship_png.sh, pngquant;
#                                                      optipng where it ships unquantised)
#   assets/data/<path>       -> data/<path>            (JSON compacted, text assets)
#   assets/fonts/<path>      -> data/Fonts/<path>
#   Debian's fonts-quicksand -> data/Fonts/Quicksand-Bold.ttf + its licence (PV_FONTS)
#   assets/sounds/<path>     -> data/Sounds/<path>     (hand-made clips; generated ones: sounds.cmake)
#   assets/art/**/required.txt  resource names that must exist after the bake (bake report)
#   art/DollArt/**.png       -> data/doll/doll_atlas{.json,.pack}  (tools/rig_atlas)
#   rig_thumbs               -> art/Thumbnails, art/Avatars -> data/ quantised
#
# ${PV_ART_BUILD_DIR} (build/art) holds the pictures at full quality, the rig's pictures among
# them: tools that draw from pictures read them there, and nothing in it ships. The data folder
# is what ships and what the game and the tests read.
#
# Each file is its own custom command, so a build redoes only what changed. Target: pv_data.

# pngquant's quality floor for the shipped pictures (pngquant keeps a picture whole below it);
# PV_PNG_QUALITY_<folder> sets another for one top folder, "none" ships it unquantised.
set(PV_PNG_QUALITY "75-100" CACHE STRING "pngquant --quality for the shipped pictures")
# The stage backgrounds' wide soft glows show rings with 256 colours whatever the floor.
set(PV_PNG_QUALITY_Background none)
set(PV_ART_BUILD_DIR ${CMAKE_BINARY_DIR}/art)
# The rig's pictures were baked into the data folder before they moved to the art folder.
file(REMOVE_RECURSE ${PV_DATA_DIR}/DollArt)
find_program(PV_PNGQUANT pngquant)
if(NOT PV_PNGQUANT)
  message(FATAL_ERROR "pngquant not found: install the Debian package pngquant")
endif()
find_program(PV_OPTIPNG optipng)   # what ships unquantised, ship_png.sh recompresses
if(NOT PV_OPTIPNG)
  message(FATAL_ERROR "optipng not found: install the Debian package optipng")
endif()
set(pv_ship_png ${CMAKE_SOURCE_DIR}/cmake/ship_png.sh)
function(pv_png_quality rel outvar)
  string(REGEX REPLACE "/.*" "" top "${rel}")
  if(DEFINED PV_PNG_QUALITY_${top})
    set(${outvar} ${PV_PNG_QUALITY_${top}} PARENT_SCOPE)
  else()
    set(${outvar} ${PV_PNG_QUALITY} PARENT_SCOPE)
  endif()
endfunction()

add_executable(bake_svg ${CMAKE_SOURCE_DIR}/tools/bake_svg/bake_svg.cpp)
target_link_libraries(bake_svg PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json)

set(PV_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
set(pv_data_outputs "")
set(pv_rig_pngs "")

# --- art ---
file(GLOB_RECURSE pv_art_svgs CONFIGURE_DEPENDS RELATIVE ${PV_ART_DIR} ${PV_ART_DIR}/*.svg)
file(GLOB_RECURSE pv_art_json CONFIGURE_DEPENDS RELATIVE ${PV_ART_DIR} ${PV_ART_DIR}/*.json)
file(GLOB_RECURSE pv_art_required CONFIGURE_DEPENDS ${PV_ART_DIR}/*required.txt)
set(pv_art_configs "")
foreach(j ${pv_art_json})
  get_filename_component(jname ${j} NAME)
  if(jname STREQUAL "bake.json")
    list(APPEND pv_art_configs ${j})
  endif()
endforeach()

set(pv_generated_art "")   # baked pictures in the folders the rig's tools write: shipped with them
foreach(rel ${pv_art_svgs})
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(stem ${rel} NAME_WLE)
  if(dir)
    set(png ${dir}/${stem}.png)
  else()
    set(png ${stem}.png)
  endif()
  set(out ${PV_ART_BUILD_DIR}/${png})
  # The bake.json files of this folder and every folder above it.
  set(deps ${PV_ART_DIR}/${rel})
  foreach(cfg ${pv_art_configs})
    get_filename_component(cdir ${cfg} DIRECTORY)
    if(cdir STREQUAL "" OR cdir STREQUAL dir OR dir MATCHES "^${cdir}/")
      list(APPEND deps ${PV_ART_DIR}/${cfg})
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND bake_svg --art-root ${PV_ART_DIR} ${PV_ART_DIR}/${rel} ${out}
    DEPENDS ${deps} bake_svg
    COMMENT "Baking art ${rel}"
    VERBATIM)
  if(rel MATCHES "^DollArt/")
    list(APPEND pv_rig_pngs ${out})   # read by the tools only: the game draws the atlas
  elseif(rel MATCHES "^(Thumbnails|Avatars)/")
    list(APPEND pv_generated_art ${out})
  else()
    pv_png_quality(${png} quality)
    add_custom_command(
      OUTPUT ${PV_DATA_DIR}/${png}
      COMMAND ${pv_ship_png} ${quality} ${PV_ART_BUILD_DIR} ${PV_DATA_DIR} ${png}
      DEPENDS ${out} ${pv_ship_png}
      COMMENT "Quantising ${png}"
      VERBATIM)
    list(APPEND pv_data_outputs ${PV_DATA_DIR}/${png})
  endif()
endforeach()

# --- the doll rig's pictures trimmed into one pack of small PNGs (tools/rig_atlas) ---
add_executable(rig_atlas ${CMAKE_SOURCE_DIR}/tools/rig_atlas/rig_atlas.cpp)
target_link_libraries(rig_atlas PRIVATE engine)
set(pv_rig_atlas ${PV_DATA_DIR}/doll/doll_atlas.json)
add_custom_command(
  OUTPUT ${pv_rig_atlas}
  # pngquant's threads spin on a busy machine: four do the work of all cores at a fifth of the CPU.
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy OMP_NUM_THREADS=4
          $<TARGET_FILE:rig_atlas> --rig ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          --catalog ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
          --pictures ${PV_ART_BUILD_DIR} --data ${PV_DATA_DIR} --out doll/doll_atlas
          --quantise ${PV_PNGQUANT}
  DEPENDS rig_atlas ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          ${CMAKE_SOURCE_DIR}/assets/data/data_default.json ${pv_rig_pngs}
  COMMENT "Packing the doll's pictures"
  VERBATIM)
list(APPEND pv_data_outputs ${pv_rig_atlas})

# --- thumbnails and avatars drawn from the doll rig (tools/rig_thumbs) ---
add_executable(rig_thumbs ${CMAKE_SOURCE_DIR}/tools/rig_thumbs/rig_thumbs.cpp)
target_link_libraries(rig_thumbs PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json)
file(GLOB_RECURSE pv_rig_svgs CONFIGURE_DEPENDS ${PV_ART_DIR}/DollArt/*.svg)
file(GLOB pv_drawn_thumbs CONFIGURE_DEPENDS ${PV_ART_DIR}/Thumbnails/*.svg)
set(pv_rig_stamp ${PV_ART_BUILD_DIR}/rig_thumbs.stamp)  # in the folder it fills
add_custom_command(
  OUTPUT ${pv_rig_stamp}
  COMMAND rig_thumbs --rig ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
                     --catalog ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
                     --art-root ${PV_ART_DIR}
                     --cameras ${PV_ART_DIR}/Thumbnails/cameras.json
                     --looks ${PV_ART_DIR}/Avatars/looks.json
                     --data ${PV_ART_BUILD_DIR} --stamp ${pv_rig_stamp}
  DEPENDS rig_thumbs ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
          ${PV_ART_DIR}/Thumbnails/cameras.json ${PV_ART_DIR}/Avatars/looks.json
          ${pv_rig_svgs} ${pv_drawn_thumbs}
  COMMENT "Drawing thumbnails and avatars from the doll rig"
  VERBATIM)
# Their shipped copies: the tool's pictures are not known before it runs, so one step ships the
# folders, redoing the pictures newer than their shipped copies.
set(pv_thumbs_shipped ${CMAKE_BINARY_DIR}/rig_thumbs_shipped.stamp)
pv_png_quality(Thumbnails/ quality_thumbs)
pv_png_quality(Avatars/ quality_avatars)
add_custom_command(
  OUTPUT ${pv_thumbs_shipped}
  COMMAND ${pv_ship_png} ${quality_thumbs} ${PV_ART_BUILD_DIR} ${PV_DATA_DIR} Thumbnails/
  COMMAND ${pv_ship_png} ${quality_avatars} ${PV_ART_BUILD_DIR} ${PV_DATA_DIR} Avatars/
  COMMAND ${CMAKE_COMMAND} -E touch ${pv_thumbs_shipped}
  DEPENDS ${pv_rig_stamp} ${pv_generated_art} ${pv_ship_png}
  COMMENT "Quantising the thumbnails and avatars"
  VERBATIM)
list(APPEND pv_data_outputs ${pv_thumbs_shipped})

# --- shipped files, copied as they are (JSON without its indentation: tools/json_compact) ---
add_executable(json_compact ${CMAKE_SOURCE_DIR}/tools/json_compact/json_compact.cpp)
target_link_libraries(json_compact PRIVATE nlohmann_json::nlohmann_json)
function(pv_copy_tree src_dir dst_dir)
  if(NOT IS_DIRECTORY ${src_dir})
    return()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${src_dir} ${src_dir}/*)
  set(outs "")
  foreach(rel ${files})
    get_filename_component(name ${rel} NAME)
    if(name MATCHES "^\\.")   # editor and VCS droppings
      continue()
    endif()
    set(out ${dst_dir}/${rel})
    if(rel MATCHES "\\.json$")
      get_filename_component(out_dir ${out} DIRECTORY)
      add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND json_compact ${src_dir}/${rel} ${out}
        DEPENDS ${src_dir}/${rel} json_compact
        COMMENT "Compacting ${rel}"
        VERBATIM)
    else()
      add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src_dir}/${rel} ${out}
        DEPENDS ${src_dir}/${rel}
        COMMENT "Copying ${rel}"
        VERBATIM)
    endif()
    list(APPEND outs ${out})
  endforeach()
  set(pv_data_outputs ${pv_data_outputs} ${outs} PARENT_SCOPE)
endfunction()
pv_copy_tree(${CMAKE_SOURCE_DIR}/assets/data ${PV_DATA_DIR})
pv_copy_tree(${CMAKE_SOURCE_DIR}/assets/fonts ${PV_DATA_DIR}/Fonts)
pv_copy_tree(${CMAKE_SOURCE_DIR}/assets/sounds ${PV_DATA_DIR}/Sounds)
pv_copy_tree(${CMAKE_SOURCE_DIR}/assets/doll ${PV_DATA_DIR}/doll)

# --- fonts the game draws with, from their Debian package, with its copyright and licence ---
set(PV_FONTS /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
set(PV_FONT_LICENCE /usr/share/doc/fonts-quicksand/copyright)
foreach(src ${PV_FONTS} ${PV_FONT_LICENCE})
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "${src} not found: install the Debian package fonts-quicksand")
  endif()
endforeach()
foreach(src ${PV_FONTS})
  get_filename_component(name ${src} NAME)
  set(out ${PV_DATA_DIR}/Fonts/${name})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
    DEPENDS ${src}
    COMMENT "Copying the font ${name}"
    VERBATIM)
  list(APPEND pv_data_outputs ${out})
endforeach()
set(out ${PV_DATA_DIR}/Fonts/Quicksand-LICENSE.txt)
add_custom_command(
  OUTPUT ${out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PV_FONT_LICENCE} ${out}
  DEPENDS ${PV_FONT_LICENCE}
  VERBATIM)
list(APPEND pv_data_outputs ${out})

# --- bake report: every required picture present, or the build fails naming it ---
set(pv_report ${CMAKE_BINARY_DIR}/bake_report.txt)
set(pv_required_args "")
set(pv_rig_required ${PV_ART_DIR}/DollArt/required.txt)
foreach(list ${pv_art_required})
  if(NOT list STREQUAL pv_rig_required)
    list(APPEND pv_required_args --required ${list})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${pv_report}
  COMMAND bake_svg --check ${PV_DATA_DIR} --report ${pv_report} ${pv_required_args}
          --min-cover Thumbnails=0.4
  # the rig's pictures are not shipped: the atlas is made from them
  COMMAND bake_svg --check ${PV_ART_BUILD_DIR} --report ${CMAKE_BINARY_DIR}/bake_report_rig.txt
          --required ${pv_rig_required}
  DEPENDS ${pv_data_outputs} ${pv_rig_pngs} ${pv_art_required} bake_svg
  COMMENT "Checking the baked pictures"
  VERBATIM)

add_custom_target(pv_data ALL DEPENDS ${pv_data_outputs} ${pv_report})
add_dependencies(pellavine pv_data)
# Tests read the baked data too; their targets are made later, in tests/.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pv_data_for_tests)
function(pv_data_for_tests)
  foreach(t engine_tests game_tests scenario_tests platform_tests)
    if(TARGET ${t})
      add_dependencies(${t} pv_data bake_svg)
    endif()
  endforeach()
endfunction()
