#!/usr/bin/env bash
# What the terminal's command line answers by itself (its help, its version, a line it refuses) it answers on a machine
# with no display at all (no X, no Wayland, no platform named), as an installer or a remote shell would run it: each
# case ends with its status and its text, never with the window system's abort.
#
#   help_without_display.sh ORLIX VERSION
set -uo pipefail
orlix="$1"
version="$2"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
failed=0

run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$orlix" "$@" >"$out" 2>&1
}

# The terminal's own options, as every help lists them.
own_options="--data-dir <dir>;Folder of the station's local stores.;--windowed;Start in a window, not full screen."
own_options+=";-h, --help;--help-all;-v, --version"

# status | arguments (split on spaces) | texts the output holds, split on ';'
cases=(
    "0|--help|$own_options"
    "0|-h|Usage: $orlix;-h, --help;--data-dir <dir>"
    "0|-?|Usage: $orlix;-h, --help;--data-dir <dir>"
    "0|--help-all|Usage: $orlix;$own_options;--platform <platformName[:options]>;--reverse"
    "0|--version|Orlix $version"
    "0|-v|Orlix $version"
    "0|--windowed --version|Orlix $version"
    "1|--bogus|Unknown option 'bogus'"
    "1|--windowed --bogus --data-dir /tmp|Unknown option 'bogus'"
    "1|--data-dir|Missing value after '--data-dir'"
    "1|--windowed --data-dir|Missing value after '--data-dir'"
    # Qt's own options pass the terminal's reading and are left to Qt.
    "0|-platform offscreen --version|Orlix $version"
    "0|--reverse -style fusion -nograb --help|Usage: $orlix"
)

for c in "${cases[@]}"; do
    IFS='|' read -r status args texts <<<"$c"
    read -r -a argv <<<"$args"
    run "${argv[@]}"
    got=$?
    problem=""
    [ "$got" -eq "$status" ] || problem="ended with status $got, not $status"
    if [ -z "$problem" ] && grep -qi -e "could not connect to display" -e "could not load the Qt platform plugin" "$out"; then
        problem="asked for a display"
    fi
    IFS=';' read -r -a wanted <<<"$texts"
    for t in "${wanted[@]}"; do
        [ -n "$problem" ] && break
        grep -qF -- "$t" "$out" || problem="does not print: $t"
    done
    if [ -n "$problem" ]; then
        echo "orlix $args $problem"
        sed 's/^/    /' "$out"
        failed=1
    fi
done

# Every option of Qt's that --help-all lists passes the terminal's reading, its value too.
if run --help-all; then
    mapfile -t qt_options < <(sed -n 's/^ *\(--*[a-z][a-z-]*\)\( <[^>]*>\)\{0,1\}  .*/\1\2/p' "$out" |
        grep -v -e '^-h' -e '^-v' -e '^--help-all' -e '^--data-dir' -e '^--windowed')
    if [ ${#qt_options[@]} -lt 10 ]; then
        echo "orlix --help-all lists only ${#qt_options[@]} of Qt's options"
        sed 's/^/    /' "$out"
        failed=1
    fi
    for o in "${qt_options[@]}"; do
        name="${o%% *}"
        argv=("$name")
        [ "$name" != "$o" ] && argv+=(x)
        if ! run "${argv[@]}" --version || ! grep -qF "Orlix $version" "$out"; then
            echo "orlix ${argv[*]} --version is refused: Qt's own option $name does not pass"
            sed 's/^/    /' "$out"
            failed=1
        fi
    done
fi

[ $failed -eq 0 ] && echo "the help, the version and refused lines are answered without a display (${#cases[@]} cases)"
exit $failed
