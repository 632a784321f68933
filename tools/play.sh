#!/usr/bin/env bash
# Sets up the machine, builds Arcwyn, starts a local leaderboard server (unless one answers)
# and opens the game window. Extra arguments go to the game (e.g. --scene survival).
set -euo pipefail
cd "$(dirname "$0")/.."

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
