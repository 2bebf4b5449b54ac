#!/usr/bin/env bash
# What a desktop clock costs while it just runs, as a multiple of the floor: Hlvry in each of its
# modes and HlvryLite beside BareX11Clock (bench/x11/BareX11Clock.cpp), a bare Xlib client that
# wakes every two seconds, as both clocks do, and puts a few changed columns: the least any client
# that wakes and sends a little costs here. xclock and oclock run beside them for reference. All
# share one private Xvfb (from scripts/with-xvfb.sh) large enough for a 4K picture. Run by hand
# from the repository (not by CTest):
#
#   bench/x11/idle-cost.sh [path/to/bin]      (default build/bin, holding Hlvry, HlvryLite and
#                                              BareX11Clock)
#   DURATION=60 STARTS=5 CPUS=4-5 bench/x11/idle-cost.sh
#
# CPUS pins the server and every program to those processors (taskset), away from the machine's
# other work. Each Hlvry runs under a settings directory of its own ($XDG_CONFIG_HOME, made here):
#   Hlvry       the default settings (no settings file);
#   date        the date shown before the time;
#   scroll      a 400 x 240 picture scrolled through the glyphs;
#   shape-WxH   a W x H picture as the window's shape, at 400 x 240, 1920 x 1080 and 3840 x 2160.
# The pictures are made here: a coloured ellipse on white, the key colour cut away.
#
# It measures, in this order:
#   1. start-up: from exec to the program's window being mapped (a MapNotify on the root seen by
#      `xev -root -event substructure`, time-stamped as it arrives), the median of STARTS runs;
#   2. the server alone for DURATION seconds (its idle baseline), then each program alone for
#      DURATION seconds: the server's CPU above the baseline is what the program costs it;
#   3. all together for DURATION seconds: each program's own CPU and its resident and
#      proportional memory (smaps_rollup Rss and Pss) at the end.
# A program's total is its own CPU and the server's share; its ratio is that total over the
# floor's of the same run. CPU times come from /proc/PID/task/*/schedstat (time on CPU, all
# threads). The goals are checked at the end.
set -euo pipefail

cd "$(dirname "$0")/../.."
if [ -n "${CPUS:-}" ] && [ -z "${HLVRY_IDLE_PINNED:-}" ]; then
    export HLVRY_IDLE_PINNED=1
    exec taskset -c "$CPUS" "$0" "$@"
