#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*Fuzz.cpp) with clang in build-fuzz and runs each for a short
# while on a copy of its seed corpus, side by side, as many at a time as there are cores. The
# corpus of fuzz/<Name>Fuzz.cpp is the directory under fuzz/corpus/ whose name starts the
# target's name in lower case (BmpFileFuzz: fuzz/corpus/bmp). Each target writes its own log,
# build-fuzz/<Name>Fuzz.log, shown in one piece when the target ends: its figures when it found
# nothing, its last lines when it did. Exits non-zero when any target finds a crash, leak,
# timeout or sanitizer report; what it found is left in build-fuzz/artifacts/.
#
#   scripts/fuzz-smoke.sh            20 seconds per target
#   FUZZ_SECONDS=300 scripts/fuzz-smoke.sh
#   FUZZ_JOBS=1 scripts/fuzz-smoke.sh    one target at a time
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}

# A build directory made already (the test command makes it, for clang's warnings over all the
# code) keeps its configuration: naming the compiler again would make CMake start it afresh.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" >/dev/null
else
    cmake -S "$root" -B "$build" -G Ninja -DHLVRY_FUZZ=ON -DHLVRY_TESTS=OFF -DHLVRY_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi

targets=()
for source in "$root"/fuzz/*Fuzz.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz-smoke: no fuzz targets" >&2
    exit 1
fi
cmake --build "$build" --target "${targets[@]}"

# The seed corpus of a target: the longest fuzz/corpus/ name that starts the target's name.
seeds_of() {
    local lower seeds="" dir prefix
    lower=$(echo "$1" | tr '[:upper:]' '[:lower:]')
    for dir in "$root"/fuzz/corpus/*/; do
        prefix=$(basename "$dir")
        case "$lower" in
        "$prefix"*) if [ ${#prefix} -gt ${#seeds} ]; then seeds="$prefix"; fi ;;
        esac
    done
    echo "$seeds"
}

mkdir -p "$build/artifacts"
declare -A running=() # pid -> target
failed=""

start() {
    local target=$1 seeds work
    seeds=$(seeds_of "$target")
    work="$build/corpus/$target"
    mkdir -p "$work"
    if [ -n "$seeds" ]; then
        cp "$root/fuzz/corpus/$seeds"/* "$work"/ 2>/dev/null || true
    fi
    echo "fuzz-smoke: $target for ${seconds}s on fuzz/corpus/${seeds:-(none)}"
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" \
        >"$build/$target.log" 2>&1 &
    running[$!]=$target
}

# Waits for any running target to end and shows its log; only this shell prints, so the
# reports of targets that end together do not mix.
finish() {
    local pid="" status=0 target
    wait -n -p pid "${!running[@]}" || status=$?
    target=${running[$pid]}
    unset "running[$pid]"
    if [ "$status" -eq 0 ]; then
        echo "fuzz-smoke: $target ended, no findings"
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
    else
        {
            echo "fuzz-smoke: $target failed (status $status); the end of $build/$target.log:"
            tail -n 40 "$build/$target.log"
        } >&2
        failed="$failed $target"
    fi
}

for target in "${targets[@]}"; do
    while [ ${#running[@]} -ge "$jobs" ]; do finish; done
    start "$target"
done
while [ ${#running[@]} -gt 0 ]; do finish; done

if [ -n "$failed" ]; then
    echo "fuzz-smoke: findings in:$failed (see $build/artifacts)" >&2
    exit 1
fi
echo "fuzz-smoke: no findings"
