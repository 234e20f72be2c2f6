#!/bin/sh
# Builds the benchmarks in their own Release folder and prints their figures, one a line: the
# window's, and the drawing server's under bad clients.
# The machine's load goes to the error stream before and after, since it colours every figure.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/bench-build"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" --target bench_run bench_server >&2

# The fetch's figure needs the test cluster's sshd; without root its line says why it is missing.
"$top/tests/cluster/cluster_up.sh" "$build/cluster-run" >&2
trap '"$top/tests/cluster/cluster_down.sh" "$build/cluster-run" >&2' EXIT

echo "load before: $(uptime)" >&2
OMP_NUM_THREADS=1 QT_QPA_PLATFORM=offscreen "$build/bench/bench_run"
"$build/bench/bench_server"
echo "load after:  $(uptime)" >&2
