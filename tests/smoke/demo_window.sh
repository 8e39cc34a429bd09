#!/usr/bin/env bash
# Starts the back office and the terminal under Xvfb and checks that the terminal shows its window,
# reads what a configured station reads at start-up from the demo back office, and is still running
# afterwards.
set -euo pipefail
orlix="$1"
backoffice="$2"
demo_station="$3"

# What the start-up of a configured station reads from the back office (method and path, as its log
# writes them): the server check, the branch and configuration, then the menu the sign-in screen loads.
startup_reads=(
    "GET GetServerAPIURL"
    "GET CurrentBusinessBranch"
    "GET ConfigData"
    "GET Menu"
    "GET ProductMenu"
)

work="$(mktemp -d)"
cleanup() {
    [ -n "${bo_pid:-}" ] && kill "$bo_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The back office picks a free port on the address it listens on and prints its base address first.
"$backoffice" --demo --host 127.0.0.1 --port 0 --log-requests >"$work/backoffice.log" 2>&1 &
bo_pid=$!
api=""
for _ in $(seq 1 100); do
    api="$(head -n 1 "$work/backoffice.log" | grep -o '^http://127\.0\.0\.1:[0-9]*/api/$' || true)"
    [ -n "$api" ] && break
    kill -0 "$bo_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$api" ]; then
    echo "the back office did not start"
    cat "$work/backoffice.log"
    exit 1
fi
"$demo_station" --data-dir "$work/data" --api "$api"

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
# Only what the terminal asks counts, not what the station set-up before it asked.
before=\$(wc -l <"$work/backoffice.log")
asked() { tail -n +\$((before + 1)) "$work/backoffice.log" | cut -d'?' -f1 | grep -qxF "\$1"; }
QT_QPA_PLATFORM=xcb "$orlix" --data-dir "$work/data" >"$work/orlix.log" 2>&1 &
pid=\$!
finish() {
    kill \$pid 2>/dev/null || true
    wait \$pid 2>/dev/null || true
    exit \$1
}
found=0
for _ in \$(seq 1 60); do
    if xwininfo -root -tree | grep -q '"Orlix"'; then found=1; break; fi
    kill -0 \$pid 2>/dev/null || break
    sleep 0.5
done
[ \$found -eq 1 ] || { echo "no Orlix window appeared"; finish 1; }
# The start-up reads reach the back office; the sign-in screen follows them.
for read in $(printf '"%s" ' "${startup_reads[@]}"); do
    seen=0
    for _ in \$(seq 1 60); do
        if asked "\$read"; then seen=1; break; fi
        kill -0 \$pid 2>/dev/null || break
        sleep 0.5
    done
    [ \$seen -eq 1 ] || { echo "the back office was never asked: \$read"; finish 2; }
done
# Still running a moment after the last of them, once their answers have been taken in.
sleep 1
kill -0 \$pid 2>/dev/null || { echo "the terminal ended after start-up"; wait \$pid; echo "exit status \$?"; exit 3; }
import -window root "$work/screen.png" || true
finish 0
SESSION
chmod +x "$work/session.sh"

if ! xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh"; then
    echo "--- terminal log"
    cat "$work/orlix.log"
    echo "--- back office log"
    cat "$work/backoffice.log"
    exit 1
fi
if [ -n "${ORLIX_SCREENSHOT_DIR:-}" ] && [ -f "$work/screen.png" ]; then
    mkdir -p "$ORLIX_SCREENSHOT_DIR"
    cp "$work/screen.png" "$ORLIX_SCREENSHOT_DIR/demo_window.png"
fi
echo "Orlix window shown, start-up reads served, terminal running"
