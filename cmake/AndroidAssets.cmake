# Makes the folder a phone's package ships as its assets (docs/android.md): a copy of the assets,
# the two fonts cut down to the game's characters in fonts/ (a phone has no fontconfig), and the
# manifest.txt the phone copies them out by.
#   cmake -DSOURCE=<repository> -DOUT=<folder> -DPYTHON=python3 -DLATIN_FONT=<ttf> -DCJK_FONT=<ttc>
#         -P cmake/AndroidAssets.cmake
foreach(v SOURCE OUT PYTHON LATIN_FONT CJK_FONT)
  if(NOT ${v})
    message(FATAL_ERROR "AndroidAssets: give -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(COPY "${SOURCE}/assets/" DESTINATION "${OUT}")
execute_process(
  COMMAND "${PYTHON}" "${SOURCE}/tools/fonts/subset_fonts.py" "${OUT}/fonts" "${LATIN_FONT}" "${CJK_FONT}"
          "${SOURCE}/assets" "${SOURCE}/src"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${OUT}")
  message(FATAL_ERROR "AndroidAssets: cutting the fonts down failed (${rc}); is fonttools installed?")
endif()
set(ASSETS "${OUT}")
set(OUT "${OUT}/manifest.txt")
include("${CMAKE_CURRENT_LIST_DIR}/AssetManifest.cmake")
