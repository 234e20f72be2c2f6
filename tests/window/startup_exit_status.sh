#!/usr/bin/env bash
# Starts the real program with neither xtb nor obabel on the search path, closes each error
# box with the Return key under a virtual display, and checks that the program ends with
# status 1 after exactly those boxes and leaves its molecules folder behind.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/velquin"
mkdir "$work/empty-path"

xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  PATH="$1" "$2/velquin" &
  pid=$!
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    /usr/bin/xdotool key Return 2>/dev/null
    sleep 0.2
  done
  kill "$pid" 2>/dev/null
  wait "$pid"
' _ "$work/empty-path" "$work"
status=$?

[[ $status -eq 1 ]] || { echo "expected exit status 1, got $status"; exit 1; }
[[ -d $work/molecules ]] || { echo "molecules folder missing"; exit 1; }
echo "exit status 1, molecules folder created"
