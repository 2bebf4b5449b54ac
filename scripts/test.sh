#!/usr/bin/env bash
# Sets up the machine, checks the formatting and the shell scripts, builds, and runs the whole test
# suite with CTest. The suite runs in a GCC build with AddressSanitizer and
# UndefinedBehaviorSanitizer; the programs and benchmarks are also built as users get them, with
# clang, both with warnings as errors; the Debian package is made of that build and checked; and
# each fuzz target runs for a short while.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
stage() { echo "== $1 (${SECONDS}s)"; }
"$here/scripts/setup.sh"

stage "formatting"
(cd "$here" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror)

stage "shell scripts"
# Every script under these folders, found by its #! line since not all end in .sh.
(cd "$here" && git ls-files scripts bench .ci tests packaging | while read -r file; do
    if head -n 1 "$file" | grep -q '^#!.*sh'; then printf '%s\n' "$file"; fi
done | xargs shellcheck -x)

stage "sanitized build"
# -O1 with line tables: sanitizer reports keep their stack traces, and the build takes half
# the time of -O2 -g.
"$here/scripts/build.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHLVRY_WERROR=ON \
    -DHLVRY_SANITIZE=ON -DHLVRY_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
stage "test suite"
# The end-to-end tests drive real X servers, window managers and compositors, whose timing on a
# loaded machine a test cannot always pin down: a test that fails runs once more, and fails the
# suite only if it fails again (the output of the failed run is printed all the same).
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --repeat until-pass:2)

stage "programs and benchmarks"
# As users get them, and with clang, for its warnings over everything but the tests (the tests
# are the sanitized build's, whose warnings are errors too): one build serves both.
CC=clang CXX=clang++ "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release \
    -DHLVRY_WERROR=ON -DHLVRY_TESTS=OFF

stage "package"
# The Debian package from the release build just made, checked as a user's machine meets it.
"$here/scripts/package.sh" "$here/build" >/dev/null
"$here/scripts/check-package.sh" "$here"/build/hlvry_*.deb

stage "fuzz targets"
# Built with warnings as errors, each runs for a short while.
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DHLVRY_FUZZ=ON \
    -DHLVRY_TESTS=OFF -DHLVRY_BENCH=OFF -DHLVRY_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" >/dev/null
FUZZ_SECONDS="${FUZZ_SECONDS:-5}" "$here/scripts/fuzz-smoke.sh"
stage "done"
