#!/usr/bin/env bash
# Makes sure a leaderboard server answers at the game's configured address: if nothing answers
# there and it is a loopback http:// address, starts arcwyn-leaderboard in the background (its
# SQLite file in the game's data folder), waits until it is healthy and prints where it is; and
# beside a server of this machine's one arcwyn-verifier, which judges the runs sent to it (a
# second one on the same SQLite file stops at once).
#   ARCWYN_LEADERBOARD_URL  the game's base URL (default: "leaderboard_url" in resources/settings.json)
#   ARCWYN_LEADERBOARD_BIN  the server executable (default build/release/server/arcwyn-leaderboard)
#   ARCWYN_VERIFIER_BIN     the verifier executable (default build/release/verifier/arcwyn-verifier)
#   ARCWYN_DATA_DIR         the data folder shared with the game (default: the game's own)
set -euo pipefail
cd "$(dirname "$0")/.."

url="${ARCWYN_LEADERBOARD_URL:-}"
if [ -z "$url" ]; then
  url="$(sed -n 's/.*"leaderboard_url"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' resources/settings.json | head -1)"
fi
if [ -z "$url" ]; then
  echo "leaderboard: no leaderboard_url in resources/settings.json" >&2
  exit 1
fi

# scheme://host:port/base/path/
if [[ ! "$url" =~ ^(https?)://([^/:]+|\[[^]]+\])(:([0-9]+))?(/.*)$ ]]; then
  echo "leaderboard: cannot read the address $url" >&2
  exit 1
fi
scheme="${BASH_REMATCH[1]}"
host="${BASH_REMATCH[2]}"
port="${BASH_REMATCH[4]:-$([ "$scheme" = https ] && echo 443 || echo 80)}"
base="${BASH_REMATCH[5]}"
health="$scheme://$host:$port${base}health"

answers() { curl -fsS --max-time 2 -o /dev/null "$health" 2>/dev/null; }

# One verifier beside the local server (same default database); it waits while none runs yet.
start_verifier() {
  local verifier="${ARCWYN_VERIFIER_BIN:-build/release/verifier/arcwyn-verifier}"
  [ -x "$verifier" ] || { echo "leaderboard: $verifier is not built; runs stay pending" >&2; return 0; }
  local vlog="${TMPDIR:-/tmp}/arcwyn-verifier-$port.log"
  nohup setsid "$verifier" >>"$vlog" 2>&1 </dev/null &
  echo "leaderboard: a verifier judges the runs (pid $!, log $vlog)"
}

if answers; then
  echo "leaderboard: already answering at $url"
  case "$host" in 127.0.0.1|localhost|"[::1]") start_verifier ;; esac
  exit 0
fi

case "$host" in
  127.0.0.1|localhost|"[::1]") ;;
  *) echo "leaderboard: $url does not answer and is not on this machine; not starting one" >&2; exit 1 ;;
esac
if [ "$scheme" != http ]; then
  echo "leaderboard: $url does not answer; start an HTTPS server yourself with --tls-cert and --tls-key" >&2
  exit 1
fi

bin="${ARCWYN_LEADERBOARD_BIN:-build/release/server/arcwyn-leaderboard}"
if [ ! -x "$bin" ]; then
  echo "leaderboard: $bin is not built (cmake --build --preset release --target arcwyn-leaderboard)" >&2
  exit 1
fi
listen_host="${host#[}"; listen_host="${listen_host%]}"
[ "$listen_host" = localhost ] && listen_host=127.0.0.1
log="${TMPDIR:-/tmp}/arcwyn-leaderboard-$port.log"

nohup setsid "$bin" --listen "$listen_host:$port" --base-path "$base" >>"$log" 2>&1 </dev/null &
pid=$!
for _ in $(seq 1 100); do
  if answers; then
    echo "leaderboard: serving $url (pid $pid, log $log, stop with: kill $pid)"
    start_verifier
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "leaderboard: the server stopped at once; the end of $log:" >&2
    tail -5 "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "leaderboard: the server did not become healthy within 10 s (pid $pid, log $log)" >&2
exit 1
