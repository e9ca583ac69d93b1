#!/usr/bin/env bash
# Sets up, builds and plays the game's main road against the development server on
# loopback: logo, title, terms, guest login, lobby, stage select, the stage, shop, start,
# the battle played by the scripted player, its results, back to the lobby; then one
# endless play until the barricade falls, and back to the lobby. Prints each scene with
# its game time and a summary of each play; ends non-zero when the road is not completed.
#
#   bash scripts/run.sh [--stage W-S] [--endless-only] [--no-autoplay] [--real-time] [--memory] [HOST ARGS...]
#   bash scripts/run.sh --campaign [W] [--real-time] [HOST ARGS...]
#
# --campaign [W]  from a new guest, every stage of worlds 1 to W (default 3) in order through
#                 the stage select, shopping between plays with what the plays earned; a lost
#                 stage is played again after another shop visit, up to a bound; one line a play
# --stage W-S     play world W, stage S instead of 1-1 (a closed stage is opened with medals)
# --endless-only  skip the stage play: lobby, shop, endless play, lobby
# --no-autoplay   nobody plays: the taps carry the menus into the first battle, where the road ends
# --real-time     frames at 60 a second, not only while the game waits on the server
# --memory        print the host's peak resident memory (needs /usr/bin/time)
# ZD_RUN_KEEP=1   keep the run's logs (host output and log, server log) and say where
set -euo pipefail
cd "$(dirname "$0")/.."

world=1 stage=1 stage_play=1 autoplay=--autoplay pace=--fast measure=() campaign=""
work=$(mktemp -d)
work_peak=$work/peak
host_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --stage)
      [[ "${2:-}" =~ ^([1-7])-([1-9])$ ]] || { echo "run: --stage takes W-S, world 1-7 and stage 1-9" >&2; exit 2; }
      world=${BASH_REMATCH[1]} stage=${BASH_REMATCH[2]}
      shift 2 ;;
    --campaign)
      campaign=3
      if [[ "${2:-}" =~ ^[1-7]$ ]]; then campaign=$2; shift; fi
      shift ;;
    --endless-only) stage_play=0; shift ;;
    --no-autoplay) autoplay=""; shift ;;
    --real-time) pace=""; shift ;;
    --memory) measure=(/usr/bin/time -f %M -o "$work_peak"); shift ;;
    *) host_args+=("$1"); shift ;;
  esac
done

if [ -z "${ZD_RUN_NO_SETUP:-}" ]; then
  bash scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)"
fi
build=${ZD_RUN_BUILD:-build/default}

server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "${ZD_RUN_KEEP:-}" ]; then echo "run: logs kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Pings every 50 ms (none while one is unanswered): a fast host whose link's poll count
# nears its ping time-out waits for the next one.
"$build/tools/devserver/devserver" --login-port 0 --game-port 0 --ping-ms 50 --lifetime 900 --tables "$build/assets" --verbose \
  >"$work/ports" 2>"$work/devserver.log" &
server_pid=$!
login_port=""
for _ in $(seq 100); do
  read -r _ _ login_port _ _ <"$work/ports" 2>/dev/null || true
  [ -n "$login_port" ] && break
  sleep 0.1
done
[ -n "$login_port" ] || { echo "run: the development server did not start" >&2; exit 1; }
echo "run: development server on 127.0.0.1:$login_port"

# The title's terms, then the guest login.
taps=(--login-as-guest)
if [ -n "$campaign" ]; then
  started=$SECONDS
  set +e
  "$build/tools/host/host" --writable "$work/data" --port "$login_port" --seconds 40000 $pace --campaign "$campaign" \
    "${taps[@]}" "${host_args[@]}" 2>"$work/host.log" | tee "$work/host.out" | grep -E '^campaign: '
  status=${PIPESTATUS[0]}
  set -e
  echo "run: the campaign took $((SECONDS - started)) s of real time"
  if [ "$status" -ne 0 ]; then
    echo "run: the campaign of worlds 1-$campaign was not completed (host status $status)" >&2
    tail -n 20 "$work/host.log" >&2
    exit 1
  fi
  echo "run: the campaign of worlds 1-$campaign is completed"
  exit 0
fi
plays=0
if [ "$stage_play" = 1 ]; then
  # Lobby: stage select; the next-world arrow to the world; the stage; opened with medals
  # unless it is the first; its entrance; the shop's start button.
  taps+=(--tap 2/2000/0)
  for _ in $(seq 2 "$world"); do taps+=(--tap 2/102/68); done
  taps+=(--tap "2/102/$((9 * (world - 1) + stage - 1))")
  if [ "$world$stage" != 11 ]; then taps+=(--tap 2/412/0 --tap 2/3243/1); fi
  taps+=(--tap 2/412/1 --tap 3/2000/4)
  plays=$((plays + 1))
fi
# Lobby: the endless play's button, then the shop's start button; unplayed, a battle
# never leaves its result screen, so the road without a player ends in the first battle.
stop=CCsceneRankingScene
if [ -n "$autoplay" ] || [ "$stage_play" = 0 ]; then
  taps+=(--tap 2/2000/1 --tap 3/2000/4)
  plays=$((plays + 1))
fi
[ -n "$autoplay" ] || stop=HelloWorld

set +e
"${measure[@]}" "$build/tools/host/host" --writable "$work/data" --port "$login_port" --seconds 1200 $pace $autoplay \
  --rest-from 3 "${taps[@]}" --stop-at "$stop" "${host_args[@]}" 2>"$work/host.log" |
  tee "$work/host.out" | grep -E '^host: (scene|.* play:)'
status=${PIPESTATUS[0]}
set -e
[ ${#measure[@]} -eq 0 ] || echo "run: host peak resident memory $(tail -n 1 "$work_peak") kB"
summaries=$(grep -E '^host: (stage|endless) play:' "$work/host.out" | grep -c -v 'not ended' || true)
posts=$(grep -c -E 'devserver: game <- 4/(0|3)$' "$work/devserver.log" || true)
lost=$(grep -c -E '^host: stage play: lost' "$work/host.out" || true)
echo "run: the server received $posts score posts"
if [ -z "$autoplay" ]; then summaries=$plays posts=$plays; fi  # nobody plays: reaching the battle is the road's end
if [ -z "$autoplay" ]; then lost=0; fi
if [ "$status" -ne 0 ] || [ "$summaries" -lt "$plays" ] || [ "$posts" -lt "$plays" ] || [ "$lost" -gt 0 ]; then
  echo "run: the road was not completed (host status $status, $summaries of $plays plays ended, $posts posted, $lost stage plays lost)" >&2
  echo "run: last log lines:" >&2
  tail -n 20 "$work/host.log" >&2
  exit 1
fi
echo "run: the road is completed"
