#!/bin/sh
# Takes docs/zelva-main.png: the main window after its start-up with the shipped catalogue and
# a first-run settings file that remembers the core T157-26, on a virtual X display.
# Needs xvfb, xdotool and imagemagick; run after a build: docs/make_screenshot.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-run"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/data/BaseRingCores.txt" "$work/"
# Zelvane.ini: material code 0 and ten texts, each with a one-byte length.
{
    printf '\000\000\000\000'
    for text in 10 24 12 10 100 7 0,4 0,63 T157-26 1; do
        printf "\\$(printf '%03o' ${#text})%s" "$text"
    done
} > "$work/Zelvane.ini"

cat > "$work/shoot.sh" <<SHOOT
#!/bin/sh
cd "$work"
"$build/Zelva" &
pid=\$!
for i in \$(seq 50); do
    window=\$(xdotool search --name "Zelvane" 2>/dev/null | head -1) && [ -n "\$window" ] && break
    sleep 0.2
done
sleep 1
import -window "\$window" "$root/docs/zelva-main.png"
xdotool key --window "\$window" Escape
sleep 1
kill \$pid 2>/dev/null || true
wait \$pid || true
SHOOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/shoot.sh"
echo "docs/zelva-main.png written"
