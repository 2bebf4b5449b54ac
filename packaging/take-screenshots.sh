#!/usr/bin/env bash
# Takes the screenshots the AppStream metadata shows, of the real programs on a virtual X server
# with a window manager: the whole 1600 x 900 screen (16:9, a size software centres show as it
# is), the desktop of packaging/screenshot-desktop.py (a wallpaper of our own drawing with two
# framed windows beneath the clock), and on top Hlvry with the date in front of the time, or
# HlvryLite at the top right of the screen. Needs Python's GTK 3 (python3-gi, gir1.2-gtk-3.0).
#
#   packaging/take-screenshots.sh HLVRY HLVRYLITE OUTPUT_DIRECTORY
set -euo pipefail
hlvry="$(realpath "$1")"
lite="$(realpath "$2")"
out="$3"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/hlvry"
# A fixed time keeps nothing out: the screenshot shows whatever time it is taken at.
cat >"$config/hlvry/registry.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\Pos]
"x"=dword:000001e0
"y"=dword:000001b8

[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\Date]
"Show"=dword:00000001
REG

# The wallpaper, of our own drawing: an evening sky over two lines of hills.
wallpaper="$config/wallpaper.png"
convert -size 1600x900 gradient:'#1d3557-#d99a7c' \
    -fill '#2a3d45' -draw 'path "M 0 690 C 400 610 700 740 1120 650 C 1360 600 1500 680 1600 660 L 1600 900 L 0 900 Z"' \
    -fill '#1b262c' -draw 'path "M 0 790 C 350 740 800 830 1200 770 C 1400 740 1500 770 1600 760 L 1600 900 L 0 900 Z"' \
    "$wallpaper"

# One shot: lay out the desktop, start the program, wait until its window is mapped and painted,
# grab the whole screen, end everything.
shoot() {
    # The inner script gets its arguments as $1 to $6: single quotes on purpose.
    # shellcheck disable=SC2016
    "$here/scripts/with-xvfb.sh" --wm --size 1600x900x24 bash -c '
        set -eu
        program="$1" name="$2" shot="$3"
        coproc desktop { /usr/bin/python3 "$5" 1600 900 "$6"; }
        read -r line <&"${desktop[0]}"
        [ "$line" = ready ] || { echo "the desktop did not show" >&2; exit 1; }
        XDG_CONFIG_HOME="$4" "$program" &
        pid=$!
        window=
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --classname "$name" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
            sleep 0.1
        done
        [ -n "$window" ] || { echo "$name did not show a window" >&2; exit 1; }
        sleep 1.5
        import -window root "$shot"
        kill -TERM "$pid" "$desktop_PID"
        wait "$pid"
    ' shoot "$1" "$2" "$3" "$config" "$here/packaging/screenshot-desktop.py" \
        "$wallpaper"
}
shoot "$hlvry" Hlvry "$out/hlvry.png"
shoot "$lite" HlvryLite "$out/hlvrylite.png"
