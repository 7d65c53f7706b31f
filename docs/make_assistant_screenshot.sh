#!/bin/sh
# Takes docs/zelva-assistant.png: the design assistant window "Подбор сердечника", opened with
# Ctrl+F in the started program with the shipped catalogue and the default inputs, its first row
# applied with Enter, on a virtual X display. The window's own settings go to a fresh folder.
# Needs xvfb, xdotool and imagemagick; run after a build: docs/make_assistant_screenshot.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-"$root/build-run"}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/data/BaseRingCores.txt" "$work/"
mkdir "$work/config"

cat > "$work/shoot.sh" <<SHOOT
#!/bin/sh
cd "$work"
XDG_CONFIG_HOME="$work/config" "$build/Zelva" &
pid=\$!
for i in \$(seq 50); do
    main=\$(xdotool search --name "Zelvane" 2>/dev/null | head -1) && [ -n "\$main" ] && break
    sleep 0.2
done
sleep 1
# No window manager runs on the virtual display: the focus is given straight to the window.
xdotool windowfocus --sync "\$main"
xdotool key ctrl+f
for i in \$(seq 50); do
    finder=\$(xdotool search --name "Подбор сердечника" 2>/dev/null | head -1) && [ -n "\$finder" ] && break
    sleep 0.2
done
if [ -z "\$finder" ]; then
    echo "the window did not open" >&2
    kill \$pid
    exit 1
fi
xdotool windowsize --sync "\$finder" 1000 760
sleep 1
xdotool windowfocus --sync "\$finder"
xdotool key Return
sleep 1
import -window "\$finder" "$root/docs/zelva-assistant.png"
xdotool key Escape
xdotool windowfocus --sync "\$main"
xdotool key Escape
sleep 1
kill \$pid 2>/dev/null || true
wait \$pid || true
SHOOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1280x900x24" "$work/shoot.sh"
echo "docs/zelva-assistant.png written"
