# The WebAssembly build (emcmake, Debian's emscripten; scripts/web and scripts/test --web).
#
# The libraries come from a prefix built from Debian's source packages (scripts/web_common.sh),
# PELLAVINE_WEB_PREFIX; they get the target names the native build takes from pkg-config and
# CMake packages, so the lists below the include stay as they are. The game data is the native
# build's data folder (PELLAVINE_WEB_DATA): the art tools run on the host, not in the browser.
#
#   pellavine.js/.wasm/.data  the game for the page (platform/web/index.html), data at /data
#   tests/*_tests.js          the test programs, run under node with the host's files (NODERAWFS)

set(PELLAVINE_WEB_PREFIX "" CACHE PATH "prefix of the libraries built for the web")
set(PELLAVINE_WEB_DATA "" CACHE PATH "the native build's data folder, packed for the page")
if(NOT PELLAVINE_WEB_PREFIX)
  message(FATAL_ERROR "PELLAVINE_WEB_PREFIX is not set (use scripts/web)")
endif()
set(pv_web_lib ${PELLAVINE_WEB_PREFIX}/lib)
set(pv_web_inc ${PELLAVINE_WEB_PREFIX}/include)

# Exceptions are how the game logs a fault and goes on (Guarded, routines): without them
# Emscripten aborts at the first throw.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# <coroutine> for Emscripten 3.1.6's libc++ (platform/web/std/coroutine).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/std)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${pv_web_inc}/SDL2 ${pv_web_inc})
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${pv_web_lib}/libSDL2_image.a ${pv_web_lib}/libSDL2_ttf.a ${pv_web_lib}/libSDL2_mixer.a
  ${pv_web_lib}/libSDL2.a ${pv_web_lib}/libfreetype.a ${pv_web_lib}/libz.a)
add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG INTERFACE ${pv_web_inc})
target_link_libraries(PkgConfig::PNG INTERFACE ${pv_web_lib}/libpng16.a ${pv_web_lib}/libz.a)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${pv_web_inc})
target_link_libraries(SQLite::SQLite3 INTERFACE ${pv_web_lib}/libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${pv_web_inc})
add_library(Threads::Threads INTERFACE IMPORTED)  # the web build runs on one thread

# SDL 2.26 opens audio through autoResumeAudioContext, which Emscripten 3.1.6 leaves out unless
# asked; SDL's JavaScript calls htons/ntohs. The list is read from a file: a '$' does not pass
# through CMake and make unchanged.
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(PV_WEB_LINK "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']")

# The test programs: under node, with the host's folders as they are (data, temp files). What the
# native build makes beside its data for them (the synthesised sounds) is linked in.
get_filename_component(pv_native_build ${PELLAVINE_WEB_DATA} DIRECTORY)
if(NOT EXISTS ${CMAKE_BINARY_DIR}/sounds)
  file(CREATE_LINK ${pv_native_build}/sounds ${CMAKE_BINARY_DIR}/sounds SYMBOLIC)
endif()
function(pv_web_test_options target)
  target_link_options(${target} PRIVATE ${PV_WEB_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sENVIRONMENT=node -sTOTAL_STACK=8388608)
endfunction()

# The game for the page: the data (fonts among it) packed at /data, the player's folder on IDBFS
# (platform/web/pre.js), and our own page beside it.
function(pv_web_page target)
  # SHELL: keeps the "--preload-file X" pair together.
  set(pack "SHELL:--preload-file ${PELLAVINE_WEB_DATA}@/data")
  set(pre ${CMAKE_SOURCE_DIR}/platform/web/pre.js)
  target_link_options(${target} PRIVATE ${PV_WEB_LINK} ${pack} --pre-js ${pre} -lidbfs.js
    -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sINITIAL_MEMORY=134217728 -sMINIFY_HTML=0
    -sTOTAL_STACK=8388608 "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_pv_web_query','_pv_web_visibility']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre})
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html ${CMAKE_BINARY_DIR}/index.html
    COPYONLY)
endfunction()
