# Sound effects and music are synthesised at build time by tools/sounds into
# ${PV_DATA_DIR}/Sounds/<name>.wav. They are made again only when the tool changes
# (every recipe and parameter lives in its sources).

set(PV_SOUND_NAMES
    BGM BattleBGM Tap Random Waiting Grading Winner Win Lose Collect Heart_Progress
    Camera_Lower_Half Camera_Upper_Half
    Voice1 Voice2 Voice3 Voice4 Voice5 Voice6 Voice7 Voice8 Voice9 Voice10 Voice11)
set(PV_SOUND_DIR ${PV_DATA_DIR}/Sounds)

file(GLOB PV_SOUND_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sounds/*.cpp)
add_executable(pv_sounds ${PV_SOUND_TOOL_SOURCES})
target_include_directories(pv_sounds PRIVATE ${CMAKE_SOURCE_DIR})

set(PV_SOUND_FILES)
foreach(name ${PV_SOUND_NAMES})
  list(APPEND PV_SOUND_FILES ${PV_SOUND_DIR}/${name}.wav)
endforeach()

add_custom_command(
  OUTPUT ${PV_SOUND_FILES}
  COMMAND pv_sounds ${PV_SOUND_DIR} ${PV_SOUND_NAMES}
  DEPENDS pv_sounds
  COMMENT "Synthesising sounds into ${PV_SOUND_DIR}"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${PV_SOUND_FILES})
add_dependencies(pellavine sounds)

# Test programs read the sounds, so make them wait for the files. The tests are declared
# after this file is included, hence the deferred call.
function(pv_sounds_before_tests)
  foreach(t engine_tests game_tests scenario_tests)
    if(TARGET ${t})
      add_dependencies(${t} sounds)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pv_sounds_before_tests)
