#!/usr/bin/env bash
# The load figures of gameserver/README.md: SQLite and PostgreSQL, one and two server processes,
# 10,000 players over 200 connections, each run bounded in requests and seconds.
#   gameserver/load/figures.sh [BUILD_DIR]      (default build/)
# Settings by environment: PLAYERS, CONNECTIONS, RUN_SECONDS, REQUESTS, RATE (requests/s, 0: as fast as
# answered), THREADS, POOL, PG_SETTINGS; ONLY=postgresql skips the SQLite runs.
# Everything it starts (servers, a private PostgreSQL in a temporary folder) is stopped at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
server="$build/bin/tumblestack-gameserver"
load="$build/bin/tumblestack-load"
[ -x "$server" ] && [ -x "$load" ] || { echo "figures: build tumblestack-gameserver and tumblestack-load first" >&2; exit 1; }
PLAYERS=${PLAYERS:-10000}
CONNECTIONS=${CONNECTIONS:-200}
RUN_SECONDS=${RUN_SECONDS:-20}
REQUESTS=${REQUESTS:-1000000}
THREADS=${THREADS:-32}
POOL=${POOL:-32}
RATE=${RATE:-0}
# The durable settings of a real server: fsync on.
export PG_SETTINGS=${PG_SETTINGS:--c fsync=on -c shared_buffers=256MB}

work=$(mktemp -d /tmp/ts-figures-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$root/gameserver/private-postgres.sh" stop "$work/pg" >/dev/null 2>&1 || true
  "$root/gameserver/private-postgres.sh" stop "$work/pg2" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # DB LOG: starts one server on a free port, sets $port
  "$server" --db "$1" --port 0 --quiet --rate-limit 0 --threads "$THREADS" --db-pool "$POOL" >"$2" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*serving http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$2" 2>/dev/null | head -1 || true)
    [ -n "$port" ] && return
    sleep 0.1
  done
  echo "figures: a server did not start:" >&2
  cat "$2" >&2
  exit 1
}

run() {  # NAME DB PROCESSES
  local name=$1 db=$2 n=$3 urls=()
  for i in $(seq 1 "$n"); do
    start_server "$db" "$work/$name-$i.log"
    urls+=(--url "http://127.0.0.1:$port/game")
  done
  echo "== $name: $n process(es), $PLAYERS players, $CONNECTIONS connections; load: $(cut -d' ' -f1-3 /proc/loadavg)"
  if ! "$load" "${urls[@]}" --players "$PLAYERS" --connections "$CONNECTIONS" --seconds "$RUN_SECONDS" --requests "$REQUESTS" --rate "$RATE" --verify; then
    echo "figures: the $name run failed; its servers said:" >&2
    tail -n 20 "$work/$name"-*.log >&2
    exit 1
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
  [ -z "${KEEP_LOGS:-}" ] || cp "$work"/*.log "$KEEP_LOGS"/
}

[ "${ONLY:-}" = postgresql ] || run sqlite-1 "$work/players.sqlite" 1
rm -f "$work"/players.sqlite*
[ "${ONLY:-}" = postgresql ] || run sqlite-2 "$work/players.sqlite" 2
url=$("$root/gameserver/private-postgres.sh" start "$work/pg" --watch $$)
export PGPASSFILE="$work/pg/pgpass"
run postgresql-1 "$url" 1
"$root/gameserver/private-postgres.sh" stop "$work/pg" >/dev/null
url=$("$root/gameserver/private-postgres.sh" start "$work/pg2" --watch $$)
export PGPASSFILE="$work/pg2/pgpass"
run postgresql-2 "$url" 2
