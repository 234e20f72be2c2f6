#!/usr/bin/env bash
# Installs what is missing, builds Velquin and runs the whole test suite, then builds it again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite there too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
# Three at a time on two cores: the cluster tests spend most of their time waiting on Slurm.
(cd "$here/build" && ctest --output-on-failure --timeout 600 -j3)

asan="$here/build-asan"
cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DVELQUIN_SANITIZE=ON >/dev/null
cmake --build "$asan" --parallel "$(nproc)"
# Any sanitizer report ends the program that made it with a failure.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Tests labelled "waits" only wait on other programs (Slurm's clock, Chromium, the package tools):
# once is enough.
(cd "$asan" && ctest --output-on-failure --timeout 900 -j2 -LE waits)
