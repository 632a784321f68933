#!/usr/bin/env bash
# The leaderboard server under attack, in figures, on loopback: the attack cases of
# tests/server (many_addresses_test.cpp, proxy_addresses_test.cpp and the frozen database of
# database_faults_test.cpp) run against one server build, each printing what it measured (the
# normal client's visits served and the slowest, the server's peak resident size, how soon
# health turned 503) and passing or failing as the tests do.
#   ARCWYN_LEADERBOARD_BIN  server executable (default build/release/server/arcwyn-leaderboard);
#                           give an older build to measure it the same way (its flags permitting)
#   ARCWYN_TEST_POSTGRES_URL  PostgreSQL for the frozen-database case; default a throw-away
#                           cluster of tools/ci_postgres.sh (ARCWYN_PG_DIR, ARCWYN_PG_PORT)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=build/release/tests/server/server_tests
[ -x "$tests" ] || { echo "attack: $tests is not built" >&2; exit 1; }
if [ -z "${ARCWYN_TEST_POSTGRES_URL:-}" ]; then
  ARCWYN_TEST_POSTGRES_URL="$(bash tools/ci_postgres.sh)" || ARCWYN_TEST_POSTGRES_URL=""
  export ARCWYN_TEST_POSTGRES_URL
fi
export ARCWYN_LEADERBOARD_BIN="${ARCWYN_LEADERBOARD_BIN:-$PWD/build/release/server/arcwyn-leaderboard}"
echo "attack: server $ARCWYN_LEADERBOARD_BIN"
"$tests" --gtest_filter='ManyAddressesTest.*:ProxyAddresses*:DatabaseFaults.AFrozen*' 2>&1 |
  grep -E '^(slow heads|stalled TLS|health turned)|^\[ +(OK|FAILED|SKIPPED) +\]|Failure|Which is' || true
