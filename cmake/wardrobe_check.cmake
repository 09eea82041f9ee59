# Wardrobe check after the bake: every catalog item has its skin in the doll rig and its
# thumbnail in the data folder, and every rig skin is a catalog item. Any finding fails the
# build with the list (tools/wardrobe_check). The game depends on it.
#
# Reads the baked copies in ${PV_DATA_DIR}, so it checks what ships.

pv_include_root(tools tools)
add_library(wardrobe_check_lib STATIC ${CMAKE_SOURCE_DIR}/tools/wardrobe_check/wardrobe_check.cpp)
target_include_directories(wardrobe_check_lib PUBLIC
  $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/include_roots/tools>)
target_link_libraries(wardrobe_check_lib PUBLIC nlohmann_json::nlohmann_json)
add_executable(wardrobe_check ${CMAKE_SOURCE_DIR}/tools/wardrobe_check/main.cpp)
target_link_libraries(wardrobe_check PRIVATE wardrobe_check_lib)

if(TARGET pv_data)
  # The source files it reads (through their baked copies), so an edit re-runs the check.
  file(GLOB pv_wardrobe_thumbs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/Thumbnails/*)
  set(pv_wardrobe_report ${CMAKE_BINARY_DIR}/wardrobe_report.txt)
  add_custom_command(
    OUTPUT ${pv_wardrobe_report}
    COMMAND wardrobe_check --catalog ${PV_DATA_DIR}/data_default.json
                           --rig ${PV_DATA_DIR}/doll/doll.json
                           --data ${PV_DATA_DIR}
                           --report ${pv_wardrobe_report}
    DEPENDS wardrobe_check
            ${CMAKE_SOURCE_DIR}/assets/data/data_default.json
            ${CMAKE_SOURCE_DIR}/assets/doll/doll.json
            ${pv_wardrobe_thumbs}
    COMMENT "Checking the wardrobe (catalog, rig skins, thumbnails)"
    VERBATIM)
  add_custom_target(pv_wardrobe_check ALL DEPENDS ${pv_wardrobe_report})
  add_dependencies(pv_wardrobe_check pv_data)
  add_dependencies(pellavine pv_wardrobe_check)
endif()

# The tool's tests live in game_tests, which tests/ makes later.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pv_wardrobe_check_for_tests)
function(pv_wardrobe_check_for_tests)
  if(TARGET game_tests)
    target_link_libraries(game_tests PRIVATE wardrobe_check_lib)
  endif()
endfunction()
