#!/usr/bin/env bash
# Verification figures, in one run on this machine:
#   1. one verifier on a typical 5-minute run: `arcwyn-verifier --check` of a 300 s fight of the
#      bot (seed 7), REPEATS times pinned to one core, as game seconds per wall second (the whole
#      verdict: the sandboxed child's start, the parse and the replay); goal >= 1000x;
#   2. four verifiers sharing one PostgreSQL: RUNS queued one-minute fights (the bot, seeds 1..RUNS)
#      judged by four `arcwyn-verifier --once`, as runs per minute.
# Exits 1 when the goal of 1 is missed.
#   ARCWYN_BUILD    build folder (default build/release)
#   REPEATS         repeats of figure 1 (default 5); RUNS queued runs of figure 2 (default 200)
#   ARCWYN_PG_DIR / ARCWYN_PG_PORT  the throw-away cluster of tools/ci_postgres.sh (default
#                   /tmp/arcwyn-bench-postgres on 55434), stopped at the end
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ARCWYN_BUILD:-build/release}"
game="$build/app/arcwyn"
verifier="$build/verifier/arcwyn-verifier"
server="$build/server/arcwyn-leaderboard"
repeats="${REPEATS:-5}"
runs="${RUNS:-200}"
for b in "$game" "$verifier" "$server"; do [ -x "$b" ] || { echo "verify-bench: $b is not built" >&2; exit 1; }; done
work="$(mktemp -d /tmp/arcwyn-verify-bench-XXXXXX)"
trap 'kill $server_pid 2>/dev/null || true; ARCWYN_PG_DIR="$pg_dir" ARCWYN_PG_PORT="$pg_port" bash tools/ci_postgres.sh stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
server_pid=
pg_dir="${ARCWYN_PG_DIR:-/tmp/arcwyn-bench-postgres}"
pg_port="${ARCWYN_PG_PORT:-55434}"
echo "verify-bench: load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

# 1. One verifier, one 5-minute run.
"$game" --headless --scene survival --autoplay --seed 7 --seconds 300 --record "$work/five.txt" --data-dir "$work/d5" >/dev/null 2>&1
best=0
for i in $(seq 1 "$repeats"); do
  ms="$(taskset -c 2 "$verifier" --check "$work/five.txt" --work-dir "$work/w" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["judge_ms"])' || true)"
  speed="$(python3 -c "print(round(300 / ($ms / 1000.0)))")"
  echo "verify-bench: 300 game seconds judged in $ms ms: ${speed}x"
  [ "$speed" -gt "$best" ] && best="$speed"
done
echo "verify-bench: one verifier, a 5-minute run: best ${best}x game seconds per wall second (goal 1000x)"

# 2. Four verifiers on one PostgreSQL.
url="$(ARCWYN_PG_DIR="$pg_dir" ARCWYN_PG_PORT="$pg_port" bash tools/ci_postgres.sh)"
db="verify_bench_$$"
psql "$url" -qc "CREATE DATABASE $db" >/dev/null
dburl="${url%/*}/$db"
seq 1 "$runs" | xargs -P 8 -I{} "$game" --headless --scene survival --autoplay --seed {} --seconds 60 \
  --record "$work/run-{}.txt" --data-dir "$work/d-{}" >/dev/null 2>&1
"$server" --listen 127.0.0.1:0 --db "$dburl" --posts-per-minute 0 --quiet >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do grep -q serving "$work/server.log" && break; sleep 0.1; done
base="$(sed -n 's/.*serving \(http[^ ]*\) .*/\1/p' "$work/server.log")"
for i in $(seq 1 "$runs"); do
  mid="mid$(printf '%032x' "$i")"
  curl -fsS -o /dev/null -d "match_id=$mid&username=bot&score=1" "${base}add"
  gzip -c "$work/run-$i.txt" | curl -fsS -o /dev/null -H 'Content-Encoding: gzip' --data-binary @- "${base}run?match_id=$mid"
done
start=$(date +%s.%N)
pids=()
for v in 1 2 3 4; do "$verifier" --db "$dburl" --once --quiet --work-dir "$work/v$v" & pids+=($!); done
wait "${pids[@]}"
end=$(date +%s.%N)
judged="$(psql "$dburl" -tAc "SELECT count(*) FROM runs WHERE status <> 'pending'")"
once="$(psql "$dburl" -tAc "SELECT count(*) FROM runs WHERE judgements = 1")"
python3 -c "s=$end-$start; print(f'verify-bench: four verifiers judged $judged of $runs one-minute runs ($once once each) in {s:.1f} s: {$judged/s*60:.0f} runs a minute')"
[ "$best" -ge 1000 ] || { echo "verify-bench: below the goal of 1000x" >&2; exit 1; }
