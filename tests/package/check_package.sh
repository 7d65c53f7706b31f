#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a Zelvane Debian package: its file list, lintian, the desktop entry and the AppStream
# data, the programs unpacked into a scratch root, and the launcher's handling of the user's
# data folder. Usage: tests/package/check_package.sh zelvane_VERSION_ARCH.deb
set -eu

deb=$(realpath -- "$1")
work=$(mktemp -d)
window_pid=""
cleanup() {
    if [ -n "$window_pid" ]; then
        kill "$window_pid" 2>/dev/null || true
        wait "$window_pid" 2>/dev/null || true
    fi
    umount "$work/full" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}

# -- The file list
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$work/files"
desktop=$(grep '^/usr/share/applications/.*\.desktop$' "$work/files" || true)
if [ "$(printf '%s\n' "$desktop" | grep -c .)" -ne 1 ]; then
    fail "the package holds one desktop entry, not: $desktop"
fi
id=$(basename "$desktop" .desktop)
for file in \
    /usr/bin/Zelva /usr/bin/zelva-cli /usr/bin/zelvane \
    /usr/share/zelvane/BaseRingCores.txt \
    "/usr/share/applications/$id.desktop" \
    "/usr/share/metainfo/$id.metainfo.xml" \
    "/usr/share/icons/hicolor/16x16/apps/$id.png" \
    "/usr/share/icons/hicolor/32x32/apps/$id.png" \
    "/usr/share/icons/hicolor/48x48/apps/$id.png" \
    "/usr/share/icons/hicolor/scalable/apps/$id.svg" \
    /usr/share/man/man1/zelva-cli.1.gz \
    /usr/share/doc/zelvane/README.md /usr/share/doc/zelvane/LICENSE \
    /usr/share/doc/zelvane/copyright /usr/share/doc/zelvane/changelog.gz \
    /usr/share/doc/zelvane/docs/models.md
do
    grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the package's own runs at install or upgrade, so nothing can touch a user's files.
for script in preinst postinst prerm postrm; do
    if dpkg-deb --info "$deb" "$script" >/dev/null 2>&1; then
        fail "the package has a $script script"
    fi
done
depends=$(dpkg-deb --field "$deb" Depends)
# Qt's Russian texts are loaded at run time, so no linked library brings them in; as a mere
# recommendation they would be left out by --no-install-recommends and the boxes turn English.
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-translations-l10n; do
    printf '%s\n' "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
pass "file list, no maintainer scripts, Depends: $depends"

# -- lintian: no errors; warnings and notes are shown.
if lintian --allow-root --fail-on error --display-info "$deb" > "$work/lintian" 2>&1; then
    pass "lintian reports no errors"
else
    fail "lintian"
fi
sed 's/^/  /' "$work/lintian"

# -- The programs, unpacked into a scratch root
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -qx 'Exec=zelvane' "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not run zelvane"
for key in 'Name' 'Name\[ru\]' 'Comment' 'Comment\[ru\]'; do
    grep -q "^$key=." "$root/usr/share/applications/$id.desktop" || fail "the menu entry lacks $key"
done
grep -q '^Categories=.*Electronics;.*Engineering;' "$root/usr/share/applications/$id.desktop" ||
    fail "the menu entry is not in Electronics and Engineering"

cli="$root/usr/bin/zelva-cli"
"$cli" --help > "$work/help" || fail "zelva-cli --help"
grep -q 'calc' "$work/help" || fail "zelva-cli --help lists no calc command"
mkdir "$work/calc"
if (cd "$root/usr/share/zelvane" && "$cli" calc --core T106-26 --json) > "$work/calc/out.json"; then
    # The default sheet on the shipped T106-26: the figures the window shows for it.
    for figure in '"CoreArea": "69.04"' '"Turns": "12"' '"ResultInductance": "11.004"' \
        '"PeakInduction": "0.169"' '"TotalLoss": "3.359"' '"TemperatureRise": "48"'; do
        grep -qF "$figure" "$work/calc/out.json" || fail "zelva-cli calc --core T106-26 lacks $figure"
    done
    pass "zelva-cli --help and calc --core T106-26 with the installed catalogue"
else
    fail "zelva-cli calc --core T106-26 with the installed catalogue"
fi

# From any folder: without a catalogue there or in the user's data folder, zelva-cli reads the
# shipped one; add first copies it into the data folder, as the launcher does, and changes that.
mkdir "$work/cli-home" "$work/cli-data"
shipped_copy="$work/shipped.txt"
cp "$root/usr/share/zelvane/BaseRingCores.txt" "$shipped_copy"
if (cd "$work/cli-home" && XDG_DATA_HOME="$work/cli-data" "$cli" calc --core T106-26 --json) \
    > "$work/calc/home.json"; then
    grep -qF '"Turns": "12"' "$work/calc/home.json" || fail "calc from the home folder: $(cat "$work/calc/home.json")"
    grep -qF "\"catalogue\": \"$root/usr/share/zelvane/BaseRingCores.txt\"" "$work/calc/home.json" ||
        fail "calc from the home folder does not name the shipped catalogue"
else
    fail "zelva-cli calc --core T106-26 from a folder without a catalogue"
fi
(cd "$work/cli-home" && XDG_DATA_HOME="$work/cli-data" "$cli" add K --material -26 --dims 20 10 5) \
    >/dev/null || fail "zelva-cli add from a folder without a catalogue"
{ cat "$shipped_copy"; printf '[K-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n'; } > "$work/expected.txt"
cmp -s "$work/expected.txt" "$work/cli-data/zelvane/BaseRingCores.txt" ||
    fail "add did not make the data folder's catalogue the shipped cores and K"
