#!/usr/bin/env bash
# Plays a recording (arcwyn --record, or a black box from the data folder's reports) twice,
# headless at full speed, and compares the two exit lines (all but the wall time).
#   tools/replay_check.sh RECORDING [--program ARCWYN] [--other ARCWYN] [--data-dir DIR] [-- FLAGS...]
#     --program   the game to run (default: build/release/app/arcwyn)
#     --other     run the second time with this build instead (release against clang, say)
#     --data-dir  each run starts from its own copy of DIR (default: an empty data folder)
#     FLAGS       more flags for both runs (--seconds S, --seed N ...)
# Exit 0 when both runs end alike and neither went its own way from the recording's state
# checks, 1 when they differ, 2 on bad usage or a run that did not end normally.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
[ $# -ge 1 ] || usage
recording="$1"; shift
[ -r "$recording" ] || { echo "replay_check: cannot read $recording" >&2; exit 2; }
program="$root/build/release/app/arcwyn"
other=""
data=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="${2:?}"; shift 2 ;;
    --other) other="${2:?}"; shift 2 ;;
    --data-dir) data="${2:?}"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) usage ;;
  esac
done
[ -x "$program" ] || { echo "replay_check: no game at $program (build it first)" >&2; exit 2; }
[ -z "$other" ] || [ -x "$other" ] || { echo "replay_check: no game at $other" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/replay-check-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One run: its exit line without the wall time, on stdout.
play() {
  local game="$1" dir="$2" line
  mkdir -p "$dir"
  if [ -n "$data" ]; then cp -R "$data/." "$dir/"; fi
  if ! line="$("$game" --headless --input "$recording" --data-dir "$dir" "${extra[@]}" 2>"$dir.err" | tail -n 1)"; then
    echo "replay_check: $game did not end normally; its last words:" >&2
    tail -n 5 "$dir.err" >&2
    return 2
  fi
  sed -E 's/,?"wall_seconds":[-0-9.eE+]+//; s/\{,/{/' <<<"$line"
}

first="$(play "$program" "$work/first")" || exit 2
second="$(play "${other:-$program}" "$work/second")" || exit 2
echo "first:  $first"
echo "second: $second"
status=0
for line in "$first" "$second"; do
  if grep -q '"replay_diverged_at"' <<<"$line"; then
    echo "replay_check: a run went its own way from the recording's state checks" >&2
    status=1
  fi
done
if [ "$first" != "$second" ]; then
  echo "replay_check: the exit lines differ" >&2
  status=1
fi
[ $status -eq 0 ] && echo "replay_check: the same exit line twice"
exit $status
