#!/usr/bin/env bash
# Checks the Debian package as a user's machine would meet it: the desktop entries, the AppStream
# metadata and the manual pages validate without a warning, lintian finds no error (its warnings
# are printed; docs/packaging.md says why each is left), and both programs, unpacked into a
# throw-away root, start from there on a virtual X server, show their window and end cleanly on
# SIGTERM.
#
#   scripts/check-package.sh PACKAGE.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(realpath "$1")"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

echo "dependencies"
# What the programs load at run time rather than link, which dpkg-shlibdeps cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
needed=libsystemd0 # sd-bus, for the desktop's file chooser
grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || { echo "Depends lacks $needed: $depends" >&2; exit 1; }

echo "desktop entries"
desktop-file-validate "$root"/usr/share/applications/*.desktop

echo "AppStream metadata"
for file in "$root"/usr/share/metainfo/*.xml; do
    appstreamcli validate --no-net "$file"
done

echo "manual pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    # groff says nothing when the page is clean; man --warnings passes it -ww.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done

echo "lintian"
# Errors fail the check; warnings and the rest are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "the installed programs"
for program in Hlvry HlvryLite; do
    # shellcheck disable=SC2016 # the inner script gets its arguments as $1 and $2
    "$here/scripts/with-xvfb.sh" --wm bash -c '
        set -eu
        config=$(mktemp -d)
        XDG_CONFIG_HOME="$config" "$1" &
        pid=$!
        for _ in $(seq 100); do
            xdotool search --onlyvisible --classname "$2" >/dev/null 2>&1 && break
            sleep 0.1
        done
        xdotool search --onlyvisible --classname "$2" >/dev/null || { echo "$2 showed no window" >&2; exit 1; }
        kill -TERM "$pid"
        status=0
        wait "$pid" || status=$?
        rm -rf "$config"
        [ "$status" -eq 0 ] || { echo "$2 ended with status $status" >&2; exit 1; }
        echo "$2: started, showed its window, ended cleanly"
    ' check "$root/usr/bin/$program" "$program"
done