cmp -s "$shipped_copy" "$root/usr/share/zelvane/BaseRingCores.txt" || fail "add changed the shipped catalogue"
[ -z "$(ls -A "$work/cli-home")" ] || fail "zelva-cli left files in the current folder"
pass "zelva-cli without a catalogue at hand reads the shipped one and adds to the data folder's"

# -- The launcher and the user's data folder (a path with a space, to catch any lost quotes)
launcher="$root/usr/bin/zelvane"
shipped="$root/usr/share/zelvane/BaseRingCores.txt"
data="$work/data home"
folder=$(XDG_DATA_HOME="$data" "$launcher" --prepare-only) || fail "zelvane --prepare-only"
[ "$folder" = "$data/zelvane" ] || fail "the data folder is '$folder', not '$data/zelvane'"
cmp -s "$shipped" "$data/zelvane/BaseRingCores.txt" || fail "the first start did not copy the catalogue"
ls -A "$data/zelvane" > "$work/listing"
[ "$(cat "$work/listing")" = "BaseRingCores.txt" ] || fail "the first start left: $(cat "$work/listing")"

printf 'MyRing-52\n65.6\n143\n63.5\n4.16\n\n' >> "$data/zelvane/BaseRingCores.txt"
cp "$data/zelvane/BaseRingCores.txt" "$work/changed"
chmod 600 "$data/zelvane/BaseRingCores.txt"
XDG_DATA_HOME="$data" "$launcher" --prepare-only >/dev/null || fail "zelvane --prepare-only, second start"
cmp -s "$work/changed" "$data/zelvane/BaseRingCores.txt" || fail "a second start changed the user's catalogue"
[ "$(stat -c %a "$data/zelvane/BaseRingCores.txt")" = 600 ] || fail "a second start changed the catalogue's mode"

# An empty catalogue is the user's too, and so is a link to one kept elsewhere, even a broken one.
mkdir -p "$work/empty/zelvane" "$work/linked/zelvane"
: > "$work/empty/zelvane/BaseRingCores.txt"
XDG_DATA_HOME="$work/empty" "$launcher" --prepare-only >/dev/null
[ ! -s "$work/empty/zelvane/BaseRingCores.txt" ] || fail "an empty catalogue was filled"
ln -s "$work/nowhere.txt" "$work/linked/zelvane/BaseRingCores.txt"
XDG_DATA_HOME="$work/linked" "$launcher" --prepare-only >/dev/null
[ ! -e "$work/nowhere.txt" ] || fail "a dangling link to a catalogue was followed"

# Without XDG_DATA_HOME, or with a relative one, the folder is ~/.local/share/zelvane.
mkdir "$work/home"
(cd "$work" && env -u XDG_DATA_HOME HOME="$work/home" "$launcher" --prepare-only >/dev/null)
(cd "$work" && XDG_DATA_HOME=relative HOME="$work/home" "$launcher" --prepare-only >/dev/null)
cmp -s "$shipped" "$work/home/.local/share/zelvane/BaseRingCores.txt" ||
    fail "without XDG_DATA_HOME the catalogue is not in ~/.local/share/zelvane"
[ ! -e "$work/relative" ] || fail "a relative XDG_DATA_HOME was used"

# Started through a link, the launcher still finds what lies beside it.
mkdir "$work/bin"
ln -s "$launcher" "$work/bin/zelvane"
XDG_DATA_HOME="$work/via link" "$work/bin/zelvane" --prepare-only >/dev/null
cmp -s "$shipped" "$work/via link/zelvane/BaseRingCores.txt" || fail "a link to the launcher copied no catalogue"
# A full disk: the copy fails, and neither a cut-off catalogue nor the partial copy remains.
full="$work/full"
mkdir "$full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$full" 2>/dev/null; then
    mkdir "$full/zelvane"
    dd if=/dev/zero of="$full/filler" bs=1k count=62 2>/dev/null || true
    head -c 1000 /dev/zero >> "$full/filler" 2>/dev/null || true
    XDG_DATA_HOME="$full" "$launcher" --prepare-only >/dev/null 2>"$work/full.log" ||
        fail "zelvane --prepare-only on a full disk"
    grep -q 'could not copy' "$work/full.log" || fail "a failed copy was not reported"
    [ -z "$(ls -A "$full/zelvane")" ] || fail "a full disk left: $(ls -A "$full/zelvane")"
    umount "$full"
else
    echo "skipped: the full-disk case needs root and a tmpfs"
fi
pass "the launcher makes the data folder and never replaces a catalogue there"

# The launcher becomes the window, started in the data folder (offscreen, ended by the test).
fresh="$work/fresh data"
XDG_DATA_HOME="$fresh" QT_QPA_PLATFORM=offscreen HOME="$work/home" "$launcher" \
    > "$work/window.log" 2>&1 &
window_pid=$!
started=""
for _ in $(seq 100); do
    if [ "$(readlink "/proc/$window_pid/exe" 2>/dev/null)" = "$root/usr/bin/Zelva" ]; then
        started=yes
        break
    fi
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -n "$started" ]; then
    [ "$(readlink "/proc/$window_pid/cwd")" = "$fresh/zelvane" ] ||
        fail "Zelva runs in $(readlink "/proc/$window_pid/cwd"), not in $fresh/zelvane"
    cmp -s "$shipped" "$fresh/zelvane/BaseRingCores.txt" || fail "Zelva started without the catalogue"
    sleep 1
    kill -0 "$window_pid" 2>/dev/null || fail "Zelva ended on its own: $(cat "$work/window.log")"
    pass "the launcher runs Zelva in the data folder"
else
    fail "the launcher did not become Zelva: $(cat "$work/window.log")"
fi
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=""

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of $deb failed" >&2
    exit 1
fi
echo "all checks of $deb passed"
