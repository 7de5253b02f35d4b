#!/usr/bin/env bash
# Builds the Hub and the demo content, starts the maker server on loopback and opens the
# Hub against it. On a machine without a display the Hub runs on a virtual one, and the
# script drives it through its command port and leaves screenshots behind.
# Run as root on a fresh Debian 12 machine (apt-get installs the packages).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_BUILD:-$root/build}"
run="$build/demo-run"

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target vorn-audio-hub vorn-maker-server demo_content

pids=()
cleanup() {
    # The Studio the demo opened lives on its own, as it would for a user; end it too.
    studio=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pid"])' "$run/studio-out/launch.json" 2>/dev/null || true)
    [[ -n "$studio" ]] && kill "$studio" 2>/dev/null || true
    # A Hub that replaced itself runs on its own too.
    [[ -n "${port:-}" ]] && say quit >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The maker server: the signed catalog, its pictures and packages.
rm -rf "$run" && mkdir -p "$run"
# The test shop's tester code, a value for this demo only: the account made below gives it.
export VORN_SHOP_TESTER_CODE="${VORN_SHOP_TESTER_CODE:-demo-tester-code}"
"$build/bin/vorn-maker-server" --root "$build/demo-site" --key "$build/dev-key/catalog-signing-key.pem" \
    --hub-program "$build/VORN AUDIO Hub" \
    --port "${VORN_DEMO_PORT:-0}" > "$run/maker-server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$run/maker-server.log" && break; sleep 0.1; done
base=$(sed -n 's/^listening on //p' "$run/maker-server.log")
[[ -n "$base" ]] || { echo "The maker server didn't start; see $run/maker-server.log" >&2; exit 1; }
echo "Maker server: $base/hub/catalog.json (signed), with pictures and packages"

# A display: the real one, or a virtual one with a window manager.
headless=0
if [[ -z "${DISPLAY:-}" ]]; then
    headless=1
    for number in $(seq 90 140); do [[ -e /tmp/.X11-unix/X$number ]] || break; done
    export DISPLAY=":$number"
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp > "$run/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
    openbox > "$run/openbox.log" 2>&1 &
    pids+=($!)
    echo "No display here: the Hub runs on the virtual display $DISPLAY"
fi

# The Hub in test mode: everything it installs stays under $run. VORN_DEMO_DEVELOPER=1 gives
# it the developer catalog instead, where every product (paid ones too) can be installed.
catalog="$base/hub/catalog.json"
[[ "${VORN_DEMO_DEVELOPER:-0}" == 1 ]] && catalog="$build/_hub/catalog.json"
port=$(free_port)
# It runs from a copy of its own, which the Hub's self-update at the end of the demo replaces.
mkdir -p "$run/program"
cp "$build/VORN AUDIO Hub" "$run/program/VORN AUDIO Hub"
"$run/program/VORN AUDIO Hub" --test-folders "$run" --port "$port" --catalog "$catalog" \
    --shop "$base/shop-sim" --ai "$base/ai" > "$run/hub.log" 2>&1 &
hub=$!
pids+=($hub)

# A control request to the maker server (a fault switch, a release).
control() { python3 "$root/tools/lib/control.py" "$base" "$1" "$2" >/dev/null; }

say() { python3 "$root/tools/lib/say.py" "$port" "$@"; }

for _ in $(seq 150); do say state >/dev/null 2>&1 && break; sleep 0.2; done
echo
say state

if [[ $headless -eq 1 ]]; then
    echo
    echo "Taking screenshots through the command port:"
    say "wait status products 30" >/dev/null
    sleep 2   # let the pictures arrive
    say "shot grid"
    say "open Corvale One" >/dev/null; sleep 1; say "shot product-page"
    say "enlarge 1" >/dev/null; sleep 1; say "shot lightbox"
    say "key escape" "key escape" >/dev/null
    say "profile" >/dev/null; say "shot profile"

    # An account in the test shop, made through the profile page's form.
    say "click New here? Create one @ profile" "type name Ann Example" "type email ann@example.com" \
        "type password a long password" "type tester $VORN_SHOP_TESTER_CODE" "click Create account @ profile" >/dev/null
    say "wait signed-in 30" | sed -n 's/^account: /Signed in: /p'
    say "shot signed-in"
    say "back" >/dev/null

    # Installing just for this user needs no password: the profile page's THIS COMPUTER
    # section chooses for whom, and the plugin bought next goes to the user's ~/.vst3.
    say "profile" "click Just me @ profile" >/dev/null; sleep 0.3; say "shot install-for"
    say "back" >/dev/null

    # Buying a paid plugin: the checkout page is paid the way a browser posts its form.
    say 'click Buy $29 @ corvale-bass' >/dev/null
    say "wait status browser 20" >/dev/null; sleep 0.3; say "shot checkout-notice"
    "$root/tools/checkout/pay-checkout.py" "$(say checkout)" pay
    say "wait installed corvale-bass 60" | sed -n 's/^installed: /Installed: /p'
    say "profile" "click Everyone on this computer @ profile" "back" >/dev/null

    # A credit pack for the Studio's assistant, bought from the profile page.
    say "profile" >/dev/null
    say 'click Buy 500 credits · $4.99 @ profile' >/dev/null
    say "wait status browser 20" >/dev/null
    "$root/tools/checkout/pay-checkout.py" "$(say checkout)" pay
    say "wait status added 20" | sed -n 's/^credits: /Credits: /p'
    say "shot thank-you"
    say "back" >/dev/null
    # The thank-you keeps the notice bar for its time; the downloads below show there after it.
    for _ in $(seq 200); do say state | grep -q "^notice: none" && break; sleep 0.1; done

    # Installing: every free plugin after the question, then the Studio, which is opened.
    # The network misbehaves on the way: the packages come at 2 MB/s, and Corvale One's
    # connection drops halfway, so the Hub continues that download where it broke.
    control slow '{"path": "/hub/packages/*", "bytesPerSecond": 2000000}'
    control cut '{"path": "/hub/packages/corvale-one-1.4.2.zip", "bytes": 2000000}'
    say "click Install all free" >/dev/null
    for _ in $(seq 50); do say state | grep -q "^dialog: Install" && break; sleep 0.1; done
    say "shot install-question"
    say "click Install @ dialog" >/dev/null
    say "wait status again 60" | sed -n 's/^status: /The network dropped: /p'
    sleep 0.5; say "shot installing"
    say "wait idle 120" | sed -n 's/^status: /Then: /p'
    say "shot installed"
    control clear '{"path": "/hub/packages/*"}'
    # Corvale One and Vey Delay are real VST3 plugins: the stand-in Studio, a plugin host,
    # loads what the Hub placed (the other demo plugins are stand-ins a host can't load).
    echo "What a plugin host loads from $run/VST3:"
    "$build/bin/elvarin-studio" --scan-only --plugin-folder "$run/VST3" --out "$run/studio-scan" 2>/dev/null \
        | sed -n 's/^loaded: /  loaded: /p'
    echo "  (and $(grep -c '"reason"' "$run/studio-scan/plugins.json") stand-ins it couldn't load; see $run/studio-scan/plugins.json)"

    # Going back: Penthal Hall's page lists its earlier versions; 2.4.0 replaces 2.4.1 after
    # a question and stays there, so UPDATE ALL leaves it, until its own Update.
    say "open Penthal Hall" "scroll 520" >/dev/null; sleep 0.5; say "shot earlier-versions"
    say "click Install 2.4.0 @ page" >/dev/null
    for _ in $(seq 50); do say state | grep -q "^dialog: Go back" && break; sleep 0.1; done
    say "shot go-back-question"
    say "click Go back @ dialog" >/dev/null
    say "wait status Went back 60" | sed -n 's/^status: /Going back: /p'
    say "scroll 0" >/dev/null; sleep 0.3; say "shot kept-page"
    say "back" "type search Penthal" >/dev/null; sleep 0.5; say "shot kept"
    say 'type search ""' >/dev/null
    say state | sed -n 's/^installed: /Installed now: /p'
    say "click Install Studio @ studio" >/dev/null
    say "wait installed studio 120" >/dev/null
    say "click Open Studio @ studio" >/dev/null; sleep 1; say "shot studio-opening"
    say "window 820 600" >/dev/null; sleep 0.5; say "shot narrow"
    say "window 1240 880" >/dev/null

    # The maker releases a newer Hub: the notice bar offers it, and one click replaces the
    # program, starts the new one (on the same command port) and quits the old one.
    control hub-release '{"version": "0.6.10"}'
    say "click Refresh @ header" "wait status products 30" >/dev/null
    # The offer shows once the Studio's "Opening Studio..." notice has had its time.
    for _ in $(seq 100); do say list | grep -q "Update the Hub" && break; sleep 0.2; done
    say "shot hub-update-offer"
    say "click Update the Hub" >/dev/null
    for _ in $(seq 100); do kill -0 "$hub" 2>/dev/null || break; sleep 0.2; done
    for _ in $(seq 150); do say state >/dev/null 2>&1 && break; sleep 0.2; done
    if kill -0 "$hub" 2>/dev/null; then
        echo "The Hub didn't update itself; see $run/hub.log"
    else
        # The package holds this same build, so the new Hub reports (and is offered) 0.6.10 again.
        echo "The Hub replaced its program and opened again: $(say state | grep '^catalog:')"
    fi
    say quit >/dev/null
    echo
    echo "Screenshots are in $run/shots"
else
    echo
    echo "The Hub is open (command port $port). Close its window to end the demo."
    wait "$hub" || true
fi
