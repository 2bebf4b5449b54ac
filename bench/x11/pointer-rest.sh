#!/usr/bin/env bash
# What the pointer resting on the clock costs Hlvry: its own CPU (all threads, from
# /proc/PID/task/*/schedstat) with the pointer parked where no clock is, then with it resting on a
# glyph. The first 8 s of the rest, in which the date tip shows and goes again after its autopop
# delay, are told apart (in ms) from the rest that follows (in ms per minute, as the parked
# figure). Each figure is measured within one minute of the clock (from second 2 on), so that the
# clock keeps its shape and the pointer stays on the glyph GlyphPoint found in it. Several builds
# side by side, one after the other, on one private Xvfb (from scripts/with-xvfb.sh). Run by hand
# from the repository (not by CTest):
#
#   bench/x11/pointer-rest.sh [bin...]          (default build/bin, holding Hlvry and GlyphPoint)
#   DURATION=40 CPUS=13-14 bench/x11/pointer-rest.sh before/bin after/bin
#
# DURATION (at most 48 s) is the length of the parked and of the resting measurement; CPUS pins
# the server and the programs to those processors (taskset).
set -euo pipefail

cd "$(dirname "$0")/../.."
if [ -n "${CPUS:-}" ] && [ -z "${HLVRY_REST_PINNED:-}" ]; then
    export HLVRY_REST_PINNED=1
    exec taskset -c "$CPUS" "$0" "$@"
fi
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh -- "bench/x11/$(basename "$0")" "$@"
fi
duration=${DURATION:-40}
showing=8
if [ "$duration" -gt 48 ]; then
    echo "$0: DURATION must be at most 48 s (with the tip's 8 s, within one minute of the clock)" >&2
    exit 2
fi
[ $# -gt 0 ] || set -- build/bin
command -v xdotool >/dev/null || { echo "$0: xdotool is not installed" >&2; exit 2; }
for bin in "$@"; do
    for program in Hlvry GlyphPoint; do
        [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
    done
done

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=bench/cpu-time.sh
. bench/cpu-time.sh
# Waits for second 2 of a minute, when the clock has its new shape.
minute_start() {
    while [ "$(date +%S)" != 02 ]; do sleep 0.2; done
}
measure() { # the program's CPU ns over $1 seconds
    local before
    before=$(cpu_ns "$pid")
    sleep "$1"
    echo $(($(cpu_ns "$pid") - before))
}
per_minute() { awk -v ns="$1" -v s="$duration" 'BEGIN { printf "%.2f", ns / 1e6 * 60 / s }'; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e6 }'; }

printf '%-32s %14s %14s %14s %14s\n' build "parked ms/min" "tip shown ms" "resting ms/min" \
    "difference"
for bin in "$@"; do
    xdotool mousemove 0 0
    XDG_CONFIG_HOME=$work/settings "$bin/Hlvry" >/dev/null 2>&1 &
    pid=$!
    point=
    for _ in $(seq 100); do
        point=$("$bin/GlyphPoint" 2>/dev/null) && break
        sleep 0.1
    done
    [ -n "$point" ] || { echo "$0: $bin/Hlvry showed no clock" >&2; exit 1; }
    minute_start
    parked=$(measure "$duration")
    minute_start
    # A glyph of this minute's text.
    read -r x y < <("$bin/GlyphPoint") || { echo "$0: the clock is gone" >&2; exit 1; }
    xdotool mousemove "$x" "$y" sleep 0.1 mousemove "$((x + 1))" "$y"
    shown=$(measure "$showing")
    resting=$(measure "$duration")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    printf '%-32s %14s %14s %14s %14s\n' "$bin" "$(per_minute "$parked")" "$(ms "$shown")" \
        "$(per_minute "$resting")" "$(per_minute $((resting - parked)))"
done
