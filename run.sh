#!/usr/bin/env bash
# Installs what is needed, builds, creates the local database beside the
# program when it is missing, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
BIN=build/bin
mkdir -p "$BIN/database"
if [ ! -f "$BIN/database/database.db" ]; then
  "$BIN/korvane-db" create --sqlite "$BIN/database/database.db"
fi
exec "$BIN/korvan" "$@"
