#!/usr/bin/env bash
# Installs what is missing, builds Velquin and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The programs, the drawing page and the package's documents: all that cpack packs.
"$here/scripts/setup.sh" velquin velquin-drawing-server drawing_page package_documents
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display found: starting Velquin under xvfb-run (a virtual display you cannot see)."
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$here/build/velquin"
fi
exec "$here/build/velquin"
