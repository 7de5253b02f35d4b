#!/usr/bin/env bash
# The release check: makes the setup file as users get it and tries it where users run it.
#
#  1. Builds the setup file (Release, with the build's development key so that it accepts
#     the maker server's catalogs) and checks what it asks of a computer: only libraries
#     every desktop has (ELF NEEDED), and a C library no newer than Ubuntu 22.04's.
#  2. Makes clean Debian 12 and Debian 13 systems with nothing but a desktop's runtime
#     libraries (debootstrap, once; kept in the dependency cache).
#  3. In each, in a mount namespace of its own over a throw-away layer, runs the setup file
#     against the maker server over HTTPS, with a certificate authority made for this run
#     and added to that system's store: the catalog must load signed, a free plugin
#     install and the window draw text; a server the system doesn't trust must be refused.
#
#   tools/check-release.sh
#
# Run as root (debootstrap, chroot and mounts need it). The maker server and the demo site
# come from the test build (build, or $VORN_HUB_BUILD), the setup file from build-setup
# (or $VORN_SETUP_BUILD). What each system showed is left in build-setup/release-check.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
source "$here/lib/debian-archive.sh"

build="${VORN_HUB_BUILD:-$root/build}"
setup_build="${VORN_SETUP_BUILD:-$root/build-setup}"
work="$setup_build/release-check"
suites=(bookworm trixie)
# A desktop's runtime libraries: the X client libraries the Hub's window uses, the font
# libraries, a font and the certificate store. Nothing for development.
desktop_packages=libx11-6,libxext6,libxrandr2,libxinerama1,libxcursor1,libxrender1,libfreetype6,libfontconfig1,fonts-dejavu-core,ca-certificates
# What the program may ask for: the libraries every current x86-64 desktop carries under
# these names.
allowed_libraries='^(libc\.so\.6|libm\.so\.6|libdl\.so\.2|libpthread\.so\.0|librt\.so\.1|ld-linux-x86-64\.so\.2|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libX11\.so\.6|libXext\.so\.6|libXrandr\.so\.2|libXinerama\.so\.1|libXcursor\.so\.1|libXrender\.so\.1|libxcb\.so\.1|libfreetype\.so\.6|libfontconfig\.so\.1|libz\.so\.1|libpng16\.so\.16|libssl\.so\.3|libcrypto\.so\.3|libdbus-1\.so\.3|libglib-2\.0\.so\.0|libgobject-2\.0\.so\.0|libgio-2\.0\.so\.0)$'
newest_glibc=2.35
newest_glibcxx=3.4.30

