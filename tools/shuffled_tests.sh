#!/usr/bin/env bash
# Runs every test program of a build whole, each in one process with its tests in a shuffled
# order, the programs side by side: a test that leans on what another left behind in the
# process (a setting, a static, the input, the clock) fails here although ctest, which gives
# every test a process of its own, passes it. The seed is printed; give it again for the same
# orders.
#   tools/shuffled_tests.sh [PRESET] [SEED]     (default: release, a fresh seed)
# ARCWYN_JOBS caps the programs run at once (default 8). Exit 0 when every program passed.
set -uo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
seed="${2:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
jobs="${ARCWYN_JOBS:-8}"
build="build/$preset"
[ -d "$build/tests" ] || { echo "shuffled_tests: no $build/tests (build the $preset preset first)" >&2; exit 2; }

# The server's cases want the tests' PostgreSQL, as under ctest (its fixture does the same).
if [ -x "$build/tests/server/server_tests" ]; then
  bash tools/ci_postgres.sh --url-file "$build/postgres_url" >/dev/null ||
    { echo "shuffled_tests: the tests' PostgreSQL did not start" >&2; exit 1; }
fi

echo "shuffled_tests: $preset, seed $seed (the same orders again: bash tools/shuffled_tests.sh $preset $seed)"
out="$(mktemp -d)"
export ARCWYN_RESOURCES="$PWD/resources"
# Each program in turn, at most $jobs at once; a program's whole output is kept for its failure.
# Each runs in a folder of its own, as under ctest, so what a test writes beside it stays there.
find "$PWD/$build/tests" -maxdepth 2 -name '*_tests' -type f -perm -u+x | sort |
  xargs -P "$jobs" -I{} sh -c '
    name=$(basename "$1")
    mkdir -p "$3/$name.cwd" && cd "$3/$name.cwd" || exit 1
    if "$1" --gtest_shuffle --gtest_random_seed="$2" >"$3/$name.log" 2>&1; then
      echo "passed $name"
    else
      echo "FAILED $name" | tee "$3/$name.failed"
    fi' _ {} "$seed" "$out"

status=0
for failed in "$out"/*.failed; do
  [ -e "$failed" ] || continue
  status=1
  log="${failed%.failed}.log"
  echo "== $(basename "${failed%.failed}") (seed $seed) =="
  grep -E '^\[  FAILED  \]|Failure|Expected|Which is|actual|Value of|ERROR|Sanitizer' "$log" | head -40
  tail -3 "$log"
done
rm -rf "$out"
[ $status -eq 0 ] && echo "shuffled_tests: every program passed whole (seed $seed)"
exit $status
