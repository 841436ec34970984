#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on both databases.
# The database suites run on a fresh SQLite file and on a fresh PostgreSQL
# database per test: unless KORVAN_TEST_PG names a server, a throw-away
# PostgreSQL 15 server is started on 127.0.0.1 (password sign-in,
# scram-sha-256) and removed at the end, also on failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Quick >/dev/null
cmake --build build --parallel "$(nproc)"

if [ -z "${KORVAN_TEST_PG:-}" ]; then
  PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$PGBIN/initdb" ] || { echo "test.sh: PostgreSQL's initdb was not found" >&2; exit 1; }
  PGDATA_DIR=$(mktemp -d /tmp/korvan-pg.XXXXXX)
  # initdb refuses to run as root: root runs the server as the postgres user.
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PGDATA_DIR"
    as_server() { runuser -u postgres -- "$@"; }
  else
    as_server() { "$@"; }
  fi
  stop_server() {
    as_server "$PGBIN/pg_ctl" -D "$PGDATA_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PGDATA_DIR"
  }
  trap stop_server EXIT

  port=$(( 20000 + RANDOM % 20000 ))
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  # The tests sign in with a password over TCP, as the program does against a
  # real server; only the server's own socket is trusted.
  pg_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$pg_password" | as_server tee "$PGDATA_DIR/pwfile" >/dev/null
  as_server "$PGBIN/initdb" -D "$PGDATA_DIR/data" -U postgres --auth-host=scram-sha-256 --auth-local=trust \
    --pwfile="$PGDATA_DIR/pwfile" -E UTF8 --locale=C.UTF-8 >/dev/null
  as_server rm -f "$PGDATA_DIR/pwfile"
  as_server "$PGBIN/pg_ctl" -D "$PGDATA_DIR/data" -l "$PGDATA_DIR/server.log" -w \
    -o "-p $port -k $PGDATA_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
  echo "PostgreSQL test server on 127.0.0.1:$port"
  export KORVAN_TEST_PG="host=127.0.0.1 port=$port user=postgres password=$pg_password dbname=postgres"
fi

cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
