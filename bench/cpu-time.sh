# shellcheck shell=bash
# Sourced by the benchmark scripts (bench/x11, bench/wayland) from the repository's root: the CPU
# time of a running process, read from the scheduler's own account of each of its threads.

# Nanoseconds on CPU of every thread of a process so far.
cpu_ns() {
    local total=0 task on rest
    for task in /proc/"$1"/task/*/schedstat; do
        read -r on rest <"$task" 2>/dev/null || continue
        total=$((total + on))
    done
    echo "$total"
}
