#!/bin/sh
# Runs a command on a private headless Wayland compositor: KWin (kwin_wayland --virtual) or
# Weston (its headless back end), each with XWayland, or sway (wlroots' headless back end, no
# XWayland), which offers the layer shell, a virtual pointer and screenshots (grim). The command
# sees WAYLAND_DISPLAY, XDG_RUNTIME_DIR, HLVRY_XVFB_PID (the compositor's process id, as
# with-xvfb.sh reports its server) and, with KWin and Weston, DISPLAY (their XWayland server).
# The compositor is ended afterwards. Exits with the command's status.
#
#   scripts/with-wayland.sh kwin|weston|sway [--size WIDTHxHEIGHT] [--] command [args...]
#
# sway refuses to run as root: as root the script runs it as the user nobody, with a runtime
# directory of that user's that root's command can still reach.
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
case "$compositor" in kwin | weston | sway) ;; *) compositor= ;; esac
if [ -z "$compositor" ] || [ $# -eq 0 ]; then
    echo "usage: $0 kwin|weston|sway [--size WxH] [--] command [args...]" >&2
    exit 2
fi
width=${size%x*}
height=${size#*x}

tmp=$(mktemp -d)
chmod 700 "$tmp"
[ "$compositor" = sway ] && chmod 711 "$tmp" # the user sway runs as goes through to its own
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
sway)
    command -v sway >/dev/null || { echo "$0: sway is not installed (apt-get install sway)" >&2; exit 2; }
    # No borders or title bars: a window shows only its own pixels, whether it has the focus.
    printf 'output HEADLESS-1 resolution %sx%s position 0 0\nxwayland disable\ndefault_border none\n' \
        "$width" "$height" >"$tmp/sway.config"
    as=
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$XDG_RUNTIME_DIR"
        chmod 644 "$tmp/sway.config"
        as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    fi
    # shellcheck disable=SC2086 # $as is a command prefix or nothing
    env -u WAYLAND_DISPLAY -u DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman $as sway --config "$tmp/sway.config" >"$tmp/compositor.log" 2>&1 &
    server=$!
    ;;
weston)
    command -v weston >/dev/null || { echo "$0: weston is not installed (apt-get install weston xwayland)" >&2; exit 2; }
    weston --backend=headless-backend.so --xwayland --socket="$socket" --width="$width" \
        --height="$height" --idle-time=0 --log="$tmp/compositor.log" >/dev/null 2>&1 &
    server=$!
    ;;
esac

# sway is ready once its socket is there (it names it itself); it has no XWayland.
if [ "$compositor" = sway ]; then
    i=0
    while :; do
        for candidate in "$XDG_RUNTIME_DIR"/wayland-*; do
            [ -S "$candidate" ] && socket=${candidate##*/} && break 2
        done
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "$0: sway did not start" >&2
            cat "$tmp/compositor.log" >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.05
    done
    # setpriv execs sway: $server is sway's own process.
    WAYLAND_DISPLAY="$socket"
    HLVRY_XVFB_PID=$server
    export WAYLAND_DISPLAY HLVRY_XVFB_PID
    unset DISPLAY
    status=0
    "$@" || status=$?
    exit $status
fi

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
