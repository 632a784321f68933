#!/usr/bin/env bash
# Two figures of the game's own program, headless, pinned to one core:
#   1. the warm start of the menu: `arcwyn --headless --seconds 0.1` (the program starts, loads the
#      menu, steps 6 frames and exits) in milliseconds of wall time, after one run that warms the
#      file cache;
#   2. survival with the bot: `arcwyn --headless --scene survival --autoplay --seed 1 --seconds 300`
#      as game seconds per wall second (the exit line's own figures).
# With BEFORE=path/to/another/arcwyn both programs run, interleaved run by run, so that both meet
# the same load; each prints its median and the ratio of the medians. The exit lines' states of
# both are compared too: the same seed must play the same run.
#   ARCWYN_BUILD  build folder (default build/release)
#   BEFORE        another arcwyn to compare with (optional)
#   REPEATS       runs of each figure (default 7); CORE the core to pin to (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ARCWYN_BUILD:-build/release}"
after="$build/app/arcwyn"
before="${BEFORE:-}"
repeats="${REPEATS:-7}"
core="${CORE:-3}"
[ -x "$after" ] || { echo "headless-speed: $after is not built" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before" ] || { echo "headless-speed: $before is no program" >&2; exit 1; }
work="$(mktemp -d /tmp/arcwyn-headless-speed-XXXXXX)"
trap 'rm -rf "$work"' EXIT
programs=("$after")
[ -n "$before" ] && programs=("$before" "$after")
echo "headless-speed: load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, pinned to core $core"

# Milliseconds of one menu start; game seconds per wall second of one fight (and its state).
menu_ms() {
  local start end
  start=$(date +%s%N)
  taskset -c "$core" "$1" --headless --seconds 0.1 --data-dir "$work/data-menu" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
fight() {
  taskset -c "$core" "$1" --headless --scene survival --autoplay --seed 1 --seconds 300 --data-dir "$work/data-fight" 2>/dev/null |
    tail -1 | python3 -c 'import json,sys; d=json.loads(sys.stdin.read()); print(round(d["game_seconds"]/d["wall_seconds"]), d["state"])'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

for p in "${programs[@]}"; do menu_ms "$p" >/dev/null; done  # the file cache, warm
for i in $(seq 1 "$repeats"); do
  for n in "${!programs[@]}"; do
    menu_ms "${programs[$n]}" >>"$work/menu-$n"
    fight "${programs[$n]}" >>"$work/fight-$n"
  done
done

for n in "${!programs[@]}"; do
  name="${programs[$n]}"
  m=$(median <"$work/menu-$n")
  f=$(cut -d' ' -f1 "$work/fight-$n" | median)
  states=$(cut -d' ' -f2 "$work/fight-$n" | sort -u | tr '\n' ' ')
  echo "headless-speed: $name: menu start ${m} ms (median of $repeats), survival ${f}x game seconds per wall second (median), state $states"
  echo "$m $f $states" >"$work/sum-$n"
done
if [ -n "$before" ]; then
  read -r m0 f0 s0 <"$work/sum-0"
  read -r m1 f1 s1 <"$work/sum-1"
  echo "headless-speed: menu start $(python3 -c "print(round($m0 / $m1, 2))")x faster, survival $(python3 -c "print(round($f1 / $f0, 2))")x faster"
  if [ "$s0" != "$s1" ]; then echo "headless-speed: the two programs play seed 1 differently ($s0 / $s1)"; exit 1; fi
fi
