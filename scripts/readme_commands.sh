#!/usr/bin/env bash
# Runs every command the README shows in its indented code blocks, so that the README
# cannot go stale: each must end with status 0. The host's commands get a development
# server of their own on loopback (free ports, its own ping rate) in place of PORT and a
# fresh folder in place of /tmp/zd-host; `build/default` becomes the build folder given.
#
#   bash scripts/readme_commands.sh [BUILD_DIR] [--list]
#
# --list  prints the commands as they would run, and runs nothing
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default list=0
for a in "$@"; do
  case "$a" in
    --list) list=1 ;;
    *) build=$a ;;
  esac
done
work=$(mktemp -d)
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
cleanup() {
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT

# The indented blocks' lines, continuations joined; only the lines that are commands
# (the blocks also show what a run prints).
commands() {
  awk '
    /^    / {
      line = substr($0, 5)
      sub(/^ +/, "", line)
      if (held != "") { held = held " " line } else { held = line }
      if (held ~ /\\$/) { sub(/ *\\$/, "", held); next }
      print held
      held = ""
      next
    }
    { held = "" }
  ' README.md | grep -E '^(bash scripts/|build/)' || true
}

start_server() {
  # A fresh file: the last server's ports must not be read for this one's.
  rm -f "$work/ports"
  "$build/tools/devserver/devserver" --login-port 0 --game-port 0 --lifetime 600 \
    >"$work/ports" 2>"$work/devserver.log" &
  server_pid=$!
  login_port=""
  for _ in $(seq 100); do
    read -r _ _ login_port _ _ <"$work/ports" 2>/dev/null || true
    [ -n "$login_port" ] && return 0
    sleep 0.1
  done
  echo "readme: the development server did not start" >&2
  return 1
}

failed=0 ran=0
seen=""
while IFS= read -r shown; do
  # The usage line lists the options in brackets: it runs as the plain command.
  cmd=$(sed -E 's/ \[[^]]*\]//g' <<<"$shown")
  case "$cmd" in
    "bash scripts/test.sh"*)
      # The whole suite, this script's run included: running it here would recurse.
      echo "readme: skipped (it runs this check): $cmd"
      continue ;;
  esac
  grep -qxF -- "$cmd" <<<"$seen" && continue
  seen+="$cmd"$'\n'
  data="$work/data$ran"
  line=${cmd//build\/default/$build}
  line=${line//\/tmp\/zd-host/$data}
  if [ "$list" = 1 ]; then
    echo "$line"
    continue
  fi
  ran=$((ran + 1))
  status=0
  case "$line" in
    "bash scripts/run.sh"*)
      # Built already: no machine set-up and no second build.
      ZD_RUN_NO_SETUP=1 ZD_RUN_BUILD="$build" bash -c "$line" >"$work/out" 2>&1 || status=$?
      ;;
    *)
      if [[ "$line" == *PORT* ]]; then
        start_server || { failed=$((failed + 1)); continue; }
        line=${line//PORT/$login_port}
      fi
      bash -c "$line" >"$work/out" 2>&1 || status=$?
      stop_server
      [ "$status" -eq 0 ] || { echo "-- the development server's last lines:"; tail -n 10 "$work/devserver.log"; } >>"$work/out"
      ;;
  esac
  if [ "$status" -eq 0 ]; then
    echo "readme: ok: $shown"
  else
    echo "readme: FAILED (status $status): $shown" >&2
    tail -n 20 "$work/out" >&2
    failed=$((failed + 1))
  fi
done < <(commands)

[ "$list" = 1 ] && exit 0
echo "readme: $ran commands run, $failed failed"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
