#!/usr/bin/env bash
# Installs what is missing, builds Velquin and runs the whole test suite, then builds it again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite there too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
build="$here/build"
asan="$here/build-asan"
(cd "$build" && ctest --output-on-failure --timeout 600 -j2 -LE waits)

# Tests labelled "waits" only wait on other programs (Slurm's clock, Chromium, the package tools):
# they run once, here, while the sanitizer build compiles.
waits_log="$build/waits-tests.log"
(cd "$build" && ctest --output-on-failure --timeout 600 -j2 -L waits >"$waits_log" 2>&1) &
waits=$!
# A failed build still lets them end, so that they take the test cluster down.
if ! { cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DVELQUIN_SANITIZE=ON >/dev/null &&
  cmake --build "$asan" --parallel "$(nproc)"; }; then
  wait "$waits" || true
  exit 1
fi
# Both runs bring up the test cluster: the sanitizer run's tests wait for these to end.
waits_status=0
wait "$waits" || waits_status=$?
cat "$waits_log"
((waits_status == 0)) || exit "$waits_status"

# Any sanitizer report ends the program that made it with a failure.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$asan" && ctest --output-on-failure --timeout 900 -j2 -LE waits)
