# Sound effects and music are synthesised at build time by tools/sounds into WAV files in
# ${PV_SOUND_WORK_DIR}, then shipped in ${PV_DATA_DIR}/Sounds: as Ogg Vorbis (oggenc, Debian's
# vorbis-tools), or as the WAV itself for the clips in PV_SOUND_WAV_NAMES. They are made again
# only when the tool changes (every recipe and parameter lives in its sources).
#
# Measured on our clips (22050 Hz mono, quality 3): the music shrinks 8x (1.46 MB -> 174 KB),
# effects and voices of half a second or more 4x to 9x; below that, Vorbis' own headers (about
# 3.5 KB) eat what it saves (Tap: 4014 -> 3873 bytes), so those stay WAV and load without a decoder.

set(PV_SOUND_NAMES
    BGM BattleBGM Tap Random Waiting Grading Winner Win Lose Collect Heart_Progress
    Camera_Lower_Half Camera_Upper_Half
    Voice1 Voice2 Voice3 Voice4 Voice5 Voice6 Voice7 Voice8 Voice9 Voice10 Voice11)
set(PV_SOUND_WAV_NAMES Tap Random)
set(PV_SOUND_QUALITY 3)
set(PV_SOUND_DIR ${PV_DATA_DIR}/Sounds)
set(PV_SOUND_WORK_DIR ${CMAKE_BINARY_DIR}/sounds)

find_program(PV_OGGENC oggenc)
if(NOT PV_OGGENC)
  message(FATAL_ERROR "oggenc not found: install the Debian package vorbis-tools")
endif()

file(GLOB PV_SOUND_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sounds/*.cpp)
add_executable(pv_sounds ${PV_SOUND_TOOL_SOURCES})
target_include_directories(pv_sounds PRIVATE ${CMAKE_SOURCE_DIR})

set(PV_SOUND_WAVS)
foreach(name ${PV_SOUND_NAMES})
  list(APPEND PV_SOUND_WAVS ${PV_SOUND_WORK_DIR}/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${PV_SOUND_WAVS}
  COMMAND pv_sounds ${PV_SOUND_WORK_DIR} ${PV_SOUND_NAMES}
  DEPENDS pv_sounds
  COMMENT "Synthesising sounds into ${PV_SOUND_WORK_DIR}"
  VERBATIM)

set(PV_SOUND_FILES)
foreach(name ${PV_SOUND_NAMES})
  set(wav ${PV_SOUND_WORK_DIR}/${name}.wav)
  if(name IN_LIST PV_SOUND_WAV_NAMES)
    set(out ${PV_SOUND_DIR}/${name}.wav)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${PV_SOUND_DIR}/${name}.ogg
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${wav} ${out}
      DEPENDS ${wav}
      VERBATIM)
  else()
    # A fixed serial number keeps the file the same from build to build. The WAV an older
    # build shipped under the same name goes, or the store would find it first.
    set(out ${PV_SOUND_DIR}/${name}.ogg)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PV_SOUND_DIR}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${PV_SOUND_DIR}/${name}.wav
      COMMAND ${PV_OGGENC} --quiet --quality ${PV_SOUND_QUALITY} --serial 1 --output ${out} ${wav}
      DEPENDS ${wav}
      COMMENT "Encoding ${name}.ogg"
      VERBATIM)
  endif()
  list(APPEND PV_SOUND_FILES ${out})
endforeach()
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
