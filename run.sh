#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
#   ./run.sh                      the local database beside the program (created when missing),
#                                 or the server that setini/init_ini.ini names
#   ./run.sh --join "CONNINFO"    first takes this workstation onto a PostgreSQL server:
#                                 asks its password, creates the database when missing and
#                                 writes setini/init_ini.ini (see README, "Joining a server")
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Quick >/dev/null
# Only the program and the schema tool (with the program's runtime folders);
# ./test.sh builds the tests.
cmake --build build --parallel "$(nproc)" --target korvan korvane-db
BIN=build/bin

if [ "${1:-}" = "--join" ]; then
  [ $# -ge 2 ] || { echo "usage: ./run.sh --join \"host=... port=... user=... dbname=...\"" >&2; exit 2; }
  "$BIN/korvane-db" join --pg "$2"
  shift 2
fi

# A workstation of a server keeps no local database.
settings="$BIN/setini/init_ini.ini"
if ! { [ -f "$settings" ] && grep -Eiq '^[[:space:]]*net[[:space:]]*=[[:space:]]*1[[:space:]]*$' "$settings"; }; then
  if [ ! -f "$BIN/database/database.db" ]; then
    "$BIN/korvane-db" create --sqlite "$BIN/database/database.db"
  fi
fi
exec "$BIN/korvan" "$@"
