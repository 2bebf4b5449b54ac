#!/bin/sh
# Runs a command on a private virtual X server: Xvfb on a free display number (Xvfb picks it and
# reports it through -displayfd), optionally with openbox as window manager; both are ended
# afterwards. Exits with the command's status. The command sees DISPLAY and HLVRY_XVFB_PID (the
# server's process id). This is the one place that starts them: the tests and benchmarks run it
# too (tests/support/x11/VirtualDisplay.cpp).
#
#   scripts/with-xvfb.sh [--wm] [--size WIDTHxHEIGHTxDEPTH] [--disable EXTENSION]... [--] command [args...]
set -eu

wm=no
size=1280x800x24
disabled=
while [ $# -gt 0 ]; do
    case "$1" in
    --wm) wm=yes; shift ;;
    --size) size="$2"; shift 2 ;;
    --disable) disabled="$disabled -extension $2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--wm] [--size WxHxD] [--disable EXT]... [--] command [args...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }

tmp=$(mktemp -d)
server=
manager=
# shellcheck disable=SC2317 # called by the EXIT trap, which shellcheck does not follow here
cleanup() {
    # The manager first, while its server is still there. Unquoted: an empty one is no word.
    for pid in $manager $server; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mkfifo "$tmp/displayfd"
# $disabled is split on purpose: it holds "-extension NAME" pairs.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset $disabled 3>"$tmp/displayfd" \
    >"$tmp/xvfb.log" 2>&1 &
server=$!
read -r number <"$tmp/displayfd" || { cat "$tmp/xvfb.log" >&2; exit 1; }
DISPLAY=":$number"
HLVRY_XVFB_PID=$server
export DISPLAY HLVRY_XVFB_PID

if [ "$wm" = yes ]; then
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    manager=$!
    # openbox names its check window on the root before its event loop runs, and a window
    # mapped in between can stay unmanaged until some later event. It is ready once it manages
    # (sets WM_STATE on) a probe window; a probe it ignores is closed, which wakes it, and the
    # next one is tried.
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1))
        [ $i -lt 500 ] || { echo "$0: openbox did not start" >&2; exit 1; }
        sleep 0.01
    done
    ready=no
    attempt=0
    while [ $attempt -lt 10 ]; do
        attempt=$((attempt + 1))
        xmessage -title hlvry-wm-probe -geometry +0+0 probe >/dev/null 2>&1 &
        probe=$!
        i=0
        while [ $i -lt 50 ]; do
            if xprop -name hlvry-wm-probe WM_STATE 2>/dev/null | grep -q 'window state'; then
                ready=yes
                break
            fi
            i=$((i + 1))
            sleep 0.01
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
        [ "$ready" = no ] || break
    done
    [ "$ready" = yes ] || { echo "$0: openbox does not manage windows" >&2; exit 1; }
fi

status=0
"$@" || status=$?
exit $status
