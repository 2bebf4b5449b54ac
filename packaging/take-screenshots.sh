#!/usr/bin/env bash
# Takes the screenshots the AppStream metadata shows, of the real programs on a virtual X server
# with a window manager: Hlvry with the date in front of the time, and HlvryLite at the top right
# of the screen, each cropped to the clock with a margin of desktop around it.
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
"x"=dword:00000028
"y"=dword:00000028

[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\Date]
"Show"=dword:00000001
REG

# One shot: start the program, wait until its window is mapped and painted, grab the screen's
# part, end the program.
shoot() {
    # The inner script gets its arguments as $1 to $4: single quotes on purpose.
    # shellcheck disable=SC2016
    "$here/scripts/with-xvfb.sh" --wm --size 1600x400x24 bash -c '
        set -eu
        program="$1" name="$2" shot="$3"
        xsetroot -solid "#3c6e91" 2>/dev/null || true
        XDG_CONFIG_HOME="$4" "$program" &
        pid=$!
        window=
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --classname "$name" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
            sleep 0.1
        done
        [ -n "$window" ] || { echo "$name did not show a window" >&2; exit 1; }
        sleep 1.5
        eval "$(xdotool getwindowgeometry --shell "$window")"
        margin=24
        left=$((X > margin ? X - margin : 0)) top=$((Y > margin ? Y - margin : 0))
        import -window root -crop "$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$left+$top" \
            +repage "$shot"
        kill -TERM "$pid"
        wait "$pid"
    ' shoot "$1" "$2" "$3" "$config"
}
shoot "$hlvry" Hlvry "$out/hlvry.png"
shoot "$lite" HlvryLite "$out/hlvrylite.png"
