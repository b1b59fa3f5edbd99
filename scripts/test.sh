#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With "asan" as the first argument it does the same in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
