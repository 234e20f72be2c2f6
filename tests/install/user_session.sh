#!/usr/bin/env bash
# The part of installed_package.sh that an ordinary user runs, on a virtual display with an
# accessibility bus: the drawing server and the window, started from the unpacked tree $1 with
# HOME as the user's home. $2 is a structure file to open; $3 a folder for logs.
set -euo pipefail
root=$1 input=$2 logs=$3
here=$(cd "$(dirname "$0")" && pwd)
probe=$here/window_probe.py
data=$HOME/.local/share/velquin/molecules
page=http://127.0.0.1:5000

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Whatever this session started ends with it: a program left running would hold the test's
# output open.
started=()
stop_started() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_started EXIT

wait_for_page() {
  for _ in $(seq 1 100); do
    curl -fsS -o /dev/null "$page/" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no drawing page on $page"
}

# Posts a drawn molecule and prints the path the server stored it under.
export_smiles() {
  local answer
  answer=$(curl -fsS -H 'Content-Type: application/json' -d "{\"smiles\":\"$1\"}" \
    "$page/export_smiles")
  [[ $answer == *'"status":"success"'* ]] || fail "export of $1 answered $answer"
  sed -E 's/.*"xyz_path":"([^"]*)".*/\1/' <<<"$answer"
}

# The browser the window asks for: records the address instead of opening it.
mkdir -p "$HOME/bin"
cat >"$HOME/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$logs/browser"
EOF
chmod +x "$HOME/bin/xdg-open"
export PATH=$HOME/bin:/usr/bin:/bin

echo "== drawing server from $root/usr/bin"
"$root/usr/bin/velquin-drawing-server" >"$logs/server.log" 2>&1 &
server=$!
started+=("$server")
wait_for_page
curl -fsS "$page/" | grep -q '/static/jsme/jsme.nocache.js' || fail "page without the editor"
curl -fsS -o /dev/null "$page/static/jsme/jsme.nocache.js" || fail "editor not served"
water=$(export_smiles O)
[[ $water == "$data"/molecule_*.xyz && -s $water ]] || fail "water stored as $water"
[[ -z $(ls -A "$root/usr/bin/molecules") ]] || fail "wrote into bin/molecules"
kill "$server"
wait "$server" 2>/dev/null || true
echo "stored in the user's data folder: $water"

echo "== window from $root/usr/bin"
cd "$(dirname "$input")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$root/usr/bin/velquin" "$(basename "$input")" \
  >"$logs/window.log" 2>&1 &
started+=($!)
name=$(basename "$input")
"$probe" label "已选择文件: $name" || fail "window did not select $name"
"$probe" pane "已选择文件: $name" || fail "no selection line for $name"
# The history opened through Qt's SQLite plug-in, which the package depends on.
[[ -e $HOME/.local/share/velquin/history.sqlite ]] || fail "no history in the user's data folder"

# The molecule drawn a moment ago is fresh: the draw button's watcher takes it from the same
# folder, and the window's own server serves the page from the installed tree.
"$probe" press 绘制分子 || fail "no draw button"
drawn=$(basename "$water")
"$probe" label "已选择文件: $drawn" || fail "window did not take $drawn"
"$probe" pane "已导入绘制的分子: $drawn" || fail "no import line for $drawn"
wait_for_page
grep -qx 'http://localhost:5000/' "$logs/browser" || fail "browser not sent to the page"
echo "the window took $drawn"
