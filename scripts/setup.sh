#!/usr/bin/env bash
# Installs the Debian packages Hlvry needs to build, test and run; each group of the list says
# what its packages are for. Safe to run again.
set -euo pipefail

packages=(
    # the compilers, CMake and the formatter
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev clang-format
    # the libraries: FreeType, fontconfig, libpng, Xlib with SHAPE, XFIXES and RandR, libSM and
    # libICE, sd-bus for the desktop's file chooser
    libfreetype-dev libfontconfig-dev libpng-dev
    libx11-dev libxext-dev libxfixes-dev libxrandr-dev libsm-dev libice-dev libsystemd-dev
    # the tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
    # the X tools the tests drive, with openbox and the compositing manager picom
    xvfb xauth xdotool x11-utils x11-apps xclip openbox picom imagemagick
    # GTK 3 for Python (drag sources), a D-Bus daemon for a bus of the tests' own, and the
    # locale sources the file dialog's sorting test builds a French locale from
    python3-gi gir1.2-gtk-3.0 dbus-daemon locales
    shellcheck
    # the native Wayland back end and its tests: sway with grim, wtype (its virtual keyboard) and
    # wl-clipboard, the client and cursor libraries, wayland-scanner and the protocol
    # descriptions, libxkbcommon with libX11's compose tables
    sway grim wtype wl-clipboard procps libwayland-dev libwayland-bin wayland-protocols
    libxkbcommon-dev libx11-data
    # the compositors the programs are tried under through XWayland
    kwin-wayland weston xwayland
    # what the package is made and checked with
    librsvg2-bin gzip desktop-file-utils appstream lintian man-db groff-base x11-xserver-utils
    # the fonts the clocks draw with
    fonts-liberation fonts-ipafont-gothic
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
