#!/bin/sh
# Runs a test program with an X display: the caller's own when there is one, otherwise a private
# Xvfb on a free display number that lives exactly as long as the program. Under AddressSanitizer
# the leak check is off here: the window system's libraries that SDL loads and unloads again leave
# allocations whose stacks name no module, so no suppression can tell them from ours.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
if [ -n "$DISPLAY" ] || ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi
numberFile=$(mktemp)
# -noreset: a server resets when its last client goes and refuses connections meanwhile, so a
# program that ends SDL and starts it again would find no X display and fall back to SDL's offscreen
# driver.
Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
tries=0
while [ ! -s "$numberFile" ] && [ $tries -lt 400 ] && kill -0 $server 2>/dev/null; do
    sleep 0.05
    tries=$((tries + 1))
done
if [ -s "$numberFile" ]; then
    DISPLAY=":$(cat "$numberFile")"
    export DISPLAY
fi
rm -f "$numberFile"
"$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $status
