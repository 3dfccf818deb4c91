# The browser build (emcmake, from scripts/build web): SDL2, freetype and SDL2_ttf built with emcc
# by scripts/web-deps; the header-only libraries from the system; no SDL2_image (the page takes
# its own pictures).
set(GG_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web-deps installed the libraries")
set(GG_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GG_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# The game catches its own exceptions (bad content, refused files): keep that in wasm.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# This emscripten's C++ library has coroutines only as std::experimental, which its compiler no
# longer takes in C++20: the same header with the names in std, made from the installed one.
set(gg_compat ${CMAKE_BINARY_DIR}/compat)
file(READ ${EMSCRIPTEN_SYSROOT}/include/c++/v1/experimental/coroutine gg_coro)
string(REPLACE "_LIBCPP_BEGIN_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_BEGIN_NAMESPACE_STD" gg_coro "${gg_coro}")
string(REPLACE "_LIBCPP_END_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_END_NAMESPACE_STD" gg_coro "${gg_coro}")
string(REPLACE "_VSTD_CORO::" "std::" gg_coro "${gg_coro}")
string(REPLACE "_LIBCPP_HAS_NO_COROUTINES" "GG_NO_COROUTINES" gg_coro "${gg_coro}")
string(REPLACE "_LIBCPP_EXPERIMENTAL_COROUTINE" "GG_COMPAT_COROUTINE" gg_coro "${gg_coro}")
file(WRITE ${gg_compat}/coroutine "${gg_coro}")
# Nor std::bit_cast, which its compiler has built in.
file(WRITE ${gg_compat}/bit "#pragma once\n#include_next <bit>\n#ifndef __cpp_lib_bit_cast\nnamespace std {\ntemplate <class To, class From> constexpr To bit_cast(const From& f) noexcept { return __builtin_bit_cast(To, f); }\n}\n#endif\n")
include_directories(BEFORE SYSTEM ${gg_compat})

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${GG_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${GG_WEB_PREFIX}/lib/libSDL2.a")
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${GG_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${GG_WEB_PREFIX}/lib/libSDL2_ttf.a;${GG_WEB_PREFIX}/lib/libfreetype.a")
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)
# nlohmann/json and CLI11 are headers only: their folders alone, not the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/headers)
foreach(dir nlohmann CLI)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/headers/${dir})
    file(CREATE_LINK /usr/include/${dir} ${CMAKE_BINARY_DIR}/headers/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/headers")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/headers")

# The page: index.html (app/web/index.html), goo-garrison.js and .wasm, and the content and
# fonts packed into goo-garrison.data.
function(gg_web_app)
  add_executable(goo-garrison app/web/main.cpp)
  set_target_properties(goo-garrison PROPERTIES OUTPUT_NAME goo-garrison SUFFIX ".js")
  target_link_libraries(goo-garrison PRIVATE gg_game)
  gg_warnings(goo-garrison)
  # EM_ASM's JavaScript names its arguments $0, $1...
  target_compile_options(goo-garrison PRIVATE -Wno-dollar-in-identifier-extension)
  target_compile_definitions(goo-garrison PRIVATE GG_VERSION="${PROJECT_VERSION}")
  set(fonts /usr/share/fonts/truetype/dejavu)
  # The fallback font for Japanese, cut to the letters the game can draw with it, at the path the
  # desktop reads the whole collection from. Made again when a catalogue or the code changes.
  set(cjk ${CMAKE_BINARY_DIR}/fonts)
  set(cjk_fonts ${cjk}/NotoSansCJK-Regular.otf ${cjk}/NotoSansCJK-Bold.otf)
  set(noto /usr/share/fonts/opentype/noto)
  set(texts)
  foreach(dir assets/lang platform records battle slimes items creation skills economy presentation aids scenes app)
    file(GLOB_RECURSE t CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.json ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND texts ${t})
  endforeach()
  add_custom_command(OUTPUT ${cjk_fonts}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-cjk-font ${CMAKE_SOURCE_DIR} ${cjk}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-cjk-font ${texts} ${noto}/NotoSansCJK-Regular.ttc ${noto}/NotoSansCJK-Bold.ttc
    COMMENT "Cutting the CJK font to the game's letters" VERBATIM)
  add_custom_target(gg_web_fonts DEPENDS ${cjk_fonts})
  add_dependencies(goo-garrison gg_web_fonts)
  set_property(TARGET goo-garrison APPEND PROPERTY LINK_DEPENDS ${cjk_fonts})
  target_link_options(goo-garrison PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/app/web/library.js"
    "-sEXPORTED_FUNCTIONS=['_main','_gg_web_import_save','_gg_web_export_save','_gg_web_storage_failed','_gg_web_probe']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${cjk}/NotoSansCJK-Regular.otf@${noto}/NotoSansCJK-Regular.ttc"
    "SHELL:--preload-file ${cjk}/NotoSansCJK-Bold.otf@${noto}/NotoSansCJK-Bold.ttc")
  set_property(TARGET goo-garrison APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/library.js)
  # index.html loads goo-garrison.js, which fetches the .wasm and .data beside it.
  add_custom_command(TARGET goo-garrison POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html)
endfunction()
