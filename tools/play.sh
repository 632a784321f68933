#!/usr/bin/env bash
# Sets up the machine, builds Arcwyn, starts a local leaderboard server (unless one answers)
# and opens the game window. Extra arguments go to the game (e.g. --scene survival).
#   bash tools/play.sh --web    builds the browser version instead and serves it with the
#                               leaderboard server on every network interface (port
#                               ARCWYN_WEB_PORT, default 8080), printing the address to open on a
#                               phone on the same network; Ctrl-C stops it. Extra arguments go to
#                               the server (e.g. --tls-cert FILE --tls-key FILE for HTTPS, which
#                               phones need to install the game and play it offline). A
#                               verifier beside it judges the runs the phones send.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --web ]; then
  shift
  bash tools/setup_web.sh >/dev/null
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target arcwyn-leaderboard arcwyn-verifier
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
  port="${ARCWYN_WEB_PORT:-8080}"
  scheme=http
  for a in "$@"; do [ "$a" = --tls-cert ] && scheme=https; done
  echo "play: on this machine open $scheme://127.0.0.1:$port/play/"
  for ip in $(hostname -I 2>/dev/null); do
    case "$ip" in 127.*|*:*) ;; *) echo "play: on a phone on the same network open $scheme://$ip:$port/play/" ;; esac
  done
  # A verifier beside the server (the same default database) judges the runs the phones send;
  # it goes when the server does.
  vlog="${TMPDIR:-/tmp}/arcwyn-verifier-$port.log"
  ./build/release/verifier/arcwyn-verifier >>"$vlog" 2>&1 </dev/null &
  verifier=$!
  trap 'kill "$verifier" 2>/dev/null || true' EXIT
  echo "play: a verifier judges the runs sent (pid $verifier, log $vlog)"
  status=0
  ./build/release/server/arcwyn-leaderboard --listen "0.0.0.0:$port" --web-root build/web/site "$@" || status=$?
  exit "$status"
fi

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

if [ -x tools/start_leaderboard.sh ]; then
  bash tools/start_leaderboard.sh || echo "play: the leaderboard server did not start; scores cannot be sent" >&2
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; running headless for 60 s instead" >&2
  exec ./build/release/app/arcwyn --headless --seconds 60 "${args[@]}"
fi
exec ./build/release/app/arcwyn "${args[@]}"
