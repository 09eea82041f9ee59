# The ladder's per-step pictures, drawn after the art is baked from the doll rig, the catalog and
# the thumbnails (tools/ladder_bake): CharsLocked/, CharsUnlocked/, ItemsCurtain/, CharsZoom/ and
# CharsName/, one per step of leaderboard.json, drawn at full quality into the build's art folder
# and shipped quantised into the data folder (cmake/ship_png.sh). A change of the table, the
# names, the wardrobe or the doll's art draws them again; a missing one fails the build.

add_executable(ladder_bake ${CMAKE_SOURCE_DIR}/tools/ladder_bake/main.cpp
                           ${CMAKE_SOURCE_DIR}/tools/ladder_bake/ladder_bake.cpp)
target_link_libraries(ladder_bake PRIVATE game)

if(TARGET pv_data)
  file(GLOB_RECURSE pv_ladder_art_inputs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/art/DollArt/*.svg
       ${CMAKE_SOURCE_DIR}/assets/art/Thumbnails/*.svg
       ${CMAKE_SOURCE_DIR}/assets/art/Leaderboard/CurtainBack.svg
       ${CMAKE_SOURCE_DIR}/assets/art/Leaderboard/NameBanner.svg)
  set(pv_ladder_report ${PV_ART_BUILD_DIR}/ladder_report.txt)  # in the folder it fills
  add_custom_command(
    OUTPUT ${pv_ladder_report}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:ladder_bake> --data ${PV_DATA_DIR} --out ${PV_ART_BUILD_DIR}
            --report ${pv_ladder_report}
    DEPENDS ladder_bake
            ${CMAKE_SOURCE_DIR}/assets/data/leaderboard.json
            ${CMAKE_SOURCE_DIR}/assets/data/leaderboard_names.json
            ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
            ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
            ${pv_ladder_art_inputs}
    COMMENT "Drawing the ladder's step pictures"
    VERBATIM)
  set(pv_ladder_shipped ${CMAKE_BINARY_DIR}/ladder_shipped.stamp)
  set(pv_ladder_ship "")
  foreach(folder CharsLocked CharsUnlocked ItemsCurtain CharsZoom CharsName)
    pv_png_quality(${folder}/ quality)
    list(APPEND pv_ladder_ship
         COMMAND ${pv_ship_png} ${quality} ${PV_ART_BUILD_DIR} ${PV_DATA_DIR} ${folder}/)
  endforeach()
  add_custom_command(
    OUTPUT ${pv_ladder_shipped}
    ${pv_ladder_ship}
    COMMAND ${CMAKE_COMMAND} -E touch ${pv_ladder_shipped}
    DEPENDS ${pv_ladder_report} ${pv_ship_png}
    COMMENT "Quantising the ladder's step pictures"
    VERBATIM)
  add_custom_target(pv_ladder_art ALL DEPENDS ${pv_ladder_report} ${pv_ladder_shipped})
  add_dependencies(pv_ladder_art pv_data)
  add_dependencies(pellavine pv_ladder_art)
endif()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pv_ladder_art_for_tests)
function(pv_ladder_art_for_tests)
  foreach(t game_tests scenario_tests)
    if(TARGET ${t} AND TARGET pv_ladder_art)
      add_dependencies(${t} pv_ladder_art)
    endif()
  endforeach()
endfunction()
