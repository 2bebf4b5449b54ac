#!/usr/bin/env bash
# Installs the Debian packages Hlvry needs to build, test and run: compilers and CMake, the
# libraries (FreeType, fontconfig, libpng, Xlib with SHAPE, XFIXES and RandR, libSM and libICE),
# the fonts the clocks draw with, the X tools the tests drive (Xvfb, openbox, the compositing
# manager picom, xdotool, xclip, and GTK 3 for Python as a drag source), the headless Wayland
# compositors the programs are tried under (KWin, Weston, with XWayland; sway with grim, and the
# Wayland client library and protocol descriptions, for the native Wayland tests), and what the
# package is made and checked with (rsvg-convert for the icons, desktop-file-validate,
# appstreamcli, man, lintian), sd-bus's header for the desktop's file chooser and the D-Bus daemon
# its tests run a bus of their own on, and the locale sources the file dialog's sorting test
# builds a French locale from. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev clang-format
    libfreetype-dev libfontconfig-dev libpng-dev
    libx11-dev libxext-dev libxfixes-dev libxrandr-dev libsm-dev libice-dev libsystemd-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
    xvfb xauth xdotool x11-utils x11-apps xclip openbox picom imagemagick
    python3-gi gir1.2-gtk-3.0 dbus-daemon locales
    shellcheck
    sway grim procps libwayland-dev libwayland-bin wayland-protocols
    kwin-wayland weston xwayland
    librsvg2-bin gzip desktop-file-utils appstream lintian man-db groff-base x11-xserver-utils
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
