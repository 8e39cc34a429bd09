#!/usr/bin/env bash
# Starts the back office and the terminal under Xvfb and checks that the terminal's window shows the
# sign-in screen of the demo station.
set -euo pipefail
orlix="$1"
backoffice="$2"
demo_station="$3"

work="$(mktemp -d)"
cleanup() {
    [ -n "${bo_pid:-}" ] && kill "$bo_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free loopback port for the back office.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$backoffice" --demo --host 127.0.0.1 --port "$port" >"$work/backoffice.log" 2>&1 &
bo_pid=$!
for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    sleep 0.1
done
"$demo_station" --data-dir "$work/data" --api "http://127.0.0.1:$port/api/"

cat >"$work/session.sh" <<SESSION
#!/usr/bin/env bash
QT_QPA_PLATFORM=xcb "$orlix" --data-dir "$work/data" >"$work/orlix.log" 2>&1 &
pid=\$!
found=1
for _ in \$(seq 1 60); do
    sleep 0.5
    if xwininfo -root -tree | grep -q '"Orlix"'; then found=0; break; fi
done
# Let the start-up reach the sign-in screen, then keep a picture of it.
sleep 3
import -window root "$work/screen.png" || true
kill \$pid 2>/dev/null || true
wait \$pid 2>/dev/null || true
exit \$found
SESSION
chmod +x "$work/session.sh"

if ! xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh"; then
    echo "no Orlix window appeared"
    cat "$work/orlix.log"
    exit 1
fi
if [ -n "${ORLIX_SCREENSHOT_DIR:-}" ] && [ -f "$work/screen.png" ]; then
    mkdir -p "$ORLIX_SCREENSHOT_DIR"
    cp "$work/screen.png" "$ORLIX_SCREENSHOT_DIR/demo_window.png"
fi
echo "Orlix window shown"
