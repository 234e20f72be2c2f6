#!/usr/bin/env bash
# The drawing server as a program: --help and --version print and end with status 0 instead of
# serving, and a port it cannot listen on ends it with one plain line giving the reason, without
# a trace of source files.
set -u
program=$1
version=$2

out=$(timeout 10 "$program" --version 2>&1); status=$?
[[ $status -eq 0 && $out == *"$version"* ]] || { echo "--version: status $status: $out"; exit 1; }
out=$(timeout 10 "$program" --help 2>&1); status=$?
[[ $status -eq 0 && $out == *"--version"* ]] || { echo "--help: status $status: $out"; exit 1; }

# Another program holds 127.0.0.1:5000 (this one, unless one already does).
holder_ready=$(mktemp)
python3 -c '
import socket, sys, time
s = socket.socket()
try:
    s.bind(("127.0.0.1", 5000)); s.listen()
except OSError:
    pass
open(sys.argv[1], "w").write("ready")
time.sleep(30)
' "$holder_ready" &
holder=$!
trap 'kill $holder 2>/dev/null; rm -f "$holder_ready"' EXIT
for _ in $(seq 100); do [[ -s $holder_ready ]] && break; sleep 0.1; done

out=$(timeout 10 "$program" 2>&1); status=$?
[[ $status -eq 1 ]] || { echo "a taken port: status $status: $out"; exit 1; }
[[ $(wc -l <<<"$out") -eq 1 && $out == "velquin-drawing-server: "*"127.0.0.1:5000"* ]] ||
  { echo "a taken port: not one plain line: $out"; exit 1; }
[[ $out != *".cpp"* && $out != *"File \""* && $out != *"Traceback"* ]] ||
  { echo "a taken port: names source files: $out"; exit 1; }
echo "--version, --help and a taken port answer as they should"
