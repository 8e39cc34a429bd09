#!/usr/bin/env bash
# `orlix --help` prints the terminal's options and exits on a machine with no display at all (no X, no Wayland, no
# platform named), as an installer or a remote shell would run it.
set -uo pipefail
orlix="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

for ask in --help -h; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$orlix" "$ask" >"$out" 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        echo "orlix $ask ended with status $status"
        cat "$out"
        exit 1
    fi
    for expected in "--data-dir <dir>" "Folder of the station's local stores." "--windowed" \
        "Start in a window, not full screen." "-h, --help"; do
        if ! grep -qF -- "$expected" "$out"; then
            echo "orlix $ask does not list: $expected"
            cat "$out"
            exit 1
        fi
    done
done
echo "orlix --help and -h print the options without a display"
