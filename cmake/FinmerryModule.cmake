# fm_module(<target> DIRS <dir>... [DEPS <target>...])
# A library made of every .cpp under the given folders (relative to the current source dir).
# Adding a file needs no CMake edit; a folder with no sources yet gives a header-only library.
function(fm_module target)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs "")
  foreach(d IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# fm_test_dir(<name> <dir> DEPS ...): one GoogleTest executable for every .cpp in tests/<dir>.
function(fm_test_dir name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found} "${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp")
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests read fixtures and the shipped tables by absolute path; nothing that ships does.
  target_compile_definitions(${name} PRIVATE
    FINMERRY_ASSET_DIR="${FINMERRY_ASSET_DIR}"
    FINMERRY_TEST_SUITE="${name}"
    FINMERRY_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    FINMERRY_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
  # Tests of one executable share fixture folders on disk, so they take turns; executables run in parallel.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy"
    RESOURCE_LOCK ${name})
endfunction()