fail() { echo "release check: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "run it as root: it makes clean systems and mounts them"

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
say() { python3 "$here/lib/say.py" "$@"; }
roots="$(dependency_cache)/release-roots"

# check_system SUITE SETUP PORT TRUSTED UNTRUSTED UNTRUSTED_PORT: runs in a mount namespace of
# its own (the script calls itself through unshare), so everything mounted here goes with it.
check_system() {
    local suite=$1 setup=$2 port=$3 trusted=$4 untrusted=$5 untrusted_port=$6
    local setup_name layer catalog shop installed shot picture colours asked
    setup_name=$(basename "$setup")
    # Not local: the exit trap reads it after this function has returned.
    merged=""
    layer="$work/$suite"
    merged="$layer/system"
    rm -rf "$layer" && mkdir -p "$layer/changes" "$layer/scratch" "$merged"
    mount -t overlay overlay -o "lowerdir=$roots/$suite,upperdir=$layer/changes,workdir=$layer/scratch" "$merged"
    mount -t proc proc "$merged/proc"
    mount --rbind /dev "$merged/dev"
    mkdir -p "$merged/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$merged/tmp/.X11-unix"

    # Hub processes still in the system when this ends are stopped with it.
    stop_hubs() {
        for process in /proc/[0-9]*; do
            [[ "$(readlink "$process/root" 2>/dev/null)" == "$merged" ]] && kill "${process#/proc/}" 2>/dev/null
        done
        return 0
    }
    trap stop_hubs EXIT

    in_system() { chroot "$merged" /usr/bin/env -i DISPLAY="$DISPLAY" HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
    wait_for_port() { for _ in $(seq 150); do say "$1" state >/dev/null 2>&1 && return 0; sleep 0.2; done; return 1; }
    state_line() { say "$1" state | sed -n "s/^$2: //p"; }

    in_system dpkg-query -W libcurl4 >/dev/null 2>&1 && fail "$suite: the clean system has libcurl4"
    cp "$work/tls/authority.pem" "$merged/usr/local/share/ca-certificates/vorn-release-check.crt"
    in_system update-ca-certificates >/dev/null 2>&1 || fail "$suite: update-ca-certificates failed"
    mkdir -p "$merged/check/download"
    cp "$setup" "$merged/check/download/"

    # As a user would: the setup file installs the Hub and starts it.
    in_system "/check/download/$setup_name" --test-folders /check/hub --port "$port" --catalog "$trusted/hub/catalog.json" \
        --shop "$trusted/shop-sim" --ai "$trusted/ai" > "$layer/setup.log" 2>&1 \
        || { cat "$layer/setup.log" >&2; fail "$suite: the setup file didn't run"; }
    wait_for_port "$port" || { cat "$layer/setup.log" >&2; fail "$suite: the installed Hub didn't answer"; }
    say "$port" "wait status products 60" >/dev/null || true
    catalog=$(state_line "$port" catalog)
    shop=$(state_line "$port" shop)
    [[ "$catalog" == "$trusted/hub/catalog.json (signed)" ]] || fail "$suite: the catalog didn't load signed: $catalog"
    [[ "$shop" != *"not reached"* ]] || fail "$suite: the shop wasn't reached: $shop"

    say "$port" "click Install @ vey-delay" >/dev/null
    for _ in $(seq 50); do [[ "$(state_line "$port" dialog)" != none ]] && break; sleep 0.1; done
    [[ "$(state_line "$port" dialog)" == none ]] || say "$port" "click Install @ dialog" >/dev/null
    say "$port" "wait installed vey-delay 120" >/dev/null || true
    installed=$(state_line "$port" installed)
    [[ "$installed" == *"vey-delay"* && -d "$merged/check/hub/VST3/Vey Delay.vst3" ]] \
        || fail "$suite: the free plugin didn't install: $installed / $(state_line "$port" status)"

    sleep 1  # the pictures arrive
    say "$port" "shot release-check" >/dev/null
    shot=$(ls "$merged"/check/hub/shots/release-check*.png 2>/dev/null | head -n 1)
    [[ -n "$shot" ]] || fail "$suite: no picture of the window"
    picture=$("$here/lib/png-stats.py" "$shot")
    colours=$(sed -n 's/.*colours=\([0-9]*\).*/\1/p' <<< "$picture")
    ((colours >= 200)) || fail "$suite: the window looks blank ($picture)"
    cp "$shot" "$work/$suite.png"
    say "$port" quit >/dev/null

    # A server whose certificate this system doesn't trust is refused before any request.
    in_system "/check/hub/Programs/VORN AUDIO Hub/VORN AUDIO Hub" --test-folders /check/refused --port "$untrusted_port" \
        --catalog "$untrusted/hub/catalog.json" --shop "$untrusted/shop-sim" --ai "$untrusted/ai" > "$layer/refused.log" 2>&1 &
    wait_for_port "$untrusted_port" || { cat "$layer/refused.log" >&2; fail "$suite: the second Hub didn't answer"; }
    say "$untrusted_port" "wait status Couldn't reach 30" >/dev/null || true
    catalog=$(state_line "$untrusted_port" catalog)
    shop=$(state_line "$untrusted_port" shop)
    [[ "$catalog" == *"Couldn't reach the VORN AUDIO catalog. Check the internet connection" && "$shop" == *"not reached"* ]] \
        || fail "$suite: a server with an untrusted certificate wasn't refused: $catalog / $shop"
    asked=$(python3 "$here/lib/control.py" "$untrusted" served '{"path": "/hub/catalog.json"}' "$work/tls/stranger.pem")
    [[ "$asked" == *'"requests": 0'* ]] || fail "$suite: the untrusted server was asked for the catalog: $asked"
    say "$untrusted_port" quit >/dev/null

    echo "$suite ($(cat "$merged/etc/debian_version")): installed and started from the setup file; catalog signed over https;" \
        "installed: $installed; window $picture; an untrusted server refused"
}


if [[ "${1:-}" == "--inside" ]]; then
    shift
    check_system "$@"
    exit
fi

# --- 1. The setup file and what it asks for -------------------------------------------------

made=$(VORN_SETUP_BUILD="$setup_build" "$here/make-setup.sh" --dev-key) || fail "make-setup.sh failed"
setup=$(grep -E '/VORN-AUDIO-Hub-Setup-[^/]*$' <<< "$made" | tail -n 1)
[[ -x "$setup" ]] || fail "make-setup.sh made no setup file"
setup_name=$(basename "$setup")

if [[ ! -x "$build/bin/vorn-maker-server" || ! -f "$build/demo-site/hub/catalog.json" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON >/dev/null
fi
cmake --build "$build" --target vorn-maker-server demo_content >/dev/null

needed=$(readelf -d "$setup" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
unexpected=$(grep -Ev "$allowed_libraries" <<< "$needed" || true)
[[ -z "$unexpected" ]] || fail "the setup file asks for libraries a desktop may lack: $(echo $unexpected)"

# The highest version of each symbol family the program asks of the system's libraries.
highest() { objdump -T "$setup" | grep -o "($1_[0-9.]*)" | tr -d '()' | sed "s/^$1_//" | sort -V | tail -n 1; }
not_newer() { [[ "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" == "$2" ]]; }
glibc=$(highest GLIBC)
glibcxx=$(highest GLIBCXX)
not_newer "$glibc" "$newest_glibc" || fail "the setup file needs GLIBC_$glibc (at most $newest_glibc)"
not_newer "$glibcxx" "$newest_glibcxx" || fail "the setup file needs GLIBCXX_$glibcxx (at most $newest_glibcxx)"

echo "Setup file: $setup"
echo "  $(stat -c %s "$setup") bytes; needs GLIBC_$glibc and GLIBCXX_$glibcxx at most"
echo "  NEEDED: $(echo $needed)"

# --- 2. Clean systems -----------------------------------------------------------------------

mirror=$(require_debian_mirror)
make_root() {
    local suite=$1 target="$roots/$1"
    [[ "$(cat "$target/.made-with" 2>/dev/null)" == "$desktop_packages" ]] && return 0
    rm -rf "$target" "$target.partial"
    debootstrap --variant=minbase --include="$desktop_packages" "$suite" "$target.partial" "$mirror" \
        > "$roots/$suite-debootstrap.log" 2>&1 || { tail -n 20 "$roots/$suite-debootstrap.log" >&2; return 1; }
    echo "$desktop_packages" > "$target.partial/.made-with"
    mv "$target.partial" "$target"
}
mkdir -p "$roots"
made=()
for suite in "${suites[@]}"; do
    make_root "$suite" &
    made+=($!)
done
for pid in "${made[@]}"; do wait "$pid" || fail "a clean system couldn't be made (see $roots/*-debootstrap.log)"; done

# --- 3. The setup file in each system -------------------------------------------------------

rm -rf "$work" && mkdir -p "$work/tls"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# A certificate authority made for this run, which each clean system is told to trust, and
# another that nobody trusts.
make_authority() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=$2" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
        -keyout "$work/tls/$1.key" -out "$work/tls/$1.pem" 2>/dev/null
}
make_server_certificate() {
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 \
        -keyout "$work/tls/$2.key" -out "$work/tls/$2.csr" 2>/dev/null
    echo "subjectAltName=IP:127.0.0.1,DNS:localhost" > "$work/tls/$2.ext"
    openssl x509 -req -in "$work/tls/$2.csr" -CA "$work/tls/$1.pem" -CAkey "$work/tls/$1.key" -CAcreateserial -days 2 \
        -extfile "$work/tls/$2.ext" -out "$work/tls/$2.pem" 2>/dev/null
}
make_authority authority "VORN release check authority"
make_authority stranger "An authority nobody trusts"
make_server_certificate authority server
make_server_certificate stranger stranger-server

start_maker_server() {
    local name=$1 certificate=$2
    VORN_SHOP_TESTER_CODE=release-check "$build/bin/vorn-maker-server" --root "$build/demo-site" \
        --key "$setup_build/dev-key/catalog-signing-key.pem" \
        --tls-cert "$work/tls/$certificate.pem" --tls-key "$work/tls/$certificate.key" > "$work/$name.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do grep -q "listening on" "$work/$name.log" && break; sleep 0.1; done
    sed -n 's/^listening on //p' "$work/$name.log"
}
trusted=$(start_maker_server maker-server server)
untrusted=$(start_maker_server untrusted-server stranger-server)
[[ "$trusted" == https://* && "$untrusted" == https://* ]] || fail "the maker servers didn't start (see $work/*.log)"

for number in $(seq 150 199); do [[ -e /tmp/.X11-unix/X$number ]] || break; done
export DISPLAY=":$number"
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done

for suite in "${suites[@]}"; do
    unshare --mount --propagation private -- "$0" --inside "$suite" "$setup" "$(free_port)" "$trusted" "$untrusted" "$(free_port)"
done
echo "The setup file runs on clean Debian 12 and 13 systems; pictures in $work"
