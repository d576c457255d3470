# The browser build's libraries: built by scripts/build-web into CASEBOOK_WEB_PREFIX, and
# given here under the names the native build finds them by, so that the rest of the tree
# does not know which build it is in. Each library is linked by its full path: a bare
# -lSDL2_mixer would make emcc reach for its own download-only port.
set(CASEBOOK_WEB_PREFIX "" CACHE PATH "Where scripts/build-web installed the browser build's libraries")
# The file FOLDER.sum beside it changes whenever a file in it does (scripts/build-web).
set(CASEBOOK_WEB_ASSETS "" CACHE PATH "The asset folder the page preloads")
set(CASEBOOK_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page and its files are written")
if(NOT EXISTS "${CASEBOOK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${CASEBOOK_WEB_PREFIX}': build with scripts/build-web")
endif()
set(W ${CASEBOOK_WEB_PREFIX})

function(cb_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(libs "")
  foreach(l IN LISTS L_LIBS)
    list(APPEND libs ${W}/lib/${l})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${W}/include;${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs};${L_DEPS}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFS}")
endfunction()

cb_web_lib(PkgConfig::SDL2
  LIBS libSDL2_ttf.a libfreetype.a libSDL2_image.a libSDL2_mixer.a libSDL2.a
  INCLUDES ${W}/include/SDL2)
cb_web_lib(PkgConfig::UNIBREAK LIBS libunibreak.a)
cb_web_lib(SQLite::SQLite3 LIBS libsqlite3.a)
cb_web_lib(nlohmann_json::nlohmann_json)
cb_web_lib(fmt::fmt DEFS FMT_HEADER_ONLY)
cb_web_lib(spdlog::spdlog DEPS fmt::fmt)
cb_web_lib(CLI11::CLI11)
add_library(Threads::Threads INTERFACE IMPORTED)

# C++20 coroutines under their standard names (cmake/web/include/coroutine); the compiler's
# notice that it found them under std::experimental is about the toolchain, not our code.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
