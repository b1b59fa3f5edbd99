#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on its local default environment.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vortalis
exec ./build/default/src/vortalis "$@"
