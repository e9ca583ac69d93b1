#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: default build, sanitizer build, then the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
bash scripts/fuzz.sh "${ZD_FUZZ_SECONDS:-30}"
