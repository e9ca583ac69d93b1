#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: default build, sanitizer build, the game
# host's road into a won stage and back under the sanitizer build with leak detection on, then
# the fuzz targets briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# The road of scripts/run.sh (logo, title, terms, guest login, lobby, stage select, stage
# 1-1, shop, the battle won by the scripted player, its score post, the lobby) with the builds
# of $1: the host must win the stage, reach the lobby and exit with status 0, so no leak or
# error report.
host_road() {
  local build=$1 work server_pid="" login_port="" status=0
  work=$(mktemp -d)
  "$build/tools/devserver/devserver" --login-port 0 --game-port 0 --ping-ms 100 --lifetime 600 \
    >"$work/ports" 2>"$work/devserver.log" &
  server_pid=$!
  for _ in $(seq 100); do
    read -r _ _ login_port _ _ <"$work/ports" 2>/dev/null || true
    [ -n "$login_port" ] && break
    sleep 0.1
  done
  if [ -z "$login_port" ]; then
    echo "test: the development server did not start" >&2
    status=1
  else
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" \
      "$build/tools/host/host" --writable "$work/data" --port "$login_port" --seconds 900 --fast --autoplay --login-as-guest \
      --tap 2/2000/0 --tap 2/102/0 --tap 2/412/1 --tap 3/2000/4 --stop-at CCsceneRankingScene \
      >"$work/host.out" 2>"$work/host.log" || status=$?
    if [ "$status" -ne 0 ] || ! grep -q "host: stage play: won" "$work/host.out"; then
      echo "test: the host's road failed (status $status); last log lines:" >&2
      tail -n 40 "$work/host.log" >&2
      status=1
    fi
  fi
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
  return "$status"
}
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== host road (asan, leak detection on)"
host_road build/asan
bash scripts/fuzz.sh "${ZD_FUZZ_SECONDS:-30}"
