#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
# Database suites run on SQLite always and on PostgreSQL when KORVAN_TEST_PG
# names a server (.ci/run starts a throw-away one).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
