#!/usr/bin/env bash
# Installs what is missing, builds Velquin, and builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer; runs the whole test suite across the two.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The default build only needs what the tests that run there use: the two programs and their
# package's documents (the package test), the history's test runner (the cluster tests) and the
# drawing page's test server. The sanitizers' build has everything.
"$here/scripts/setup.sh" velquin velquin-drawing-server package_documents drawing_page \
  velquin_history_tests page_test_server

# Each test runs once: those that mostly wait on other programs in the default build, the rest
# under the sanitizers.
asan="$here/build-asan"
cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DVELQUIN_SANITIZE=ON >/dev/null
# Tests labelled "waits" mostly wait on other programs (Slurm's clock, Chromium, the package
# tools): they run here, while the second build compiles on the cores they leave idle, three at a
# time.
log="$asan/build.log"
cmake --build "$asan" --parallel "$(nproc)" >"$log" 2>&1 &
build=$!
waits=0
(cd "$here/build" && ctest --output-on-failure --timeout 600 -j3 -L waits) || waits=$?
built=0
wait "$build" || built=$?
cat "$log"
((waits == 0 && built == 0)) || exit 1

# Any sanitizer report ends the program that made it with a failure.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$asan" && ctest --output-on-failure --timeout 900 -j2 -LE waits)
