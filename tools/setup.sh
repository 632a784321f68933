#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Arcwyn needs.
# Idempotent: packages already present are skipped, and apt-get update runs at most once.
# Extra package names given as arguments are installed too (tools/setup_web.sh uses this).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config git
  # engine and game
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev libpugixml-dev
  nlohmann-json3-dev libcurl4-openssl-dev fonts-dejavu-core
  # sound generator (Ogg Vorbis encoder) and listening to what it makes
  libvorbis-dev sox
  # leaderboard server
  libboost-dev libsqlite3-dev libpq-dev libssl-dev openssl zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth postgresql libcpp-httplib-dev
  chromium wrk nginx curl procps strace
  # the player file checked against a real BinaryFormatter (tests/journey/peer)
  mono-runtime mono-mcs
  # the browser build's packs (app/web/make_packs.py): the UI font cut for the first screens,
  # PNGs recompressed without loss
  fonttools optipng
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
