#!/usr/bin/env bash
# The real program without any display: --help and --version print and end with status 0, and a
# start says in one line that a graphical session is needed and ends with status 1.
set -u
program=$1
version=$2
# Settings of its own, without a language chosen; a C locale, whose language is Chinese.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE XDG_CONFIG_HOME="$config" \
    LC_ALL="${locale:-C.UTF-8}" "$program" "$@"
}

out=$(run --version 2>&1); status=$?
[[ $status -eq 0 && $out == *"$version"* ]] || { echo "--version: status $status: $out"; exit 1; }
out=$(run --help 2>&1); status=$?
[[ $status -eq 0 && $out == *"--version"* ]] || { echo "--help: status $status: $out"; exit 1; }
out=$(run 2>&1); status=$?
[[ $status -eq 1 && $out == "Velquin 需要图形界面："* && $(wc -l <<<"$out") -eq 1 ]] ||
  { echo "start: status $status: $out"; exit 1; }
# Under an English locale the same line is English.
out=$(locale=en_GB.UTF-8 run 2>&1); status=$?
[[ $status -eq 1 && $out == "Velquin needs a graphical session: "* ]] ||
  { echo "start in English: status $status: $out"; exit 1; }
echo "--version, --help and a start without a display answer as they should"
