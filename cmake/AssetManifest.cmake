# Writes the manifest a packaged build lists its assets by (engine/Assets.h, Assets::Package): every file
# under ASSETS, relative to it, a tab and its SHA-256, one per line, sorted.
#   cmake -DASSETS=assets -DOUT=manifest.txt -P cmake/AssetManifest.cmake
if(NOT ASSETS OR NOT OUT)
  message(FATAL_ERROR "AssetManifest: give -DASSETS=<folder> -DOUT=<file>")
endif()
file(GLOB_RECURSE files RELATIVE "${ASSETS}" "${ASSETS}/*")
list(FILTER files EXCLUDE REGEX "(^|/)manifest\\.txt$")
list(SORT files)
set(text "")
foreach(f ${files})
  file(SHA256 "${ASSETS}/${f}" digest)
  string(APPEND text "${f}\t${digest}\n")
endforeach()
file(WRITE "${OUT}" "${text}")
