#!/usr/bin/env bash
# Soak run: the game auto-plays in a real window for MINUTES minutes (default 30) and the
# resident memory of its process is printed once a minute, then the growth after the first
# minute. Target: flat within 5 MB after the first minute and under 150 MB.
#
#   bench/soak.sh [MINUTES] [--size WxH] [-- extra game options]
#
# Needs a display; without one it runs itself under xvfb-run (a 1080 x 1920 screen).
# Environment: TUMBLESTACK (the game binary, default build/bin/tumblestack), SOAK_INTERVAL
# (seconds between samples, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=30
size=1080x1920
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) minutes=$1; shift ;;
  esac
done
game=${TUMBLESTACK:-build/bin/tumblestack}
interval=${SOAK_INTERVAL:-60}
[ -x "$game" ] || { echo "soak: no game at $game (build it first)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$minutes" --size "$size" -- "${extra[@]}"
fi

pid=""
data=$(mktemp -d /tmp/tumblestack-soak-XXXXXX)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$game" --autoplay --seed 5 --size "$size" --data-dir "$data" \
  "${extra[@]}" >"$data/log.txt" 2>&1 &
pid=$!

rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null; }
cpu_s() { awk '{ printf "%.1f", ($14 + $15) / '"$(getconf CLK_TCK)"' }' "/proc/$pid/stat" 2>/dev/null; }

echo "minute rss_mb cpu_s"
first=""
peak=0
for ((m = 1; m <= minutes; m++)); do
  sleep "$interval"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "soak: the game stopped early; its log:" >&2
    tail -20 "$data/log.txt" >&2
    exit 1
  fi
  r=$(rss_mb)
  echo "$m $r $(cpu_s)"
  [ -n "$first" ] || first=$r
  peak=$(awk -v a="$peak" -v b="$r" 'BEGIN { print (b > a ? b : a) }')
  last=$r
done
awk -v f="$first" -v l="$last" -v p="$peak" 'BEGIN {
  printf "growth after the first minute: %.1f MB (last %.1f MB, peak %.1f MB)\n", l - f, l, p }'
