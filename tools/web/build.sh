#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, tumblestack.js, .wasm, .data).
# Serve it with any static server:  python3 -m http.server -d build-web
#
# Uses Debian's emscripten package (tools/setup.sh installs it). Its configuration freezes the
# compiler cache, so the build runs with a private configuration whose cache lives in
# $TS_WEB_CACHE (default ~/.cache/tumblestack/emscripten) and is kept between runs: the SDL
# ports are compiled once per machine. Their sources come from ../shared/web-deps/ next to the
# repository when that folder exists; elsewhere emscripten downloads them as usual.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${TS_WEB_OUT:-$root/build-web}"
cache="${TS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblestack/emscripten}"
deps="${TS_WEB_DEPS:-$root/../shared/web-deps}"
jobs="${JOBS:-$(nproc)}"
build_type="${TS_WEB_BUILD_TYPE:-Release}"

emroot=$(dirname "$(readlink -f "$(command -v emcc)")")
[ -f "$emroot/emcc.py" ] || emroot=/usr/share/emscripten
if [ ! -d "$emroot/tools/ports" ]; then
  echo "web build: emscripten not found (run tools/setup.sh)" >&2
  exit 1
fi

# The package's tools need Debian's JavaScript modules when the node on PATH is not Debian's own.
if [ -d /usr/share/nodejs ]; then export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"; fi

mkdir -p "$cache"
# Builds in other folders share this cache: setting it up (the first copy, the configuration, the
# port sources) runs under a lock, and the configuration is replaced in one rename, so a build
# that starts while another is setting up waits instead of finding half-written files.
exec 9>"$cache/.setup.lock"
flock 9
if [ ! -e "$cache/.seeded" ]; then
  echo "web build: starting the compiler cache in $cache"
  cp -a "$emroot/cache/." "$cache/"
  touch "$cache/.seeded"
fi
config="$cache/emscripten.config"
next=$(mktemp "$cache/emscripten.config.XXXXXX")
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$emroot/.emscripten" >"$next"
printf '\nCACHE = "%s"\n' "$cache" >>"$next"
chmod 644 "$next"
if cmp -s "$next" "$config"; then rm -f "$next"; else mv -f "$next" "$config"; fi
export EM_CONFIG="$config"

# Port sources: <cache>/ports/<name>/<folder>/ plus the address the recipe would download from.
seed_port() {  # name archive folder url
  local dir="$cache/ports/$1"
  if [ -d "$dir/$3" ] && [ "$(cat "$dir/.emscripten_url" 2>/dev/null)" = "$4" ]; then return; fi
  [ -f "$deps/$2" ] || return 0
  echo "web build: port $1 from $deps/$2"
  rm -rf "$dir"
  mkdir -p "$dir"
  tar -xJf "$deps/$2" -C "$dir"
  printf '%s' "$4" >"$dir/.emscripten_url"
}
if [ -d "$deps" ]; then
  ports="$emroot/tools/ports"
  tag() { sed -n "s/^$2 *= *'\\(.*\\)'.*/\\1/p" "$ports/$1.py" | head -1; }
  t=$(tag sdl2 TAG);        seed_port sdl2 "SDL-$t.tar.xz" "SDL-$t" "https://github.com/libsdl-org/SDL/archive/$t.zip"
  t=$(tag sdl2_image TAG);  seed_port sdl2_image "SDL2_image-$t.tar.xz" "SDL2_image-$t" "https://github.com/emscripten-ports/SDL2_image/archive/$t.zip"
  t=$(tag sdl2_ttf TAG);    seed_port sdl2_ttf "SDL_ttf-$t.tar.xz" "SDL_ttf-$t" "https://github.com/libsdl-org/SDL_ttf/archive/$t.zip"
  t=$(tag sdl2_mixer TAG);  seed_port sdl2_mixer "SDL2_mixer-$t.tar.xz" "SDL2_mixer-$t" "https://github.com/emscripten-ports/SDL2_mixer/archive/$t.zip"
  t=$(tag freetype TAG);    seed_port freetype "FreeType-$t.tar.xz" "FreeType-$t" "https://github.com/emscripten-ports/FreeType/archive/$t.zip"
  t=$(tag harfbuzz VERSION); seed_port harfbuzz "harfbuzz-$t.tar.xz" "harfbuzz-$t" "https://storage.googleapis.com/webassembly/emscripten-ports/harfbuzz-$t.tar.gz"
  t=$(tag libpng TAG);      seed_port libpng "libpng-$t.tar.xz" "libpng-$t" "https://storage.googleapis.com/webassembly/emscripten-ports/libpng-$t.tar.gz"
  t=$(tag zlib VERSION);    seed_port zlib "zlib-$t.tar.xz" "zlib-$t" "https://storage.googleapis.com/webassembly/emscripten-ports/zlib-$t.zip"
fi
# The compiler takes its own lock on the cache while it builds ports.
flock -u 9
exec 9>&-

# The page's picture scaler runs on this machine while the page builds (a native program, built
# with the desktop's compiler and SDL_image, only when its source changed).
scaler="$out/scale_art"
if [ ! -x "$scaler" ] || [ "$root/tools/web/scale_art.cpp" -nt "$scaler" ]; then
  mkdir -p "$out"
  # shellcheck disable=SC2046
  if ! c++ -O2 -std=c++20 -o "$scaler" "$root/tools/web/scale_art.cpp" $(pkg-config --cflags --libs SDL2_image zlib); then
    echo "web build: the picture scaler did not build; the page ships its pictures at full size" >&2
    scaler=""
  fi
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The game's libraries a few sources per translation unit (a quicker clean build); set
# TS_WEB_UNITY=OFF for quicker rebuilds while editing.
emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=OFF -DTS_PCH=ON -DTS_UNITY_LIBS="${TS_WEB_UNITY:-ON}" -DTS_WEB_OUT="$out" -DTS_WEB_ART_SCALER="$scaler" \
  "${launcher[@]}" | grep -v "^--" || true
cmake --build "$out/cmake" -j "$jobs" --target tumblestack_web -- ${TS_WEB_NINJA_FLAGS:-}
echo "web build: $out/index.html"
