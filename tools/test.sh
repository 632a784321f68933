#!/usr/bin/env bash
# Sets up the machine, builds Arcwyn (release with debug info) and runs every test.
#   bash tools/test.sh            release build and tests
#   bash tools/test.sh asan       the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   bash tools/test.sh clang      the same built with clang 14
#   bash tools/test.sh web        the browser build, played in headless Chromium as a phone
#                                 against the release build's leaderboard server and verifier
# ARCWYN_JOBS caps the parallel compile and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
jobs="${ARCWYN_JOBS:-$(nproc)}"

if [ "$preset" = web ]; then
  bash tools/setup_web.sh >/dev/null
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target arcwyn-leaderboard arcwyn-verifier
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs"
  ctest --preset web
  exit 0
fi

bash tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

# A throw-away PostgreSQL for the leaderboard server's tests, unless one was given.
if [ -z "${ARCWYN_TEST_POSTGRES_URL:-}" ] && [ -x tools/ci_postgres.sh ]; then
  if url="$(bash tools/ci_postgres.sh)"; then
    export ARCWYN_TEST_POSTGRES_URL="$url"
  else
    echo "test: could not start PostgreSQL; its server tests will be skipped" >&2
  fi
fi

ctest --preset "$preset" -j "$(( jobs < 8 ? jobs : 8 ))"
