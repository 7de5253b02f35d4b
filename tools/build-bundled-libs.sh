#!/usr/bin/env bash
# Builds the libraries the Hub carries inside its program rather than asking a user's
# computer for them: libcurl (HTTP and HTTPS only, on the system's OpenSSL) and simdjson.
# Many desktops lack libcurl.so.4 and none ships the simdjson soname the build machine has,
# so both are compiled from Debian 12's source packages (with Debian's patches) into static
# libraries. The result lives outside the clone, built once per machine, like the JUCE
# sources; CMake finds it through cmake/BundledLibs.cmake.
#
# Remove the folder it prints to build again from a newer Debian revision of the sources.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/debian-archive.sh"

curl_upstream="7.88.1"
simdjson_upstream="3.0.1"
target="$(dependency_cache)/bundled-curl-$curl_upstream-simdjson-$simdjson_upstream"
stamp="$target/.built"

if [[ -f "$stamp" && -f "$target/lib/libcurl.a" && -f "$target/lib/libsimdjson.a" ]]; then
    exit 0
fi

mirror=$(require_debian_mirror)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Building the bundled libraries (curl $curl_upstream, simdjson $simdjson_upstream) from Debian 12's sources..."
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
sources=("deb-src [signed-by=$keyring] $mirror bookworm main")
security=$(debian_security_mirror)
[[ -n "$security" ]] && sources+=("deb-src [signed-by=$keyring] $security bookworm-security main")
private_apt "$work/apt" "${sources[@]}"

# apt checks each source file against the archive's signed indexes, then unpacks it with
# Debian's patches applied.
source_version() {
    apt-cache "${apt_options[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}
curl_version=$(source_version curl)
simdjson_version=$(source_version simdjson)
for pair in "curl $curl_version $curl_upstream" "simdjson $simdjson_version $simdjson_upstream"; do
    read -r name version wanted <<< "$pair"
    if [[ "$version" != "$wanted"-* ]]; then
        echo "build-bundled-libs: expected $name $wanted, the mirror offers '$version'" >&2
        exit 1
    fi
done
(cd "$work" && apt-get "${apt_options[@]}" -qq source "curl=$curl_version" "simdjson=$simdjson_version" >/dev/null 2>&1)

rm -rf "$target"
mkdir -p "$target/lib" "$target/include"

# curl: only the two protocols the Hub speaks, TLS through OpenSSL, no compression or name
# libraries (the Hub asks for neither). Proxies from the user's environment keep working.
# No certificate store is built in: the Hub finds the distribution's own at run time.
cmake -S "$work/curl-$curl_upstream" -B "$work/curl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$target" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DHTTP_ONLY=ON -DCURL_USE_OPENSSL=ON -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
    -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_GSSAPI=OFF -DCURL_DISABLE_LDAP=ON \
    -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON -DCURL_DISABLE_HSTS=ON -DCURL_DISABLE_NETRC=ON \
    -DENABLE_UNIX_SOCKETS=OFF >"$work/curl-configure.log" 2>&1 \
    || { cat "$work/curl-configure.log" >&2; exit 1; }
cmake --build "$work/curl-build" >/dev/null
cmake --install "$work/curl-build" >/dev/null
rm -rf "$target/lib/cmake" "$target/lib/pkgconfig" "$target/bin"

# simdjson: its single-file form, one header and one source.
cp "$work/simdjson-$simdjson_upstream/singleheader/simdjson.h" "$target/include/"
c++ -std=c++17 -O2 -DNDEBUG -fPIC -I"$target/include" -c "$work/simdjson-$simdjson_upstream/singleheader/simdjson.cpp" \
    -o "$work/simdjson.o"
ar rcs "$target/lib/libsimdjson.a" "$work/simdjson.o"

printf 'curl %s\nsimdjson %s\n' "$curl_version" "$simdjson_version" > "$stamp"
echo "The bundled libraries are in $target"
