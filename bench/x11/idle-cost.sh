#!/usr/bin/env bash
# What a desktop clock costs while it just runs: Hlvry (with its default settings) and HlvryLite
# against `xclock -digital -update 1` and `oclock`, all on one private Xvfb (from
# scripts/with-xvfb.sh), with BareX11Clock (bench/x11/BareX11Clock.cpp) beside them as the floor:
# a bare Xlib client that wakes every two seconds, as both clocks do, and puts a few changed
# columns. Run by hand from the repository (not by CTest):
#
#   bench/x11/idle-cost.sh [path/to/bin]      (default build/bin, holding Hlvry, HlvryLite and
#                                              BareX11Clock)
#   DURATION=60 STARTS=5 bench/x11/idle-cost.sh
#
# Hlvry reads and writes its settings under $XDG_CONFIG_HOME: the script points that at an empty
# directory of its own, so the defaults are measured and the user's settings are never touched.
#
# It measures, in this order:
#   1. start-up: from exec to the program's window being mapped (a MapNotify on the root seen by
#      `xev -root -event substructure`, time-stamped as it arrives), the median of STARTS runs;
#   2. the server alone for DURATION seconds (its idle baseline), then each program alone for
#      DURATION seconds: the server's CPU above the baseline is what the program costs it;
#   3. all four together for DURATION seconds: each program's own CPU, the server's, and each
#      program's resident and proportional memory (smaps_rollup Rss and Pss) at the end.
# CPU times come from /proc/PID/task/*/schedstat (time on CPU, all threads).
set -euo pipefail

cd "$(dirname "$0")/../.."
# The server comes from scripts/with-xvfb.sh, which runs this script again on it.
if [ -z "${HLVRY_XVFB_PID:-}" ]; then
    exec scripts/with-xvfb.sh --size 1280x800x24 -- "bench/x11/$(basename "$0")" "$@"
fi
server=$HLVRY_XVFB_PID
bin=${1:-build/bin}
duration=${DURATION:-60}
starts=${STARTS:-5}
for tool in xev xclock oclock; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 2; }
done
for program in Hlvry HlvryLite BareX11Clock; do
    [ -x "$bin/$program" ] || { echo "$0: $bin/$program is not built" >&2; exit 2; }
done

config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
xevpid=
pids=()
cleanup() { # the programs and the settings; the server is with-xvfb.sh's
    for p in "${pids[@]}" $xevpid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$config"
}
trap cleanup EXIT

# Nanoseconds on CPU of every thread of a process so far.
cpu_ns() {
    local total=0 task on rest
    for task in /proc/"$1"/task/*/schedstat; do
        read -r on rest <"$task" 2>/dev/null || continue
        total=$((total + on))
    done
    echo "$total"
}
memory_kb() { # Rss and Pss
    awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } END { print r, p }' /proc/"$1"/smaps_rollup
}
now_us() { echo $((${EPOCHREALTIME/./})); }

names=(Hlvry HlvryLite xclock oclock bare)
commands=("$bin/Hlvry" "$bin/HlvryLite" "xclock -digital -update 1" "oclock" "$bin/BareX11Clock")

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
echo "measuring: idle server ${duration}s, each program alone ${duration}s, all together ${duration}s" >&2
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
declare -A own memory
for i in "${!names[@]}"; do
    own[$i]=$(($(cpu_ns "${pids[$i]}") - before[$i]))
    memory[$i]=$(memory_kb "${pids[$i]}")
done

per_minute() { # ns over `duration` s -> ms per minute
    awk -v ns="$1" -v s="$duration" 'BEGIN { printf "%.1f", ns / 1e6 * 60 / s }'
}
echo
echo "CPU in ms per minute of running; server share = server CPU with the program alone minus"
echo "the idle server ($(per_minute "$baseline") ms/min); memory at the end of the joint run."
printf '%-10s %10s %12s %10s %9s %9s %12s\n' program "own CPU" "server share" total \
    "Rss kB" "Pss kB" "start-up ms"
for i in "${!names[@]}"; do
    share=$((alone[$i] - baseline))
    read -r rss pss <<<"${memory[$i]}"
    printf '%-10s %10s %12s %10s %9s %9s %12s\n' "${names[$i]}" "$(per_minute "${own[$i]}")" \
        "$(per_minute "$share")" "$(per_minute $((own[$i] + share)))" "$rss" "$pss" \
        "${startup[$i]}"
done
printf '%-10s %10s\n' "server" "$(per_minute $((server_after - server_before)))"
echo "(server: its whole CPU during the joint run, idle baseline included)"
echo "(bare: BareX11Clock, the least a client that wakes and sends every two seconds costs here)"

# Hlvry's goals against xclock: a quarter of its total CPU, less memory, a quicker start.
hlvry_total=$((own[0] + alone[0] - baseline))
xclock_total=$((own[2] + alone[2] - baseline))
read -r hlvry_rss _ <<<"${memory[0]}"
read -r xclock_rss _ <<<"${memory[2]}"
verdict() { if [ "$1" -lt "$2" ]; then echo met; else echo missed; fi; }
echo "Hlvry: total CPU below a quarter of xclock's: $(verdict "$hlvry_total" $((xclock_total / 4)));" \
    "Rss below xclock's: $(verdict "$hlvry_rss" "$xclock_rss");" \
    "start-up quicker than xclock's: $(verdict "${startup[0]}" "${startup[2]}")"
