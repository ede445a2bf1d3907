# The browser build, configured with emcmake by tools/web.sh: the same engine and game, with the web
# backend (engine/backends/web) standing in for what has no WebAssembly build in Debian (SDL2 and its
# libraries, SQLite, libcurl, OpenSSL). No tests, tools or benchmarks: those run on the desktop build.
set(FM_WEB "${CMAKE_SOURCE_DIR}/engine/backends/web")
add_compile_options(-pthread)
add_link_options(-pthread)

# Debian's header-only libraries, through a folder of links so that no other host header is seen.
set(FM_WEB_SYSINC "${CMAKE_BINARY_DIR}/sysinc")
file(MAKE_DIRECTORY "${FM_WEB_SYSINC}")
foreach(dir nlohmann stb)
  if(NOT EXISTS "${FM_WEB_SYSINC}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${FM_WEB_SYSINC}/${dir}" SYMBOLIC)
  endif()
endforeach()

# fm_web_library(<target> DIRS <dir>... [SKIP <regex>...]): every .cpp under the folders but the skipped.
function(fm_web_library target)
  cmake_parse_arguments(M "" "" "DIRS;SKIP" ${ARGN})
  set(srcs "")
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  foreach(s IN LISTS M_SKIP)
    list(FILTER srcs EXCLUDE REGEX "${s}")
  endforeach()
  add_library(${target} STATIC ${srcs})
  # The SDL, SDL_ttf, SDL_image and OpenSSL subsets come before any system header of the same name.
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}" "${FM_WEB}/compat")
  target_include_directories(${target} SYSTEM PUBLIC "${FM_WEB_SYSINC}")
  target_compile_definitions(${target} PUBLIC FINMERRY_ASSET_DIR="/assets" FINMERRY_WEB=1)
endfunction()

fm_web_library(fm_engine DIRS engine
  SKIP "/backends/sdl/" "/audio/SdlAudio\\.cpp$" "/platform/Http\\.cpp$" "/prefs/Sqlite[^/]*\\.cpp$")
fm_web_library(fm_game DIRS game SKIP "/services/UsageEventStore\\.cpp$")
target_link_libraries(fm_game PUBLIC fm_engine)

file(GLOB FM_WEB_APP CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/*.cpp")
add_executable(finmerry ${FM_WEB_APP})
target_link_libraries(finmerry PRIVATE fm_game)
set_target_properties(finmerry PROPERTIES SUFFIX ".js")
target_link_options(finmerry PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMAXIMUM_MEMORY=1073741824
  -sPTHREAD_POOL_SIZE=2 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall,UTF8ToString,addRunDependency,removeRunDependency
  -sENVIRONMENT=web,worker)
