# Game data folder (${PV_DATA_DIR}): art baked from SVG, shipped files copied, one bake report.
#
#   assets/art/<path>.svg    -> data/<path>.png        (tools/bake_svg, sizes from bake.json files)
#   assets/data/<path>       -> data/<path>            (JSON, text assets)
#   assets/fonts/<path>      -> data/Fonts/<path>
#   Debian's fonts-quicksand -> data/Fonts/Quicksand-Bold.ttf + its licence (PV_FONTS)
#   assets/sounds/<path>     -> data/Sounds/<path>     (hand-made clips; generated ones: sounds.cmake)
#   assets/art/**/required.txt  resource names that must exist after the bake (bake report)
#   data/DollArt/**.png      -> data/doll/doll_atlas{.json,_<n>.png}  (tools/rig_atlas)
#
# Each file is its own custom command, so a build redoes only what changed. Target: pv_data.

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

foreach(rel ${pv_art_svgs})
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(stem ${rel} NAME_WLE)
  if(dir)
    set(out ${PV_DATA_DIR}/${dir}/${stem}.png)
  else()
    set(out ${PV_DATA_DIR}/${stem}.png)
  endif()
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
  list(APPEND pv_data_outputs ${out})
  if(rel MATCHES "^DollArt/")
    list(APPEND pv_rig_pngs ${out})
  endif()
endforeach()

# --- the doll rig's pictures packed into atlas pages (tools/rig_atlas) ---
add_executable(rig_atlas ${CMAKE_SOURCE_DIR}/tools/rig_atlas/rig_atlas.cpp)
target_link_libraries(rig_atlas PRIVATE engine)
set(pv_rig_atlas ${PV_DATA_DIR}/doll/doll_atlas.json)
add_custom_command(
  OUTPUT ${pv_rig_atlas}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:rig_atlas> --rig ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          --catalog ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
          --data ${PV_DATA_DIR} --out doll/doll_atlas
  DEPENDS rig_atlas ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          ${CMAKE_SOURCE_DIR}/assets/data/data_default.json ${pv_rig_pngs}
  COMMENT "Packing the doll's pictures into atlas pages"
  VERBATIM)
list(APPEND pv_data_outputs ${pv_rig_atlas})

# --- thumbnails and avatars drawn from the doll rig (tools/rig_thumbs) ---
add_executable(rig_thumbs ${CMAKE_SOURCE_DIR}/tools/rig_thumbs/rig_thumbs.cpp)
target_link_libraries(rig_thumbs PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json)
file(GLOB_RECURSE pv_rig_svgs CONFIGURE_DEPENDS ${PV_ART_DIR}/DollArt/*.svg)
file(GLOB pv_drawn_thumbs CONFIGURE_DEPENDS ${PV_ART_DIR}/Thumbnails/*.svg)
set(pv_rig_stamp ${CMAKE_BINARY_DIR}/rig_thumbs.stamp)
add_custom_command(
  OUTPUT ${pv_rig_stamp}
  COMMAND rig_thumbs --rig ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
                     --catalog ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
                     --art-root ${PV_ART_DIR}
                     --cameras ${PV_ART_DIR}/Thumbnails/cameras.json
                     --looks ${PV_ART_DIR}/Avatars/looks.json
                     --data ${PV_DATA_DIR} --stamp ${pv_rig_stamp}
  DEPENDS rig_thumbs ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
          ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
          ${PV_ART_DIR}/Thumbnails/cameras.json ${PV_ART_DIR}/Avatars/looks.json
          ${pv_rig_svgs} ${pv_drawn_thumbs}
  COMMENT "Drawing thumbnails and avatars from the doll rig"
  VERBATIM)
list(APPEND pv_data_outputs ${pv_rig_stamp})

# --- shipped files, copied as they are ---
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
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src_dir}/${rel} ${out}
      DEPENDS ${src_dir}/${rel}
      COMMENT "Copying ${rel}"
      VERBATIM)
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
foreach(list ${pv_art_required})
  list(APPEND pv_required_args --required ${list})
endforeach()
add_custom_command(
  OUTPUT ${pv_report}
  COMMAND bake_svg --check ${PV_DATA_DIR} --report ${pv_report} ${pv_required_args}
          --min-cover Thumbnails=0.4
  DEPENDS ${pv_data_outputs} ${pv_art_required} bake_svg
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
