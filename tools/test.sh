#!/usr/bin/env bash
# Sets up the machine, builds Arcwyn (release with debug info) and runs every test.
#   bash tools/test.sh            release build and tests
#   bash tools/test.sh asan       the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   bash tools/test.sh clang      the same built with clang 14
# ARCWYN_JOBS caps the parallel compile and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

bash tools/setup.sh
jobs="${ARCWYN_JOBS:-$(nproc)}"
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
