#!/bin/sh
# Builds every fuzz target (fuzz/*Fuzz.cpp) with clang in build-fuzz and runs each for a short
# while on a copy of its seed corpus. The corpus of fuzz/<Name>Fuzz.cpp is the directory under
# fuzz/corpus/ whose name starts the target's name in lower case (BmpFileFuzz: fuzz/corpus/bmp).
# Exits non-zero when a target finds a crash, leak, timeout or sanitizer report; what it found
# is left in build-fuzz/artifacts/.
#
#   scripts/fuzz-smoke.sh            20 seconds per target
#   FUZZ_SECONDS=300 scripts/fuzz-smoke.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-20}

# A build directory made already (the test command makes it, for clang's warnings over all the
# code) keeps its configuration: naming the compiler again would make CMake start it afresh.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" >/dev/null
else
    cmake -S "$root" -B "$build" -G Ninja -DHLVRY_FUZZ=ON -DHLVRY_TESTS=OFF -DHLVRY_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
fi

targets=""
for source in "$root"/fuzz/*Fuzz.cpp; do
    [ -e "$source" ] || continue
    targets="$targets $(basename "$source" .cpp)"
done
if [ -z "$targets" ]; then
    echo "fuzz-smoke: no fuzz targets" >&2
    exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

mkdir -p "$build/artifacts"
failed=""
for target in $targets; do
    lower=$(echo "$target" | tr '[:upper:]' '[:lower:]')
    seeds=""
    for dir in "$root"/fuzz/corpus/*/; do
        prefix=$(basename "$dir")
        case "$lower" in
        "$prefix"*) if [ ${#prefix} -gt ${#seeds} ]; then seeds="$prefix"; fi ;;
        esac
    done
    work="$build/corpus/$target"
    mkdir -p "$work"
    if [ -n "$seeds" ]; then
        cp "$root/fuzz/corpus/$seeds"/* "$work"/ 2>/dev/null || true
    fi
    echo "fuzz-smoke: $target for ${seconds}s on fuzz/corpus/${seeds:-(none)}"
    if ! "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" \
        >"$build/$target.log" 2>&1; then
        tail -n 40 "$build/$target.log" >&2
        failed="$failed $target"
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz-smoke: findings in:$failed (see $build/artifacts)" >&2
    exit 1
fi
echo "fuzz-smoke: no findings"
