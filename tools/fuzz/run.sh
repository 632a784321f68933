#!/usr/bin/env bash
# Fuzzes the player-file reader and the gesture-file reader with libFuzzer (clang 14) under
# AddressSanitizer and UndefinedBehaviorSanitizer, seeded from valid files and from crafted ones
# (tools/fuzz/write_seeds.cpp), after running each large crafted input once.
#   bash tools/fuzz/run.sh [RUNS]     RUNS inputs per reader (default 1000000)
# Everything goes to build/fuzz/: the grown corpora (corpus/), the logs (*.log) and the input
# of any crash (crash-*, leak-*, timeout-*, oom-*). Exits non-zero when a reader failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-1000000}"
jobs="${ARCWYN_JOBS:-4}"
out=build/fuzz

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DARCWYN_SANITIZE=ON -DARCWYN_FUZZ=ON -DARCWYN_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target player_file_fuzz gesture_file_fuzz fuzz_seeds

rm -rf "$out/seeds" "$out/large"
"$out/tools/fuzz/fuzz_seeds" resources "$out/seeds/player_file" "$out/seeds/gesture_file" "$out/large"

status=0
for reader in player_file gesture_file; do
  fuzzer="$out/tools/fuzz/${reader}_fuzz"
  corpus="$out/corpus/$reader"
  mkdir -p "$corpus"
  log="$out/$reader.log"
  if [ "$reader" = gesture_file ]; then
    echo "== $reader: the large crafted inputs once each"
    "$fuzzer" -rss_limit_mb=2048 -timeout=60 "$out"/large/* >"$out/$reader-large.log" 2>&1 || status=1
    grep -E "Executed|ERROR" "$out/$reader-large.log" || true
  fi
  echo "== $reader: $runs inputs"
  start=$(date +%s)
  if ! "$fuzzer" -runs="$runs" -max_len=262144 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$out/$reader-" "$corpus" "$out/seeds/$reader" >"$log" 2>&1; then
    status=1
    grep -E "ERROR|SUMMARY|Test unit written" "$log" || true
  fi
  echo "   $(( $(date +%s) - start )) s; $(grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$log" | tr '\n' ' ')"
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb|new_units_added)" "$log" | sed 's/^/   /'
done
exit "$status"
