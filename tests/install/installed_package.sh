#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 (version $2), checks its control data with
# dpkg-deb and lintian, unpacks it into a scratch root, validates its desktop entry and AppStream
# data, and has an ordinary user who cannot write the tree's bin/ start both programs from
# there (user_session.sh). Runs as root; lintian's warnings are printed for the record.
set -euo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
user=velquin-test

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

echo "== package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" \
  || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$scratch/package/velquin_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == velquin ]] || fail "package name $(field Package)"
[[ $(field Version) == "$version" ]] || fail "version $(field Version)"
depends=$(field Depends)
for needed in xtb openbabel libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6-sqlite; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
description=$(field Description)
[[ $description == *xtb* && $description == *半经验量子化学* ]] || fail "description: $description"
echo "Depends: $depends"

echo "== lintian"
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root' || true)
echo "${report:-no tags}"
! grep -q '^E:' <<<"$report" || fail "lintian reports errors"

echo "== unpacked tree"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.velquin.Velquin.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.velquin.Velquin.metainfo.xml"
for file in usr/share/velquin/templates/chemdoodle.html usr/share/velquin/static/jsme/jsme.nocache.js \
  usr/share/icons/hicolor/scalable/apps/velquin.svg; do
  [[ -s $root/$file ]] || fail "missing $file"
done
echo "== file types"
# The package itself defines every type its menu entry opens: an install without recommended
# packages gets "Open With" all the same. A MIME database of the system's base types and the
# package's, as shared-mime-info's trigger builds it, names each structure file by its type.
mime=$scratch/mime/share/mime
mkdir -p "$mime/packages" "$scratch/mime/home"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/velquin.xml" \
  "$mime/packages/"
XDG_DATA_DIRS=$scratch/mime/share update-mime-database "$mime"
entry_types=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/org.velquin.Velquin.desktop")
for type in ${entry_types//;/ }; do
  grep -qx "$type" "$mime/types" || fail "the package does not define $type"
done
[[ $entry_types == *chemical/x-mdl-sdfile* ]] || fail "the menu entry offers no SDF: $entry_types"
for sample in water.pdb:chemical/x-pdb water.xyz:chemical/x-xyz two_molecules.sdf:chemical/x-mdl-sdfile; do
  detected=$(XDG_DATA_DIRS=$scratch/mime/share XDG_DATA_HOME=$scratch/mime/home \
    gio info -a standard::content-type "$here/../fixtures/${sample%%:*}" | sed -n 's/.*content-type: //p')
  [[ $detected == "${sample#*:}" ]] || fail "${sample%%:*} is $detected, not ${sample#*:}"
done

echo "== as root"
# The installed program, root's run included, keeps its molecules in the user's data folder and
# never makes a folder in bin/, which would belong to no package.
roothome=$scratch/roothome
mkdir -p "$roothome"
HOME=$roothome XDG_DATA_HOME= timeout 3 "$root/usr/bin/velquin-drawing-server" \
  >"$scratch/root-server.log" 2>&1 || true
[[ ! -e $root/usr/bin/molecules ]] || fail "root's run made bin/molecules"
[[ -d $roothome/.local/share/velquin/molecules ]] \
  || { cat "$scratch/root-server.log"; fail "root's run kept no molecules folder in its home"; }

# A folder an earlier version's root run left in bin/: the user can neither create nor write
# it, and both programs keep molecules in the user's data folder all the same.
mkdir "$root/usr/bin/molecules"

echo "== as an ordinary user"
id -u "$user" >/dev/null 2>&1 \
  || useradd --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
home=$scratch/home
mkdir -p "$home" "$scratch/logs" "$scratch/scripts"
# The user may not be able to read the source folder.
cp "$here/user_session.sh" "$here/window_probe.py" "$scratch/scripts/"
cp "$here/../fixtures/water.xyz" "$home/water.xyz"
chown -R "$user:" "$home" "$scratch/logs"
# Display numbers from 200 up, away from those the other tests' virtual displays take.
session=(runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8
  dbus-run-session -- xvfb-run -a -n 200 -s '-screen 0 1280x1024x24'
  "$scratch/scripts/user_session.sh" "$root" "$home/water.xyz" "$scratch/logs")
# Port 5000 of a loopback of its own, where the network namespace can be had.
if unshare --net true 2>/dev/null; then
  session=(unshare --net bash -c 'ip link set lo up && exec "$@"' _ "${session[@]}")
fi
# The session's progress on standard output; the buses' chatter and any failure in its log.
"${session[@]}" 2>"$scratch/logs/session.log" || {
  for log in "$scratch"/logs/*.log; do echo "--- $log" && cat "$log"; done
  fail "user session"
}
