#!/bin/sh
# Runs a command on a private headless Wayland compositor with XWayland: KWin (kwin_wayland
# --virtual) or Weston (its headless back end). The command sees DISPLAY (the compositor's
# XWayland server), WAYLAND_DISPLAY and HLVRY_XVFB_PID (the compositor's process id, as
# with-xvfb.sh reports its server). The compositor is ended afterwards. Exits with the
# command's status.
#
#   scripts/with-wayland.sh kwin|weston [--size WIDTHxHEIGHT] [--] command [args...]
#
# Debian's kwin_wayland carries a file capability (cap_sys_resource) that a sandbox may refuse
# to execute; a copy without it works the same. KWin's own Qt platform plugin only loads into a
# program named kwin_wayland, so the copy keeps that name.
set -eu

compositor="${1:-}"
shift || true
size=1280x800
while [ $# -gt 0 ]; do
    case "$1" in
    --size) size="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
case "$compositor" in kwin | weston) ;; *) compositor= ;; esac
if [ -z "$compositor" ] || [ $# -eq 0 ]; then
    echo "usage: $0 kwin|weston [--size WxH] [--] command [args...]" >&2
    exit 2
fi
width=${size%x*}
height=${size#*x}

tmp=$(mktemp -d)
chmod 700 "$tmp"
server=
# shellcheck disable=SC2317 # called by the EXIT trap
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The compositor's sockets and XWayland's lock files stay in here.
XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
socket="hlvry-$$"

case "$compositor" in
kwin)
    command -v kwin_wayland >/dev/null || { echo "$0: kwin_wayland is not installed (apt-get install kwin-wayland xwayland)" >&2; exit 2; }
    mkdir "$tmp/bin"
    cp "$(command -v kwin_wayland)" "$tmp/bin/kwin_wayland"
    # No D-Bus, no global shortcuts: the compositor alone. It starts the program given once
    # XWayland is up, with DISPLAY set: that program tells the display.
    # shellcheck disable=SC2016 # $DISPLAY is the one KWin gives the program
    printf '#!/bin/sh\necho "$DISPLAY" >"%s/display.new" && mv "%s/display.new" "%s/display"\n' \
        "$tmp" "$tmp" "$tmp" >"$tmp/bin/tell-display"
    chmod +x "$tmp/bin/tell-display"
    env -u QT_QPA_PLATFORM KWIN_COMPOSE=Q "$tmp/bin/kwin_wayland" --virtual --xwayland \
        --no-lockscreen --no-global-shortcuts --width "$width" --height "$height" \
        --socket "$socket" "$tmp/bin/tell-display" >"$tmp/compositor.log" 2>&1 &
    server=$!
    ;;
weston)
    command -v weston >/dev/null || { echo "$0: weston is not installed (apt-get install weston xwayland)" >&2; exit 2; }
    weston --backend=headless-backend.so --xwayland --socket="$socket" --width="$width" \
        --height="$height" --idle-time=0 --log="$tmp/compositor.log" >/dev/null 2>&1 &
    server=$!
    ;;
esac

# The display of XWayland: KWin's program writes it; Weston logs it. Ready once the window
# manager's check window is there.
display=
i=0
while [ -z "$display" ]; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "$0: $compositor did not start XWayland" >&2
        cat "$tmp/compositor.log" >&2 2>/dev/null || true
        exit 1
    fi
    candidate=
    if [ "$compositor" = kwin ]; then
        [ -f "$tmp/display" ] && candidate=$(cat "$tmp/display")
    else
        candidate=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/compositor.log" 2>/dev/null | head -n 1)
    fi
    if [ -n "$candidate" ] && DISPLAY="$candidate" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        display=$candidate
    else
        sleep 0.05
    fi
done
DISPLAY="$display"
WAYLAND_DISPLAY="$socket"
HLVRY_XVFB_PID=$server
export DISPLAY WAYLAND_DISPLAY HLVRY_XVFB_PID
status=0
"$@" || status=$?
exit $status
