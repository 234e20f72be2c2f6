#!/usr/bin/env bash
# Installs what Velquin needs to build, run and test, then configures and builds it: the targets
# named as arguments (e.g. velquin velquin-drawing-server), or everything without any.
# Safe to run again: packages already present are skipped, the build is incremental.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake pkg-config
  # bench/run.sh builds with Ninja, which cmake only suggests.
  ninja-build
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # Qt Charts' CMake package needs Qt OpenGL's, which --no-install-recommends leaves out.
  qt6-charts-dev libqt6opengl6-dev
  libqt6svg6
  # Velquin's English translation (lupdate, lrelease and their CMake package), and Qt's own
  # Chinese dialog texts.
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # Qt SQL's SQLite driver, loaded at run time by the history of runs.
  libqt6sql6-sqlite
  libcpp-httplib-dev nlohmann-json3-dev
  xtb openbabel
  nodejs npm
  xvfb xauth xdotool dbus at-spi2-core
  fonts-wqy-microhei fonts-dejavu-core
  chromium
  # The Debian package and its test: cpack's library scan (dpkg-dev, file), the checkers,
  # the file types' database and its lookup, and the installed window read through the
  # accessibility bus.
  dpkg-dev file lintian appstream desktop-file-utils shared-mime-info libglib2.0-bin
  curl iproute2 python3-gi gir1.2-atspi-2.0
  slurm-wlm munge openssh-server openssh-client
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node may come from elsewhere than Debian's package; only its presence matters.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
