#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time from its seed corpus.
# $1 is the time in seconds of the frame target and the scene targets, which cover the most
# code; the table and save-file readers, small and quick to cover, get a tenth of it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
ls fuzz/*.cpp >/dev/null 2>&1 || { echo "fuzz: no targets"; exit 0; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  [ -d "build/fuzz/seeds/$name" ] && seeds+=("build/fuzz/seeds/$name")
  case $name in
    net_frames | *_answers) t=$seconds ;;
    *) t=$(((seconds + 9) / 10)) ;;
  esac
  echo "== fuzz $name for ${t}s"
  "build/fuzz/fuzz/fuzz_$name" -max_total_time="$t" -print_final_stats=0 "$work" "${seeds[@]}" 2>&1 | tail -3
  test "${PIPESTATUS[0]}" -eq 0
done
