#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tumblestack need.
# Idempotent: only missing packages are installed. Works as root or through sudo.
#
#   tools/setup.sh           the Debian packages (enough to build and play the game)
#   tools/setup.sh --tests   also the browser tests' Node packages (npm ci in tools/web/test);
#                            tools/test.sh asks for them
set -euo pipefail
tests=0
for a in "$@"; do
  case "$a" in
    --tests) tests=1 ;;
    *) echo "setup: unknown option $a (the only option is --tests)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libfontconfig1-dev fonts-dejavu-core fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libsqlite3-dev libpq-dev postgresql-15 libboost-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  openjdk-17-jdk-headless
  xvfb xauth xdotool imagemagick pngquant
  emscripten chromium fonttools nodejs
)
# npm comes with some nodejs builds (NodeSource's conflicts with Debian's npm package).
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The browser tests' Node packages (tools/web/test/package-lock.json), on the test path only: a
# player's build needs no Node package. npm drives no browser download here: the tests use
# Debian's chromium.
web_node_modules() {
  [ "$tests" -eq 1 ] || return 0
  local dir
  dir="$(cd "$(dirname "$0")" && pwd)/web/test"
  if [ ! -d "$dir/node_modules/chrome-remote-interface" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "setup: installing the browser tests' node packages"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  web_node_modules
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: not root and no sudo; install these packages by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
web_node_modules
