# The platform a build is for: one option, TS_PLATFORM.
#   desktop   Linux (and any desktop SDL runs on): a window or headless, libcurl, OpenSSL,
#             fontconfig, the plugin simulator
#   android   a phone: the desktop's engine and cipher, the JNI bridge to the plugin, the assets
#             read from the APK, the fonts from the package (no fontconfig)
#   web       a browser page (emscripten): fetch, no AES-GCM, the page's frame loop and host bridge
#   template  the template of a new platform (src/*/template/): no network, no cipher, a plain
#             loop; it runs headless
# Its default follows the toolchain: emscripten's makes a web build, Android's an android one.
#
# Every seam a platform fills, in one list (a new platform: copy each template/ folder to
# <folder>/<platform>/, fill in its functions, add the platform to the table below and to the
# choices listed after it):
#   engine/<p>/    Http (engine/Http.h), FindFont (engine/ui/FontFiles.h), ShortestText and
#                  ParseNumber (engine/NumberText.h)
#   identity/<p>/  AesGcm (identity/AesGcm.h)
#   app/<p>/       RunMainLoop (app/MainLoop.h), and what surrounds the game there (the page)
# and the choices made by the platform's compiler macros (__ANDROID__, __EMSCRIPTEN__) in shared
# files:
#   app/PlatformBridge.cpp       which bridge reaches the plugin (JNI, the simulator, the page's host)
#   app/main.cpp                 where the assets are read (engine::Assets::Use: a folder, the package)
#   engine/Application.cpp       the RuntimePlatform and the save folder
#   engine/render/Display.cpp    who reports the app's visibility (the page)
#   engine/MotionPreference.cpp  where the "reduce motion" preference is asked
# The template folders are compiled with every build (not linked), so they keep up with the seams.
if(EMSCRIPTEN)
  set(_ts_default_platform web)
elseif(ANDROID)
  set(_ts_default_platform android)
else()
  set(_ts_default_platform desktop)
endif()
set(TS_PLATFORM "${_ts_default_platform}" CACHE STRING "The platform of this build: desktop, android, web or template")
set_property(CACHE TS_PLATFORM PROPERTY STRINGS desktop android web template)

# Per platform, the folder each layer takes its platform's part from.
set(TS_PLATFORM_FOLDERS_desktop engine=desktop identity=openssl app=desktop)
set(TS_PLATFORM_FOLDERS_android engine=desktop identity=openssl app=desktop)
set(TS_PLATFORM_FOLDERS_web engine=web identity=web app=web)
set(TS_PLATFORM_FOLDERS_template engine=template identity=template app=template)
# Every platform folder of each layer (a build compiles its own and none of the others).
set(TS_PLATFORM_FOLDERS_ALL engine=desktop engine=web engine=template identity=openssl identity=web identity=template
    app=desktop app=web app=template)

if(NOT DEFINED TS_PLATFORM_FOLDERS_${TS_PLATFORM})
  message(FATAL_ERROR "TS_PLATFORM=${TS_PLATFORM}: not a platform (desktop, android, web or template)")
endif()
if((TS_PLATFORM STREQUAL "web") AND NOT EMSCRIPTEN)
  message(FATAL_ERROR "TS_PLATFORM=web needs emscripten's toolchain (tools/web/build.sh)")
endif()
if(EMSCRIPTEN AND NOT TS_PLATFORM STREQUAL "web")
  message(FATAL_ERROR "emscripten's toolchain builds TS_PLATFORM=web only")
endif()
set(TS_WEB OFF)
if(TS_PLATFORM STREQUAL "web")
  set(TS_WEB ON)
endif()

# The folder `layer` takes for this build's platform (empty: none).
function(ts_platform_folder layer out)
  set(folder "")
  foreach(entry ${TS_PLATFORM_FOLDERS_${TS_PLATFORM}})
    if(entry MATCHES "^${layer}=(.*)$")
      set(folder ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# Drops from `sources` (a list variable of `layer`'s files) every platform folder but this
# build's own.
function(ts_keep_platform_sources layer sources)
  ts_platform_folder(${layer} own)
  set(kept ${${sources}})
  foreach(entry ${TS_PLATFORM_FOLDERS_ALL})
    if(entry MATCHES "^${layer}=(.*)$" AND NOT CMAKE_MATCH_1 STREQUAL own)
      list(FILTER kept EXCLUDE REGEX ".*/${layer}/${CMAKE_MATCH_1}/.*")
    endif()
  endforeach()
  set(${sources} ${kept} PARENT_SCOPE)
endfunction()
