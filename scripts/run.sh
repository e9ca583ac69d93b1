#!/usr/bin/env bash
# Sets up, builds and runs the game's main road: the development server on loopback,
# then the game host with scripted taps through logo, title, terms and guest login
# to the lobby; prints the scenes passed and the lobby's node tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

build=build/default
work=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$build/tools/devserver/devserver" --login-port 0 --game-port 0 --lifetime 120 >"$work/ports" 2>"$work/devserver.log" &
server_pid=$!
login_port=""
for _ in $(seq 100); do
  read -r _ _ login_port _ _ <"$work/ports" 2>/dev/null || true
  [ -n "$login_port" ] && break
  sleep 0.1
done
[ -n "$login_port" ] || { echo "run: the development server did not start" >&2; exit 1; }
echo "run: development server on 127.0.0.1:$login_port"

# Terms: both boxes, then OK; guest button; OK of the guest question.
"$build/tools/host/host" --writable "$work/data" --port "$login_port" --seconds 60 \
  --tap 1/21/0 --tap 1/21/1 --tap 1/21/2 --tap 1/2494/1 --tap 1/3243/1 \
  --stop-at CCsceneRankingScene --dump "$@" 2>"$work/host.log" | tee "$work/host.out"
grep -q "host: scene CCsceneRankingScene" "$work/host.out" || {
  echo "run: the lobby was not reached; last log lines:" >&2
  tail -n 30 "$work/host.log" >&2
  exit 1
}
