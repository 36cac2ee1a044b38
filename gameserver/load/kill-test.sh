#!/usr/bin/env bash
# Nothing is lost when a server process or the database dies under load: two server processes on a
# private PostgreSQL take a bounded load while one process is killed (SIGKILL) and started again,
# and then the database is killed (SIGKILL, every process of it) and started again. Afterwards
# every change answered with success must be in the store, no withdrawal paid twice, no client
# left waiting past its time-out, and each server's log says once that the database went away and
# once that it came back.
#   gameserver/load/kill-test.sh [BUILD_DIR]    (default build/; RUN_SECONDS, PLAYERS, CONNECTIONS, RATE)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
server="$build/bin/tumblestack-gameserver"
load="$build/bin/tumblestack-load"
pg="$root/gameserver/private-postgres.sh"
RUN_SECONDS=${RUN_SECONDS:-24}
PLAYERS=${PLAYERS:-2000}
CONNECTIONS=${CONNECTIONS:-50}
RATE=${RATE:-0}  # requests per second (0: as fast as the servers answer)
[ "$RUN_SECONDS" -ge 12 ] || { echo "kill-test: RUN_SECONDS must be 12 or more" >&2; exit 2; }
step=$((RUN_SECONDS / 6))

work=$(mktemp -d /tmp/ts-kill-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$pg" stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

url=$("$pg" start "$work/pg" --watch $$)
export PGPASSFILE="$work/pg/pgpass"

start_server() {  # NAME PORT: sets $port and $pid
  "$server" --db "$url" --port "$2" --rate-limit 0 >>"$work/$1.log" 2>&1 &
  pid=$!
  pids+=($pid)
  for _ in $(seq 1 100); do
    port=$(sed -n 's/.*serving http:\/\/127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$work/$1.log" 2>/dev/null | tail -1 || true)
    [ -n "$port" ] && return
    sleep 0.1
  done
  echo "kill-test: server $1 did not start" >&2
  cat "$work/$1.log" >&2
  exit 1
}
# A server's log is long (a line per request): keep the lines about the database.
db_lines() { grep -c "$2" "$work/$1.log" || true; }

start_server a 0
pa=$port
a_pid=$pid
start_server b 0
pb=$port

"$load" --url "http://127.0.0.1:$pa/game" --url "http://127.0.0.1:$pb/game" --players "$PLAYERS" \
  --connections "$CONNECTIONS" --seconds "$RUN_SECONDS" --requests 1000000 --rate "$RATE" --verify --allow-lost >"$work/load.txt" 2>&1 &
load_pid=$!

sleep "$step"
echo "kill-test: SIGKILL server a (pid $a_pid)"
kill -KILL "$a_pid"
sleep "$step"
echo "kill-test: server a starts again on port $pa"
start_server a "$pa"
sleep "$step"
postmaster=$("$pg" pid "$work/pg")
echo "kill-test: SIGKILL the database (postmaster $postmaster and its processes)"
kill -KILL -- "-$postmaster" 2>/dev/null || kill -KILL "$postmaster"
sleep "$step"
echo "kill-test: the database starts again"
"$pg" resume "$work/pg"

status=0
wait "$load_pid" || status=$?
cat "$work/load.txt"
echo "kill-test: server logs about the database:"
grep -h "database" "$work/a.log" "$work/b.log" | sed 's/^/  /' | sort | uniq -c | sort -rn | head -20
timeouts=$(sed -n 's/.*timed out \([0-9]*\).*/\1/p' "$work/load.txt" | head -1)
fail() {
  echo "kill-test: FAILED: $*"
  status=1
}
[ "$status" -eq 0 ] || fail "the load test's verify found problems (exit $status)"
[ "${timeouts:-1}" = 0 ] || fail "$timeouts requests waited past the client's time-out"
for s in a b; do
  gone=$(($(db_lines "$s" "database unreachable") + $(db_lines "$s" "database connection lost")))
  back=$(db_lines "$s" "database reachable again")
  [ "$gone" -eq 1 ] || fail "server $s said $gone times that the database went away"
  [ "$back" -eq 1 ] || fail "server $s said $back times that the database came back"
done
[ "$status" -ne 0 ] || echo "kill-test: passed"
exit "$status"
