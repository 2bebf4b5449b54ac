#!/usr/bin/env bash
# Builds the Debian package of both programs: a release build installed under /usr, with the
# icons, the manual pages and the screenshots the metadata shows (taken under Xvfb), made into
# build-package/hlvry_VERSION_ARCH.deb by CPack. Install it with: sudo apt-get install ./build-package/hlvry_*.deb
#
#   scripts/package.sh [BUILD_DIRECTORY]   (default build-package; an existing release build is reused)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$here/build-package}"
"$here/scripts/setup.sh"
fresh=()
if [ ! -f "$dir/CMakeCache.txt" ]; then
    # A build of its own needs no tests or benchmarks; a reused one keeps what it builds.
    fresh=(-DHLVRY_TESTS=OFF -DHLVRY_BENCH=OFF)
fi
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DHLVRY_SCREENSHOTS=ON "${fresh[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/hlvry_*.deb
