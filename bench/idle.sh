#!/usr/bin/env bash
# CPU of the game in a real window while nothing moves, beside the same game auto-playing and the
# game-over tally left alone (all run at the same time, on the same display, so the machine's load
# is shared): percent of one core over SECONDS seconds after a warm-up, and the frames each
# presented. Targets: idle under 2 % of one core, the tally under 10 %.
#
#   bench/idle.sh [SECONDS] [-- extra game options]
#
# The idle game is a returning player's saved game (made first by a short headless auto-played
# run), resumed with nobody touching it. Needs a display; without one it runs under xvfb-run.
# Environment: TUMBLESTACK (the game binary, default build/bin/tumblestack), IDLE_WARMUP
# (seconds before measuring, counted from the moment both games have loaded their game scene,
# default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=20
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; extra=("$@"); break ;;
    *) seconds=$1; shift ;;
  esac
done
game=${TUMBLESTACK:-build/bin/tumblestack}
warmup=${IDLE_WARMUP:-5}
[ -x "$game" ] || { echo "idle: no game at $game (build it first)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$seconds" -- "${extra[@]}"
fi

tmp=$(mktemp -d /tmp/tumblestack-idle-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
# A returning player's unfinished game.
"$game" --headless --autoplay --seed 5 --frames 300 --fixed-dt 0.033 --data-dir "$tmp/saved" >/dev/null 2>&1
cp -r "$tmp/saved" "$tmp/idle"
cp -r "$tmp/saved" "$tmp/busy"
cp -r "$tmp/saved" "$tmp/tally"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$game" --seed 5 --data-dir "$tmp/idle" "${extra[@]}" >"$tmp/idle.log" 2>&1 &
pids+=($!)
"$game" --seed 5 --autoplay --data-dir "$tmp/busy" "${extra[@]}" >"$tmp/busy.log" 2>&1 &
pids+=($!)
# The game-over tally of that game, opened at start and then left alone (its grade keeps its idle
# animation).
"$game" --seed 5 --popup GameOverPopup --data-dir "$tmp/tally" "${extra[@]}" >"$tmp/tally.log" 2>&1 &
pids+=($!)

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The launch screen first: on a loaded machine it can take many seconds, and it is no idle game.
for ((i = 0; i < 600; i++)); do
  grep -q "scene: Game loaded" "$tmp/idle.log" && grep -q "scene: Game loaded" "$tmp/busy.log" &&
    grep -q "scene: Game loaded" "$tmp/tally.log" && break
  sleep 0.2
done
grep -q "scene: Game loaded" "$tmp/idle.log" || { echo "idle: the game scene did not load in 2 minutes" >&2; exit 1; }
sleep "$warmup"
a0=$(cpu_ticks "${pids[0]}"); b0=$(cpu_ticks "${pids[1]}"); c0=$(cpu_ticks "${pids[2]}"); t0=$(date +%s.%N)
sleep "$seconds"
a1=$(cpu_ticks "${pids[0]}"); b1=$(cpu_ticks "${pids[1]}"); c1=$(cpu_ticks "${pids[2]}"); t1=$(date +%s.%N)
for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
awk -v a="$((a1 - a0))" -v b="$((b1 - b0))" -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" 'BEGIN {
  s = t1 - t0
  printf "idle game:      %5.1f %% of one core over %.1f s\n", 100 * a / hz / s, s
  printf "animating game: %5.1f %% of one core over %.1f s\n", 100 * b / hz / s, s
  printf "game-over tally: %5.1f %% of one core over %.1f s\n", 100 * c / hz / s, s }'
for k in idle busy tally; do
  line=$(grep -h "presented" "$tmp/$k.log" | tail -1 || true)
  [ -z "$line" ] || echo "$k: $line"
done
