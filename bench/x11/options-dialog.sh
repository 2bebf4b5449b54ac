#!/usr/bin/env bash
# How long Hlvry takes to show its options dialog ("Version Info. & Clock Option") after a
# double-click on the clock, with the real program on a private Xvfb with openbox (from
# scripts/with-xvfb.sh --wm). Run by hand from the repository (not by CTest):
#
#   bench/x11/options-dialog.sh [path/to/bin]     (default build/bin, holding Hlvry and GlyphPoint)
#   RUNS=50 bench/x11/options-dialog.sh build-rel/bin
#
# Hlvry reads and writes its settings under $XDG_CONFIG_HOME: the script points that at an empty
# directory of its own, so the defaults are measured and the user's settings are never touched.
#
# Each run double-clicks a glyph of the clock (GlyphPoint finds one from the clock's shape) with
# xdotool and takes the time from just before that command to the MapNotify of the dialog's frame
# on the root, seen by `xev -root -event substructure` and time-stamped as it arrives. The window
# manager maps its frame after the dialog has been created, its controls laid out and the client
# window mapped, so the figure is the whole way from the click to the dialog on the screen. Escape
# then closes the dialog and the next run starts once the dialog is gone.
set -euo pipefail

cd "$(dirname "$0")/../.."
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh --wm --size 1280x800x24 -- "bench/x11/$(basename "$0")" "$@"
fi
bin=${1:-build/bin}
runs=${RUNS:-20}
title="Version Info. & Clock Option"
goal_ms=100
for tool in xev xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
for program in Hlvry GlyphPoint; do
    [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
done

config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
xevpid=
pid=
cleanup() {
    for p in $pid $xevpid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$config"
}
trap cleanup EXIT
now_us() { echo $((${EPOCHREALTIME/./})); }
dialog_open() { xdotool search --name "^${title//./\\.}\$" >/dev/null 2>&1; }

"$bin/Hlvry" >/dev/null 2>&1 &
pid=$!
point=
for ((i = 0; i < 500; i++)); do
    point=$("$bin/GlyphPoint" 2>/dev/null) && break
    sleep 0.01
done
[ -n "$point" ] || { echo "$0: the clock did not show" >&2; exit 1; }
read -r x y <<<"$point"
# The pointer rests on the glyph, so a tooltip may come and go between runs: only the frame that
# holds the dialog counts.
xdotool mousemove "$x" "$y"
sleep 0.5

coproc XEV { stdbuf -oL xev -root -event substructure; }
xevpid=$XEV_PID
sleep 0.5
times=()
for ((run = 0; run < runs; run++)); do
    # What came before (the last run's unmapping, a tooltip) is not this run's.
    while read -r -t 0.05 _ <&"${XEV[0]}"; do :; done
    t0=$(now_us)
    xdotool click --repeat 2 --delay 20 1
    while read -r line <&"${XEV[0]}"; do
        [[ $line == MapNotify* ]] || continue
        t1=$(now_us)
        # xev's next line names the window mapped: "    event 0x..., window 0x..., override NO"
        read -r line <&"${XEV[0]}"
        window=$(sed -n 's/.*window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
        if xwininfo -id "$window" -tree 2>/dev/null | grep -qF "\"$title\""; then
            break
        fi
    done
    times+=($((t1 - t0)))
    xdotool key Escape
    for ((i = 0; i < 500; i++)); do
        dialog_open || break
        sleep 0.01
    done
    dialog_open && { echo "$0: Escape did not close the dialog" >&2; exit 1; }
    sleep 0.2
done

sorted=$(printf '%s\n' "${times[@]}" | sort -n)
printf '%s\n' "${times[@]}" | awk -v goal="$goal_ms" -v runs="$runs" -v s="$sorted" '
    { sum += $1 }
    END {
        n = split(s, v, "\n")
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "options dialog from a double-click, %d runs: median %.1f ms, mean %.1f ms, " \
            "min %.1f ms, max %.1f ms\n", runs, median / 1000, sum / NR / 1000, v[1] / 1000, v[n] / 1000
        printf "median under %d ms: %s\n", goal, median / 1000 < goal ? "met" : "missed"
    }'
