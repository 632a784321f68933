#!/usr/bin/env bash
# Sets up the browser build: Debian's emscripten and Chromium, a deb-src entry for Debian's
# sources, and the libraries the engine builds on, compiled once with emscripten and cached
# outside the source tree. Idempotent: a second run with the same recipe does nothing.
#   ARCWYN_WEB_DEPS  the cache (default ~/.cache/arcwyn/web-deps); the web preset reads it too
#   ARCWYN_JOBS      parallel compile jobs (default: every core)
# Prints the cache folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Upstream versions; Debian's newest revision of each (its security fixes) is built.
PINS=(
  "libsdl2 2.26.5"
  "freetype 2.12.1"
  "libsdl2-image 2.6.3"
  "libsdl2-ttf 2.20.1"
  "libsdl2-mixer 2.6.2"
  "box2d 2.4.1"
  "pugixml 1.13"
)

bash tools/setup.sh emscripten node-acorn binaryen dpkg-dev xz-utils brotli chromium nodejs

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
root="${ARCWYN_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/arcwyn/web-deps}"
jobs="${ARCWYN_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$root"
exec 9>"$root/.lock"
flock 9

# The recipe: this script, the compiler and Debian's revisions. A change rebuilds everything.
debian_version() {  # newest Debian version of source package $1 whose upstream part is $2
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | grep -E "^([0-9]+:)?$2[+~-]" | sort -V | tail -1
}
have_sources() { [ -n "$(debian_version libsdl2 2.26.5)" ]; }
if ! have_sources; then
  echo "setup-web: adding Debian's source entries"
  $SUDO tee /etc/apt/sources.list.d/arcwyn-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -qq
fi
versions=()
for pin in "${PINS[@]}"; do
  read -r pkg upstream <<<"$pin"
  v="$(debian_version "$pkg" "$upstream")"
  if [ -z "$v" ]; then
    echo "setup-web: Debian has no source of $pkg $upstream" >&2
    exit 1
  fi
  versions+=("$pkg=$v")
done
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
recipe="$(sha256sum "$0" | cut -c1-16) $(emcc --version | head -1) ${versions[*]} nlohmann-json3-dev=$json_version"
prefix="$root/prefix"
if [ -f "$root/recipe" ] && [ "$(cat "$root/recipe")" = "$recipe" ]; then
  echo "setup-web: libraries up to date"
  echo "$root"
  exit 0
fi

echo "setup-web: building the libraries with emscripten into $root"
rm -rf "$prefix" "$root/build" "$root/src" "$root/recipe"
mkdir -p "$root/src" "$root/build" "$prefix/include"
(cd "$root/src" && apt-get source --download-only "${versions[@]}" >/dev/null 2>&1) || {
  echo "setup-web: apt-get source failed for ${versions[*]}" >&2
  exit 1
}

unpack() {  # source package $1 -> prints its unpacked folder (Debian's patches applied)
  local dsc
  dsc="$(ls "$root/src/$1"_*.dsc | head -1)"
  dpkg-source --no-check -x "$dsc" "$root/src/$1" >/dev/null
  echo "$root/src/$1"
}

build() {  # source package $1, then CMake options
  local pkg="$1"; shift
  local src
  src="$(unpack "$pkg")"
  echo "setup-web: $pkg"
  emcmake cmake -S "$src" -B "$root/build/$pkg" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" "$@" >"$root/build/$pkg.log" 2>&1 ||
    { tail -30 "$root/build/$pkg.log" >&2; exit 1; }
  { cmake --build "$root/build/$pkg" -j "$jobs" && cmake --install "$root/build/$pkg"; } >>"$root/build/$pkg.log" 2>&1 ||
    { tail -30 "$root/build/$pkg.log" >&2; exit 1; }
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
# Sounds are WAV or Ogg Vorbis (stb_vorbis ships with the source); nothing else is decoded.
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build pugixml -DPUGIXML_BUILD_TESTS=OFF
# nlohmann-json is header-only: Debian's headers serve both builds.
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$root/build" "$root/src"
echo "$recipe" >"$root/recipe"
echo "setup-web: done"
echo "$root"
