# Warnings are errors on our own code only.
function(gg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  # GCC 12 reports string concatenation at -O3 as an overlapping copy (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A module is every .cpp below DIR; a module without sources yet is an interface library.
function(gg_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    gg_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The game: every subsystem folder, our aids around the rules, the scene builders and the
# autoplayer (a player of the built scene).
function(gg_game_library name)
  set(srcs)
  set(dirs records battle slimes items creation skills economy presentation aids scenes autoplay)
  foreach(dir ${dirs})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${s})
    # The browser build's compiler (clang 14) crashes splitting the autoplayer's larger coroutines
    # when it optimises past -O1.
    if(EMSCRIPTEN AND dir STREQUAL "autoplay")
      set_source_files_properties(${s} PROPERTIES COMPILE_OPTIONS -O1)
    endif()
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  gg_warnings(${name})
endfunction()

# One test program per folder; skipped while the folder has no tests.
function(gg_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    GG_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GG_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gg_warnings(${name})
  # A home of the program's own, so that nothing a test does reaches the user's settings, saves
  # or picture cache. ctest takes only one variable through the discovered tests' ENVIRONMENT, so
  # the rest are set by running the program under env.
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_DATA_HOME=${home}/data")
  # scripts/test also picks SDL's dummy audio driver.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
