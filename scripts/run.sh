#!/usr/bin/env bash
# Sets up the machine, builds, and starts the clock on your display: Hlvry, or the light clock
# when asked for by name. Without a display it starts the clock on a virtual X server (Xvfb),
# takes a screenshot after a few seconds and says where.
#   scripts/run.sh [Hlvry|HlvryLite]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-Hlvry}"
case "$program" in
Hlvry | HlvryLite) ;;
*)
    echo "usage: $0 [Hlvry|HlvryLite]" >&2
    exit 2
    ;;
esac

"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DHLVRY_TESTS=OFF
binary="$here/build/bin/$program"

if [ -n "${DISPLAY:-}" ]; then
    echo "Starting $program on $DISPLAY"
    exec "$binary"
fi

shot="$here/build/$program-screenshot.png"
echo "No display: starting $program on a virtual X server"
# The inner script gets its arguments as $1 and $2: single quotes on purpose.
# shellcheck disable=SC2016
"$here/scripts/with-xvfb.sh" bash -c '
    "$1" & pid=$!
    sleep 4
    import -window root "$2"
    kill -TERM "$pid"
    wait "$pid"
' _ "$binary" "$shot"
echo "Screenshot written to $shot"
