#!/usr/bin/env bash
# Runs a command where windows behave as on a desktop: on the display there is, or, without
# one, on a virtual 1920x1080 display (Xvfb) with a window manager (openbox), so dialogs,
# focus and bringing a window to the front work as a user sees them.
#
#   tools/with-desktop.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [[ "${1:-}" == "--on-virtual-display" ]]; then
    shift
    openbox > /dev/null 2>&1 &
    window_manager=$!
    trap 'kill "$window_manager" 2>/dev/null || true' EXIT
    # The window manager announces itself on the root window once it runs.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    "$@"
    exit
fi

if [[ -n "${DISPLAY:-}" ]]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" --on-virtual-display "$@"
