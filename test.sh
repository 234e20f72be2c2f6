#!/usr/bin/env bash
# Installs what is missing, builds Velquin and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
cd "$here/build"
ctest --output-on-failure --timeout 600 -j2
