#!/usr/bin/env bash
# Runs a command on the X display of the environment with a window manager (openbox) managing its
# windows, as on a desktop; the window manager ends with the command.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
# Ready once it has claimed the screen; ten seconds at most.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "the window manager did not start" >&2
    exit 1
fi
"$@"
