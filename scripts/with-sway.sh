#!/bin/sh
# Runs a command beside a private headless sway: the wlroots headless back end, the pixman
# renderer, no input devices, one output of the given size on a plain dark grey background
# (sway's own clear colour, about #404040: no wallpaper client, nothing to wait for), no bar, no
# borders or gaps, so that a toplevel fills the output and its surface coordinates are the
# output's. XWayland is off unless --xwayland is given. The command sees WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, SWAYSOCK (for swaymsg), HLVRY_SWAY_PID and HLVRY_XVFB_PID (both sway's
# process id, the second as with-xvfb.sh and with-wayland.sh report their server) and, with
# XWayland, DISPLAY. sway is ended afterwards; exits with the command's status.
#
#   scripts/with-sway.sh [--size WIDTHxHEIGHT] [--xwayland] [--] command [args...]
#
# sway refuses to run as root. Run as root, the script makes (once) the system user hlvry-test
# and runs sway AND the command as that user, through setpriv: the command keeps the caller's
# environment and working directory, except HOME, USER and LOGNAME, which are the user's. So
# the command, its libraries, its working directory and every file it reads should be readable by
# that user, and whatever it writes (settings under XDG_CONFIG_HOME, say) must be where that user
# may write: the simplest is to let the command make its own temporary directories, as the user.
# A command the user cannot reach (a build tree under a private home) runs as root beside the
# user's sway, with one line on stderr. Run as anyone else, both run as the caller.
# CTest runs each native Wayland test program through this script (tests/CMakeLists.txt), so
# that the test and every program it starts are that user's.
set -eu

user=hlvry-test
size=1280x800
xwayland=disable
while [ $# -gt 0 ]; do
    case "$1" in
    --size) size="$2"; shift 2 ;;
    --xwayland) xwayland=force; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--size WxH] [--xwayland] [--] command [args...]" >&2; exit 2; }
command -v sway >/dev/null || { echo "$0: sway is not installed (apt-get install sway)" >&2; exit 2; }
case "$size" in
*[!0-9x]* | x* | *x | *x*x*) echo "$0: --size takes WIDTHxHEIGHT, not $size" >&2; exit 2 ;;
*x*) ;;
*) echo "$0: --size takes WIDTHxHEIGHT, not $size" >&2; exit 2 ;;
esac

# The caller's displays are none of the command's: it gets sway's, and an X display only with
# XWayland.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK

# As whom sway and the command run: `as` prefixes a command with the change of user.
as=
if [ "$(id -u)" -eq 0 ]; then
    if ! getent passwd "$user" >/dev/null; then
        # Two scripts starting at once may both try: the loser finds the user made.
        useradd --system --user-group --create-home --home-dir "/var/lib/$user" \
            --shell /usr/sbin/nologin "$user" 2>/dev/null || getent passwd "$user" >/dev/null ||
            { echo "$0: cannot make the user $user" >&2; exit 1; }
    fi
    home=$(getent passwd "$user" | cut -d: -f6)
    as="setpriv --reuid=$user --regid=$user --init-groups env HOME=$home USER=$user LOGNAME=$user"
fi

tmp=$(mktemp -d)
server=
# sway leads a session of its own, which its XWayland shares (it outlives sway by a moment
# otherwise): sway is ended first, then whatever is left of its session.
# shellcheck disable=SC2317 # called by the EXIT trap
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        kill -TERM "-$server" 2>/dev/null || true
        i=0
        # Its session, less the zombies an init that reaps slowly may keep a while.
        while pgrep -s "$server" -r R,S,D,T,t >/dev/null && [ "$i" -lt 100 ]; do
            i=$((i + 1))
            sleep 0.02
        done
        kill -KILL "-$server" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

# The directory is the script's (root's, when run as root); the user may pass through it to the
# runtime directory, which is the user's alone, and read the configuration.
chmod 711 "$tmp"
XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ -z "$as" ] || chown "$user:$user" "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
# sway runs its exec lines once the output is configured and its sockets listen: this one tells
# the script the names to hand on, then waits for the script to go and ends sway with it (a
# script ended by SIGKILL, say by a test's time limit, runs no cleanup): the FIFO "alive" has
# the script as its only writer, so that the reader sees its end when the script's descriptors
# close.
# shellcheck disable=SC2016 # the variables are those sway gives the exec line
tell='printf "%s %s %s\n" "$WAYLAND_DISPLAY" "$SWAYSOCK" "${DISPLAY:--}" >"$XDG_RUNTIME_DIR/ready.new" && mv "$XDG_RUNTIME_DIR/ready.new" "$XDG_RUNTIME_DIR/ready"; cat "$XDG_RUNTIME_DIR/alive" >/dev/null; swaymsg exit >/dev/null 2>&1'
mkfifo -m 600 "$XDG_RUNTIME_DIR/alive"
[ -z "$as" ] || chown "$user:$user" "$XDG_RUNTIME_DIR/alive"
exec 9<>"$XDG_RUNTIME_DIR/alive"
cat >"$tmp/config" <<EOF
output HEADLESS-1 mode ${size}
default_border none
default_floating_border none
gaps inner 0
gaps outer 0
focus_follows_mouse no
xwayland $xwayland
exec sh -c '$tell'
EOF
chmod 644 "$tmp/config"

# A command the user cannot run (a build tree under a private home) runs as root instead: root
# reaches the user's sockets all the same. Said once, so that a test that needs the user notices.
commandAs=$as
target=$(command -v "$1" || true)
case "$target" in
/*)
    # shellcheck disable=SC2086 # $as is a command line
    if [ -n "$as" ] && { ! $as test -x "$target" || ! $as test -x "$PWD"; }; then
        echo "$0: $user cannot run $target here (its directories need o+x, the file o+rx):" \
            "it runs as root beside sway" >&2
        commandAs=
    fi
    ;;
esac

# shellcheck disable=SC2086 # $as is a command line
env WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 setsid $as sway --config "$tmp/config" \
    >"$tmp/sway.log" 2>&1 9>&- &
server=$!

i=0
until [ -f "$XDG_RUNTIME_DIR/ready" ]; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "$0: sway did not start" >&2
        cat "$tmp/sway.log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.02
done
read -r WAYLAND_DISPLAY SWAYSOCK display <"$XDG_RUNTIME_DIR/ready"
export WAYLAND_DISPLAY SWAYSOCK
HLVRY_SWAY_PID=$server
HLVRY_XVFB_PID=$server
export HLVRY_SWAY_PID HLVRY_XVFB_PID

if [ "$xwayland" = force ]; then
    # Ready once sway's X window manager has named its check window.
    i=0
    # shellcheck disable=SC2086 # $as is a command line
    until DISPLAY="$display" $as xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1))
        if [ "$display" = - ] || [ $i -gt 600 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "$0: sway did not start XWayland" >&2
            cat "$tmp/sway.log" >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.05
    done
    DISPLAY=$display
    export DISPLAY
fi

status=0
# shellcheck disable=SC2086 # $commandAs is a command line
$commandAs "$@" 9>&- || status=$?
exit $status
