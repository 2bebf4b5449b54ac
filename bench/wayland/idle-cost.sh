#!/usr/bin/env bash
# What HlvryLite costs while it just runs on a wlroots compositor, three ways in one run beside
# each other on one private headless sway with XWayland (scripts/with-sway.sh): natively as a
# layer surface, through sway's XWayland (HLVRY_DISPLAY=x11), and the floor, BareWaylandClock
# (bench/wayland/BareWaylandClock.cpp), a bare Wayland client that wakes every two seconds and
# commits a few columns. Run by hand from the repository (not by CTest):
#
#   bench/wayland/idle-cost.sh [path/to/bin]     (default build/bin)
#   DURATION=60 bench/wayland/idle-cost.sh
#
# Each client's own CPU (all its threads, from /proc/PID/task/*/schedstat) over DURATION
# seconds, and XWayland's CPU over the same time, which is what the X11 path adds on top of its
# client (nothing else uses that server here). sway's own CPU is printed too: its frame timer
# wakes it whatever the clients do, so a client's share of it does not show above that noise.
set -euo pipefail

cd "$(dirname "$0")/../.."
bin="$(cd "${1:-build/bin}" && pwd)"
duration="${DURATION:-60}"
if [ -z "${HLVRY_SWAY_PID:-}" ]; then
    exec scripts/with-sway.sh --xwayland -- "$PWD/bench/wayland/$(basename "$0")" "$bin"
fi

# shellcheck source=bench/cpu-time.sh
. bench/cpu-time.sh

settings=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$settings"' EXIT
names=(native xwayland floor)
pids=()
XDG_CONFIG_HOME="$settings" "$bin/HlvryLite" >/dev/null 2>&1 &
pids+=($!)
XDG_CONFIG_HOME="$settings" HLVRY_DISPLAY=x11 "$bin/HlvryLite" >/dev/null 2>&1 &
pids+=($!)
"$bin/BareWaylandClock" >/dev/null 2>&1 &
pids+=($!)
sleep 3 # all mapped and past their first frames

xwayland=$(pgrep -s "$HLVRY_SWAY_PID" -x Xwayland | head -n 1 || true)
start=()
for pid in "${pids[@]}"; do start+=("$(cpu_ns "$pid")"); done
sway0=$(cpu_ns "$HLVRY_SWAY_PID")
xw0=0
[ -z "$xwayland" ] || xw0=$(cpu_ns "$xwayland")
sleep "$duration"
sway1=$(cpu_ns "$HLVRY_SWAY_PID")
xw1=0
[ -z "$xwayland" ] || xw1=$(cpu_ns "$xwayland")

per_minute() { awk -v ns="$1" -v s="$duration" 'BEGIN { printf "%.2f", ns / 1e6 * 60 / s }'; }
floor_ns=$(($(cpu_ns "${pids[2]}") - start[2]))
echo "CPU in ms per minute, ${duration} s, side by side on one headless sway"
printf '%-10s %10s %10s %8s\n' client own server total/floor
for i in 0 1 2; do
    own=$(($(cpu_ns "${pids[$i]}") - start[i]))
    server=0
    [ "${names[$i]}" != xwayland ] || server=$((xw1 - xw0))
    ratio=$(awk -v a="$((own + server))" -v b="$floor_ns" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-10s %10s %10s %8s\n' "${names[$i]}" "$(per_minute "$own")" "$(per_minute "$server")" "$ratio"
done
echo "sway itself: $(per_minute $((sway1 - sway0))) ms/min (its frame timer, whatever the clients do)"