fi
# The server comes from scripts/with-xvfb.sh, which runs this script again on it.
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh --size 3840x2160x24 -- "bench/x11/$(basename "$0")" "$@"
fi
server=$HLVRY_XVFB_PID
bin=${1:-build/bin}
duration=${DURATION:-60}
starts=${STARTS:-5}
for tool in xev xclock oclock python3 xdotool; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
for program in Hlvry HlvryLite BareX11Clock; do
    [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
done

# The pointer rests in the bottom left corner, where no clock lies: resting on a clock, it would
# show the clock's tooltip (bench/x11/pointer-rest.sh measures that).
xdotool mousemove 0 2159
work=$(mktemp -d)
xevpid=
pids=()
cleanup() { # the programs, the settings and the pictures; the server is with-xvfb.sh's
    for p in "${pids[@]}" $xevpid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The pictures: 24-bit BMP files, an ellipse of colours that change along both axes on white.
python3 - "$work" <<'PYTHON'
import struct, sys
for w, h in ((400, 240), (1920, 1080), (3840, 2160)):
    stride = (w * 3 + 3) // 4 * 4
    pad = b"\0" * (stride - w * 3)
    rows = []
    for stored in range(h):  # bottom-up: the first stored row is the picture's last
        y = h - 1 - stored
        dy = (y + 0.5 - h / 2) / (h / 2)
        half = int(w / 2 * max(0.0, 1 - dy * dy) ** 0.5)
        left = w // 2 - half
        tile = b"".join(bytes((x * 4 % 256, y * 255 // h, 200)) for x in range(64))
        inside = (tile * (2 * half // 64 + 1))[: 2 * half * 3]
        white = b"\xff\xff\xff"
        rows.append(white * left + inside + white * (w - left - 2 * half) + pad)
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(f"{sys.argv[1]}/picture-{w}x{h}.bmp", "wb") as f:
        f.write(header + info + data)
PYTHON

# A settings directory holding these settings of Hlvry's (REGEDIT4 lines after the key).
settings() { # directory, then section and value lines
    local dir=$1 key='[HKEY_CURRENT_USER\Software\Korvessa Lab\Hlvry'
    shift
    mkdir -p "$dir/hlvry"
    {
        echo REGEDIT4
        for line in "$@"; do
            if [[ $line == \[* ]]; then printf '\n%s\\%s\n' "$key" "${line#\[}"; else echo "$line"; fi
        done
    } >"$dir/hlvry/registry.reg"
}
hlvry_as() { # name, then settings lines: prints the command
    mkdir -p "$work/$1"
    if [ $# -gt 1 ]; then settings "$work/$1" "${@:2}"; fi
    echo "env XDG_CONFIG_HOME=$work/$1 $bin/Hlvry"
}
picture() { # mode (0 scroll, 1 shape), width x height: the settings lines
    printf '%s\n' '[PictImage]' '"UseBitmap"=dword:00000001' "\"ShapePicture\"=dword:0000000$1" \
        "\"Path\"=\"$work/picture-$2.bmp\""
}
mapfile -t scroll < <(picture 0 400x240)
mapfile -t shape400 < <(picture 1 400x240)
mapfile -t shape1080 < <(picture 1 1920x1080)
mapfile -t shape2160 < <(picture 1 3840x2160)
top_left=('[Pos]' '"x"=dword:00000000' '"y"=dword:00000000')

names=(Hlvry date scroll shape-400x240 shape-1920x1080 shape-3840x2160 HlvryLite xclock oclock
    bare)
commands=("$(hlvry_as Hlvry)"
    "$(hlvry_as date '[Pos]' '"x"=dword:00000028' '"y"=dword:0000008c' '[Date]' \
        '"Show"=dword:00000001')"
    "$(hlvry_as scroll '[Pos]' '"x"=dword:00000028' '"y"=dword:000000f0' "${scroll[@]}")"
    "$(hlvry_as shape-400x240 '[Pos]' '"x"=dword:000002bc' '"y"=dword:00000028' \
        "${shape400[@]}")"
    "$(hlvry_as shape-1920x1080 "${top_left[@]}" "${shape1080[@]}")"
    "$(hlvry_as shape-3840x2160 "${top_left[@]}" "${shape2160[@]}")"
    "$bin/HlvryLite" "xclock -digital -update 1" "oclock" "$bin/BareX11Clock")
floor=$((${#names[@]} - 1))

# shellcheck source=bench/cpu-time.sh
. bench/cpu-time.sh
memory_kb() { # Rss and Pss
    awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { print r, p }' /proc/"$1"/smaps_rollup
}
now_us() { echo $((${EPOCHREALTIME/./})); }

# 1. Start-up times.
coproc XEV { stdbuf -oL xev -root -event substructure; }
xevpid=$XEV_PID
sleep 0.5
declare -A startup
for i in "${!names[@]}"; do
    times=()
    for ((run = 0; run < starts; run++)); do
        t0=$(now_us)
        ${commands[$i]} >/dev/null 2>&1 &
        pid=$!
        while read -r line <&"${XEV[0]}"; do
            [[ $line == MapNotify* ]] && break
        done
        t1=$(now_us)
        times+=($(((t1 - t0) / 1000)))
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        sleep 0.3
    done
    startup[$i]=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((starts + 1) / 2))p")
done
kill "$xevpid"
wait "$xevpid" 2>/dev/null || true
xevpid=

# 2. The server alone, then each program alone.
measure_server() { # prints the server's CPU ns over `duration` seconds
    local before after
    before=$(cpu_ns "$server")
    sleep "$duration"
    after=$(cpu_ns "$server")
    echo $((after - before))
}
echo "measuring: idle server ${duration}s, each of ${#names[@]} programs alone ${duration}s," \
    "all together ${duration}s" >&2
baseline=$(measure_server)
declare -A alone
for i in "${!names[@]}"; do
    ${commands[$i]} >/dev/null 2>&1 &
    pid=$!
    sleep 2 # past start-up
    alone[$i]=$(measure_server)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done

# 3. All together.
for i in "${!names[@]}"; do
    ${commands[$i]} >/dev/null 2>&1 &
    pids+=($!)
done
sleep 2
declare -A before
for i in "${!names[@]}"; do before[$i]=$(cpu_ns "${pids[$i]}"); done
server_before=$(cpu_ns "$server")
sleep "$duration"
server_after=$(cpu_ns "$server")
declare -A own memory total
for i in "${!names[@]}"; do
    own[$i]=$(($(cpu_ns "${pids[$i]}") - before[$i]))
    memory[$i]=$(memory_kb "${pids[$i]}")
    total[$i]=$((own[$i] + alone[$i] - baseline))
done

per_minute() { # ns over `duration` s -> ms per minute
    awk -v ns="$1" -v s="$duration" 'BEGIN { printf "%.2f", ns / 1e6 * 60 / s }'
}
ratio() { awk -v a="$1" -v b="${total[$floor]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "CPU in ms per minute of running; server share = server CPU with the program alone minus"
echo "the idle server ($(per_minute "$baseline") ms/min); ratio = total over the floor's (bare);"
echo "memory at the end of the joint run."
printf '%-16s %9s %12s %9s %7s %9s %9s %12s\n' program "own CPU" "server share" total ratio \
    "Rss kB" "Pss kB" "start-up ms"
for i in "${!names[@]}"; do
    read -r rss pss <<<"${memory[$i]}"
    printf '%-16s %9s %12s %9s %7s %9s %9s %12s\n' "${names[$i]}" "$(per_minute "${own[$i]}")" \
        "$(per_minute $((alone[$i] - baseline)))" "$(per_minute "${total[$i]}")" \
        "$(ratio "${total[$i]}")" "$rss" "$pss" "${startup[$i]}"
done
printf '%-16s %9s\n' "server" "$(per_minute $((server_after - server_before)))"
echo "(server: its whole CPU during the joint run, idle baseline included)"
echo "(bare: BareX11Clock, the least a client that wakes and sends every two seconds costs here)"

# The goals, as ratios to the floor of this run.
goal() { # index, most ratio
    local r
    r=$(ratio "${total[$1]}")
    if awk -v r="$r" -v g="$2" 'BEGIN { exit !(r <= g) }'; then
        echo "${names[$1]}: ${r}x the floor, goal ${2}x: met"
    else
        echo "${names[$1]}: ${r}x the floor, goal ${2}x: missed"
    fi
}
goal 0 1.15
goal 1 1.3
goal 2 1.3
goal 3 1.2
goal 4 1.2
goal 5 1.2
goal 6 1.1
read -r hlvry_rss _ <<<"${memory[0]}"
read -r xclock_rss _ <<<"${memory[7]}"
verdict() { if [ "$1" -lt "$2" ]; then echo met; else echo missed; fi; }
echo "Hlvry: Rss below xclock's: $(verdict "$hlvry_rss" "$xclock_rss");" \
    "start-up quicker than xclock's: $(verdict "${startup[0]}" "${startup[7]}")"
