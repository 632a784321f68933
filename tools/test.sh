#!/usr/bin/env bash
# Sets up the machine, builds Arcwyn (release with debug info) and runs every test.
#   bash tools/test.sh            release build and tests (every test on its own, then every
#                                 test program whole with its tests shuffled)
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

# The leaderboard server's cases start the tests' PostgreSQL themselves (a CTest fixture,
# tests/server/CMakeLists.txt): ARCWYN_PG_DIR / ARCWYN_PG_PORT choose the cluster,
# ARCWYN_TEST_POSTGRES_URL names one of your own.
ctest --preset "$preset" -j "$(( jobs < 8 ? jobs : 8 ))"
# Each test program also whole in one process, its tests shuffled with a fresh seed (printed):
# a test that leans on what another left behind fails here.
ARCWYN_JOBS="$(( jobs < 8 ? jobs : 8 ))" bash tools/shuffled_tests.sh "$preset"
