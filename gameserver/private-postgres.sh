#!/usr/bin/env bash
# A private PostgreSQL for tests and load runs: a fresh cluster in a folder of its own, listening
# on a free port of 127.0.0.1 only (no Unix socket), with a random password that only the caller
# can read.
#
#   gameserver/private-postgres.sh start DIR [--watch PID|--watch-parent]   starts it; prints its address
#   gameserver/private-postgres.sh resume DIR                starts it again (after a crash) on its port
#   gameserver/private-postgres.sh pid DIR                   prints the server's main process id
#   gameserver/private-postgres.sh stop DIR                  stops it (at once) and removes DIR
#
# After start, DIR/url holds the address (postgresql://tumblestack@127.0.0.1:PORT/postgres) and
# DIR/pgpass the password file: export PGPASSFILE=DIR/pgpass before connecting. --watch PID stops
# the cluster once process PID has ended (a test run that is interrupted leaves nothing running).
# Extra server settings: PG_SETTINGS="-c fsync=off ..." (tests run with fsync off).
#
# PostgreSQL refuses to run as root: as root the cluster runs as the "postgres" system user (made
# by Debian's package), its files in a folder of /tmp that user owns (DIR itself may lie where that
# user cannot reach, under /root for one); DIR/home names it.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { sed -n '2,14p' "$0" >&2; exit 2; }

bin=${PG_BIN:-}
if [ -z "$bin" ]; then
  for d in /usr/lib/postgresql/*/bin; do [ -x "$d/pg_ctl" ] && bin=$d; done
fi
[ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || { echo "private-postgres: no PostgreSQL server found (tools/setup.sh installs it)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Where the cluster's files are: DIR, or the folder DIR/home names.
home_of() {
  if [ -f "$dir/home" ]; then cat "$dir/home"; else echo "$dir"; fi
}

stop_cluster() {
  local home
  home=$(home_of)
  if [ -f "$home/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$home/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
  fi
}

case "$cmd" in
  start)
    watch=""
    [ "${3:-}" = "--watch" ] && watch=${4:-}
    [ "${3:-}" = "--watch-parent" ] && watch=$PPID
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    stop_cluster
    [ ! -f "$dir/home" ] || rm -rf "$(cat "$dir/home")"
    rm -rf "$dir/data" "$dir/url" "$dir/pgpass" "$dir/log" "$dir/instance" "$dir/home"
    home=$dir
    if [ "$(id -u)" -eq 0 ]; then
      id postgres >/dev/null 2>&1 || { echo "private-postgres: no 'postgres' user to run the server as root" >&2; exit 1; }
      home=$(mktemp -d "${TMPDIR:-/tmp}/ts-postgres-XXXXXX")
      chown postgres: "$home"
      echo "$home" >"$dir/home"
    fi
    password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
    pwfile=$(mktemp "$home/pw.XXXXXX")
    printf '%s\n' "$password" >"$pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$pwfile"
    chmod 600 "$pwfile"
    as_owner "$bin/initdb" -D "$home/data" -U tumblestack --pwfile="$pwfile" --auth=scram-sha-256 -E UTF8 \
      --no-locale --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; rm -f "$pwfile"; exit 1; }
    rm -f "$pwfile"
    port=""
    for _ in $(seq 1 20); do
      try=$((20000 + RANDOM % 40000))
      if as_owner "$bin/pg_ctl" -D "$home/data" -l "$home/log" -w -t 30 \
        -o "-p $try -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c max_connections=300 ${PG_SETTINGS:--c fsync=off}" \
        start >/dev/null 2>&1; then
        port=$try
        break
      fi
      grep -q "could not bind\|Address already in use\|could not create any TCP/IP sockets" "$home/log" 2>/dev/null || {
        cat "$home/log" >&2
        exit 1
      }
    done
    [ -n "$port" ] || { echo "private-postgres: no free port found" >&2; exit 1; }
    umask 077
    printf '127.0.0.1:%s:*:tumblestack:%s\n' "$port" "$password" >"$dir/pgpass"
    echo "postgresql://tumblestack@127.0.0.1:$port/postgres" >"$dir/url"
    if [ -n "$watch" ]; then
      # Detached, with no inherited output: the caller's pipes close when it ends. It watches this
      # cluster only (its instance mark), not a later one made in the same folder.
      instance=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
      echo "$instance" >"$dir/instance"
      setsid bash -c "mine() { [ \"\$(cat '$dir/instance' 2>/dev/null)\" = '$instance' ]; }
        while kill -0 $watch 2>/dev/null; do mine || exit 0; sleep 1; done
        mine && '$0' stop '$dir'" </dev/null >/dev/null 2>&1 &
    fi
    cat "$dir/url"
    ;;
  resume)
    port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$dir/url")
    [ -n "$port" ] || { echo "private-postgres: no cluster in $dir" >&2; exit 1; }
    home=$(home_of)
    as_owner "$bin/pg_ctl" -D "$home/data" -l "$home/log" -w -t 60 \
      -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories= -c max_connections=300 ${PG_SETTINGS:--c fsync=off}" \
      start >/dev/null
    ;;
  pid)
    head -1 "$(home_of)/data/postmaster.pid"
    ;;
  stop)
    [ -d "$dir" ] || exit 0
    stop_cluster
    [ ! -f "$dir/home" ] || rm -rf "$(cat "$dir/home")"
    rm -rf "$dir"
    ;;
  *)
    echo "private-postgres: unknown command $cmd (start or stop)" >&2
    exit 2
    ;;
esac
