# Dependencies of the browser build (emscripten). SDL and its companions are emscripten ports,
# selected by compile and link flags; nlohmann/json is header-only and comes from Debian's
# package. There is no libcurl, OpenSSL, fontconfig or JNI in a page: the engine uses its fetch
# backend, its own digests and the fonts shipped with the page instead.
set(_ts_sdl_flags "-sUSE_SDL=2")
function(ts_web_port target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_OPTIONS ${ARGN})
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_OPTIONS ${ARGN})
endfunction()
ts_web_port(SDL2::SDL2 "-sUSE_SDL=2")
ts_web_port(SDL2_ttf::SDL2_ttf "-sUSE_SDL_TTF=2")
ts_web_port(SDL2_mixer::SDL2_mixer "-sUSE_SDL_MIXER=2" "SHELL:-sSDL2_MIXER_FORMATS=[]")
ts_web_port(SDL2_image::SDL2_image "-sUSE_SDL_IMAGE=2" "SHELL:-sSDL2_IMAGE_FORMATS=[\"png\"]")
# Our SDL headers are included as <SDL.h>.
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_COMPILE_OPTIONS "SHELL:-isystem ${EMSCRIPTEN_SYSROOT}/include/SDL2")

# Header-only libraries from the host, through a folder that holds nothing else (the host's
# /usr/include must not come before the browser's C library).
set(_ts_web_inc ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_ts_web_inc})
find_path(TS_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(CREATE_LINK ${TS_NLOHMANN_DIR}/nlohmann ${_ts_web_inc}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_property(TARGET nlohmann_json::nlohmann_json PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_ts_web_inc})
# <coroutine> for a C++ library that has only <experimental/coroutine>.
add_library(ts_web_compat INTERFACE)
target_include_directories(ts_web_compat BEFORE INTERFACE ${CMAKE_SOURCE_DIR}/tools/web/include)
# Coroutines hand over control by tail calls.
target_compile_options(ts_web_compat INTERFACE -Wno-deprecated-experimental-coroutine -mtail-call)
target_link_options(ts_web_compat INTERFACE -mtail-call)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
