# The page around the game (included from src/CMakeLists.txt for the browser build): the
# tumblestack target becomes tumblestack.js + .wasm + .data in TS_WEB_OUT, next to index.html.
set(TS_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set(_page ${CMAKE_SOURCE_DIR}/tools/web/page)
set(_fonts ${CMAKE_BINARY_DIR}/web-fonts)
find_program(TS_PYTHON python3 REQUIRED)
find_file(TS_LATIN_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
find_file(TS_CJK_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(GLOB_RECURSE _texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
add_custom_command(
  OUTPUT ${_fonts}/latin.ttf ${_fonts}/cjk.ttf
  COMMAND ${TS_PYTHON} ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py ${_fonts} ${TS_LATIN_FONT} ${TS_CJK_FONT}
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fonts/subset_fonts.py ${_texts}
  COMMENT "Cutting the page's fonts down to the game's characters")
add_custom_target(ts_web_fonts DEPENDS ${_fonts}/latin.ttf ${_fonts}/cjk.ttf)
add_dependencies(tumblestack ts_web_fonts)

file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# The assets as the page ships them (tools/web/page_assets.py): sounds in IMA ADPCM, without the
# pictures no screen draws.
set(_page_assets ${CMAKE_BINARY_DIR}/page-assets)
# The native picture scaler (tools/web/scale_art.cpp) that tools/web/build.sh builds; without it the
# pictures ship at the size they are made.
set(TS_WEB_ART_SCALER "" CACHE FILEPATH "The page's picture scaler (built by tools/web/build.sh)")
add_custom_command(
  OUTPUT ${_page_assets}.stamp
  COMMAND ${TS_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/page_assets.py ${CMAKE_SOURCE_DIR}/assets ${_page_assets} "${TS_WEB_ART_SCALER}"
  COMMAND ${CMAKE_COMMAND} -E touch ${_page_assets}.stamp
  DEPENDS ${_assets} ${CMAKE_SOURCE_DIR}/tools/web/page_assets.py ${CMAKE_SOURCE_DIR}/tools/web/adpcm.py ${TS_WEB_ART_SCALER}
  COMMENT "The page's assets: sounds in IMA ADPCM, pictures at the size the page draws them, with palettes or as JPEG")
add_custom_target(ts_web_assets DEPENDS ${_page_assets}.stamp)
add_dependencies(tumblestack ts_web_assets)
set_target_properties(tumblestack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TS_WEB_OUT} SUFFIX ".js"
                      LINK_DEPENDS "${_page}/pre.js;${_page_assets}.stamp;${_fonts}/latin.ttf;${_fonts}/cjk.ttf")
target_link_options(tumblestack PRIVATE
  -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS','IDBFS']"
  "SHELL:--pre-js ${_page}/pre.js"
  # The JPEG pictures go through pre.js's decoder while the data loads.
  --use-preload-plugins
  "SHELL:--preload-file ${_page_assets}@/assets"
  "SHELL:--preload-file ${_fonts}/latin.ttf@/fonts/latin.ttf"
  "SHELL:--preload-file ${_fonts}/cjk.ttf@/fonts/cjk.ttf")

# The page itself and the Instant Games bridge are plain files next to the game, with the page's
# small icon (the browser asks for one).
add_custom_command(TARGET tumblestack POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page}/index.html ${_page}/host-bridge.js ${_page}/a11y.js ${TS_WEB_OUT}/
  COMMAND ${TS_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/icon.py ${CMAKE_SOURCE_DIR}/assets/art/app_icon.png ${TS_WEB_OUT}/icon.png 64)
add_custom_target(tumblestack_web ALL DEPENDS tumblestack)
