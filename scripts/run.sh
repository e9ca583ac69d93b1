#!/usr/bin/env bash
# Sets up, builds and runs the game's main job on the embedded defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec build/default/tools/engine_demo/engine_demo "$@"
