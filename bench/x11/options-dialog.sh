#!/usr/bin/env bash
# How long Hlvry takes to show its options dialog ("Version Info. & Clock Option") after a
# double-click on the clock, with the real program on a private Xvfb with openbox (from
# scripts/with-xvfb.sh --wm). Run by hand from the repository (not by CTest):
#
#   bench/x11/options-dialog.sh [path/to/bin]     (default build/bin: Hlvry, GlyphPoint, WaitPainted)
#   RUNS=50 bench/x11/options-dialog.sh build-rel/bin
#
# Hlvry reads and writes its settings under $XDG_CONFIG_HOME: the script points that at an empty
# directory of its own, so the defaults are measured and the user's settings are never touched.
#
# Each run double-clicks a glyph of the clock (GlyphPoint finds one from the clock's shape) with
# xdotool and takes the time from just before that command to the MapNotify of the dialog's frame
# on the root, seen by `xev -root -event substructure` and time-stamped as it arrives. The window
# manager maps its frame after the dialog has been created, its controls laid out and the client
# window mapped, so the figure is the whole way from the click to the dialog on the screen; it
# holds xdotool's own start (a few ms) and the 20 ms between the two clicks. WaitPainted, started
# before the click and handed the frame as soon as xev reports it, tells when the frame's pixels
# on the screen stopped changing: the dialog shown and painted (it looks every half millisecond,
# which costs the server a little while it waits). Escape then closes the dialog and the next
# run starts once the dialog is gone. A double-click that opens nothing in 2 s is given again
# (at most 3 times a run), and the count of those is printed.
set -euo pipefail

cd "$(dirname "$0")/../.."
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh --wm --size 1280x800x24 -- "bench/x11/$(basename "$0")" "$@"
fi
bin=${1:-build/bin}
runs=${RUNS:-20}
title="Version Info. & Clock Option"
goal_ms=100
give_up_s=2 # no dialog this long after a double-click: it was not taken as one
max_tries=3
retried=0
for tool in xev xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
for program in Hlvry GlyphPoint WaitPainted; do
    [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
done

config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
xevpid=
pid=
waiter=
cleanup() {
    for p in $waiter $pid $xevpid; do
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
# The pointer waits in a corner between runs, so that no tooltip of the clock comes up over the
# glyph; it goes onto the glyph with the double-click.
xdotool mousemove 0 0
sleep 0.5

# WaitPainted gets the frame's id through a pipe the moment xev reports it mapped.
mkfifo "$config/window"
exec 4<>"$config/window"
start_waiter() {
    "$bin/WaitPainted" <"$config/window" >"$config/painted" &
    waiter=$!
}
coproc XEV { stdbuf -oL xev -root -event substructure; }
xevpid=$XEV_PID
sleep 0.5
times=()
painted=()
for ((run = 0; run < runs; run++)); do
    # What came before (the last run's unmapping) is not this run's.
    while read -r -t 0.05 _ <&"${XEV[0]}"; do :; done
    # The glyphs move when the text changes (a new minute): find one afresh each run.
    read -r x y < <("$bin/GlyphPoint") || { echo "$0: the clock is gone" >&2; exit 1; }
    start_waiter
    sleep 0.1 # connected
    t0=$(now_us)
    xdotool mousemove "$x" "$y" click --repeat 2 --delay 20 1 mousemove 0 0
    tries=1
    while true; do
        if ! read -r -t "$give_up_s" line <&"${XEV[0]}"; then
            # The double-click was not taken as one: the run starts again with a new one.
            ((tries < max_tries)) || { echo "$0: no dialog after $tries double-clicks" >&2; exit 1; }
            tries=$((tries + 1))
            retried=$((retried + 1))
            echo "run $((run + 1)): no dialog after the double-click, clicking again" >&2
            read -r x y < <("$bin/GlyphPoint") || { echo "$0: the clock is gone" >&2; exit 1; }
            t0=$(now_us)
            xdotool mousemove "$x" "$y" click --repeat 2 --delay 20 1 mousemove 0 0
            continue
        fi
        [[ $line == MapNotify* ]] || continue
        t1=$(now_us)
        # xev's next line names the window mapped: "    event 0x..., window 0x..., override NO"
        read -r line <&"${XEV[0]}"
        window=$(sed -n 's/.*window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
        echo "$window" >&4
        # The manager may map its frame a moment before it has put the dialog in it.
        holds_dialog=no
        for ((i = 0; i < 50; i++)); do
            if xwininfo -id "$window" -tree 2>/dev/null | grep -qF "\"$title\""; then
                holds_dialog=yes
                break
            fi
            sleep 0.01
        done
        [ "$holds_dialog" = no ] || break
        # Some other window: the waiter looks at the next one.
        kill "$waiter" 2>/dev/null || true
        wait "$waiter" 2>/dev/null || true
        start_waiter
    done
    wait "$waiter" || { echo "$0: the dialog was not painted" >&2; exit 1; }
    t2=$(<"$config/painted")
    # Painted before the frame was mapped: the pixels were there once the frame showed them.
    ((t2 > t1)) || t2=$t1
    times+=($((t1 - t0)))
    painted+=($((t2 - t0)))
    echo "run $((run + 1)): mapped $(((t1 - t0) / 1000)) ms, painted $(((t2 - t0) / 1000)) ms" >&2
    xdotool key Escape
    for ((i = 0; i < 500; i++)); do
        dialog_open || break
        sleep 0.01
    done
    dialog_open && { echo "$0: Escape did not close the dialog" >&2; exit 1; }
    sleep 0.2
done

# median, mean, min and max in ms of microsecond figures, one a line
summary() {
    sort -n | awk '{ v[NR] = $1; sum += $1 }
        END {
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f %.1f %.1f %.1f\n", median / 1000, sum / NR / 1000, v[1] / 1000, v[NR] / 1000
        }'
}
read -r map_median map_mean map_min map_max < <(printf '%s\n' "${times[@]}" | summary)
read -r paint_median paint_mean paint_min paint_max < <(printf '%s\n' "${painted[@]}" | summary)
echo "options dialog from a double-click on the clock, $runs runs (ms):"
printf '%-28s %8s %8s %8s %8s\n' "" median mean min max
printf '%-28s %8s %8s %8s %8s\n' "frame mapped (xev)" "$map_median" "$map_mean" "$map_min" "$map_max"
printf '%-28s %8s %8s %8s %8s\n' "mapped and painted" "$paint_median" "$paint_mean" "$paint_min" \
    "$paint_max"
verdict=$(awk -v m="$paint_median" -v g="$goal_ms" 'BEGIN { print m < g ? "met" : "missed" }')
echo "median of mapped and painted under $goal_ms ms: $verdict"
echo "double-clicks that opened nothing and were given again: $retried"
