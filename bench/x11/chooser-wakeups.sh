#!/usr/bin/env bash
# How often Hlvry wakes while the desktop's file chooser is open, beside how often the clock wakes
# on its own: the real program on a private Xvfb with openbox (from scripts/with-xvfb.sh --wm), a
# session bus of its own (dbus-daemon on a configuration made here, which starts nothing) and the
# tests' portal (tests/support/x11/TestPortal.py), whose chooser stays open until told. Run by
# hand from the repository (not by CTest):
#
#   bench/x11/chooser-wakeups.sh [path/to/bin]     (default build/bin: Hlvry and GlyphPoint)
#   DURATION=30 bench/x11/chooser-wakeups.sh build-rel/bin
#
# Hlvry reads its settings from a directory of its own ($XDG_CONFIG_HOME, made here) that turns
# the picture on, so that the options dialog's picture "Ref..." opens the file chooser. A wake-up
# is a time the program's threads went to sleep and were woken (the voluntary context switches of
# /proc/PID/task/*/status): a wait that ends, and every blocking read or write on the way. The
# script counts them for DURATION seconds with the clock alone, then opens the options dialog
# (a double-click on a glyph, GlyphPoint finds one), presses its picture "Ref..." and, once the
# portal has the request, counts them for DURATION seconds with the chooser open. Then the user
# chooses: the time from the portal's Response (the portal prints when it sent it) to the
# options dialog showing the path (its pixels changed, read with xwd as fast as it goes, a few
# milliseconds a look) is printed too.
set -euo pipefail

cd "$(dirname "$0")/../.."
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh --wm --size 1280x800x24 -- "bench/x11/$(basename "$0")" "$@"
fi
bin=${1:-build/bin}
duration=${DURATION:-10}
title="Version Info. & Clock Option"
for tool in dbus-daemon python3 xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
for program in Hlvry GlyphPoint; do
    [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 10 s for a command to succeed.
within_10s() {
    local tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "$0: gave up waiting for: $*" >&2; exit 1; }
        sleep 0.05
    done
}

# The bus: the tests' configuration (tests/support/x11/TestSessionBus.cpp), which activates
# nothing.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 >"$work/address" 2>/dev/null &
pids+=($!)
within_10s test -s "$work/address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/address")
export DBUS_SESSION_BUS_ADDRESS

cp tests/data/bmpsuite/g/rgb24.bmp "$work/chosen.bmp"
tests/support/x11/TestPortal.py "$work/record.json" answer "$work/chosen.bmp" "$work/go" \
    >"$work/portal.out" &
pids+=($!)
within_10s grep -q ready "$work/portal.out"

mkdir -p "$work/config/hlvry"
printf '%s\r\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\Pos]' \
    '"x"=dword:0000012c' '"y"=dword:000000c8' '' \
    '[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry\PictImage]' '"UseBitmap"=dword:00000001' \
    >"$work/config/hlvry/registry.reg"
XDG_CONFIG_HOME="$work/config" "$bin/Hlvry" >/dev/null 2>&1 &
hlvry=$!
pids+=("$hlvry")
within_10s "$bin/GlyphPoint"
# The pointer rests in the bottom left corner, where no window lies, but for the double-click:
# resting on the clock, it would have the clock's tooltip look where it is ten times a second.
xdotool mousemove 0 799
sleep 1 # past start-up

wakeups() {
    local total=0 task n
    for task in /proc/"$hlvry"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task" 2>/dev/null) || continue
        total=$((total + ${n:-0}))
    done
    echo "$total"
}
per_second() { awk -v n="$1" -v s="$duration" 'BEGIN { printf "%.1f", n / s }'; }
count_for_duration() {
    local before
    before=$(wakeups)
    sleep "$duration"
    echo $(($(wakeups) - before))
}

alone=$(count_for_duration)

read -r x y < <("$bin/GlyphPoint")
xdotool mousemove "$x" "$y" click --repeat 2 1
within_10s xdotool search --onlyvisible --name "^$title\$"
dialog=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
within_10s test "$(xdotool getwindowfocus)" = "$dialog"
# From the font's "Ref..." on: the colour's, the interval, OK, Cancel, the picture path, the
# picture's "Ref...".
xdotool key Tab Tab Tab Tab Tab Tab space
within_10s test -s "$work/record.json"
xdotool mousemove 0 799
sleep 1 # the dialog settled, the button drawn up again

open=$(count_for_duration)

# The user chooses: how long from the portal's Response to the path shown in the dialog.
shot() { xwd -silent -id "$dialog" | md5sum; }
before=$(shot)
touch "$work/go"
until [ "$(shot)" != "$before" ]; do :; done
shown=$(python3 -c 'import time; print(time.monotonic())')
within_10s grep -q '^answered ' "$work/portal.out"
answered=$(awk '/^answered / { print $2 }' "$work/portal.out")

echo "wake-ups a second over ${duration}s:"
printf '  %-28s %8s\n' "the clock alone" "$(per_second "$alone")"
printf '  %-28s %8s\n' "with the file chooser open" "$(per_second "$open")"
awk -v a="$answered" -v s="$shown" \
    'BEGIN { printf "the path shown %.0f ms after the portal answered\n", (s - a) * 1000 }'
