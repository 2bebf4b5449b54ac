#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite with CTest: once in a normal build,
# once with AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each fuzz target.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$here/scripts/setup.sh"

"$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHLVRY_WERROR=ON
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

"$here/scripts/build.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DHLVRY_WERROR=ON \
    -DHLVRY_SANITIZE=ON -DHLVRY_BENCH=OFF
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")

if [ -x "$here/scripts/fuzz-smoke.sh" ]; then
    "$here/scripts/fuzz-smoke.sh"
fi
