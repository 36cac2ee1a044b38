#!/usr/bin/env bash
# Plays GAMES games of the demo player in the real game (headless, --autoplay, one seed and one
# fresh player each, tutorial done) against a game server of its own on 127.0.0.1, every game's
# best uploaded with its run through the real client, and says how many the server ranked (its
# replay reached the value) and how many it refused, with each refusal's reason from its log.
# A release-build check, not a test: about a second of processor time a game.
#
#   tools/runs/demo-games.sh [GAMES=1000] [JOBS=4] [BUILD=build]
#
# Everything stays on 127.0.0.1; every game process is bounded (--frames, and 300 s).
set -euo pipefail
games=${1:-1000}
jobs=${2:-4}
build=${3:-build}
for b in tumblestack tumblestack-gameserver; do
  [ -x "$build/bin/$b" ] || { echo "demo-games: $build/bin/$b is missing (build the release first)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/ts-demo-games-XXXXXX)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server: its own SQLite file, any free port, no request limit per address (the games all
# come from 127.0.0.1), one log line per request and per refused run.
"$build/bin/tumblestack-gameserver" --db "$work/server.sqlite" --port 0 --rate-limit 0 > "$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 200); do
  port=$(grep -o '127\.0\.0\.1:[0-9]*' "$work/server.log" | head -1 | cut -d: -f2 || true)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "demo-games: the server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
url="http://127.0.0.1:$port/game"

play() {
  local seed=$1 dir="$work/p$1"
  mkdir -p "$dir"
  echo '{"tutorialStep":7}' > "$dir/GameData.json"
  if ! timeout 300 "$build/bin/tumblestack" --headless --autoplay --seed "$seed" --server "$url" --data-dir "$dir" \
      --fixed-dt 0.016667 --frames 600000 --quit-after-games 1 > "$dir/log" 2>&1; then
    echo "game $seed: the game process failed (exit $?)" >> "$work/failures"
  fi
  grep -q "quit after 1 games\$" "$dir/log" || echo "game $seed: $(grep -o 'quit after.*' "$dir/log" || echo 'did not end')" >> "$work/failures"
}
export -f play
export work build url
start=$(date +%s)
seq 1 "$games" | xargs -P "$jobs" -I{} bash -c 'play {}'
seconds=$(( $(date +%s) - start ))

python3 - "$work/server.sqlite" "$games" "$seconds" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
games, seconds = int(sys.argv[2]), int(sys.argv[3])
ranked = db.execute("SELECT COUNT(*) FROM runs WHERE verified = 1").fetchone()[0]
unverified = db.execute("SELECT COUNT(*) FROM runs WHERE verified = 0").fetchone()[0]
scores = [r[0] for r in db.execute("SELECT score FROM runs WHERE verified = 1")]
players = db.execute("SELECT COUNT(DISTINCT playerid) FROM ranks WHERE rank_name = 'total'").fetchone()[0]
print(f"games {games}, ranked runs {ranked}, kept unverified {unverified}, players on the all-time ranking {players}, {seconds} s")
if scores:
    scores.sort()
    print(f"scores: lowest {scores[0]}, median {scores[len(scores)//2]}, highest {scores[-1]}")
PY
refused=$(grep -c "run refused" "$work/server.log" || true)
echo "refused runs: $refused"
grep "run refused" "$work/server.log" | sed 's/^[^ ]* [^ ]* //' | sort | uniq -c | sort -rn | head -20 || true
if [ -s "$work/failures" ]; then
  echo "games that did not finish with their upload answered: $(wc -l < "$work/failures")"
  head -20 "$work/failures"
fi
[ "$refused" = "0" ] && [ ! -s "$work/failures" ]
