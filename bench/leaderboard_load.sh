#!/usr/bin/env bash
# Load figures for the leaderboard server, in one run on this machine, on loopback:
#   1. a single writer's disk-sync rate in the database's folder (dd, one O_DSYNC write at a time);
#   2. durable adds per second with LOAD_CONNECTIONS clients, on SQLite and on PostgreSQL, with
#      group commit (the default) and without it (--max-batch 1), side by side, and the server's
#      disk syncs counted (SQLite: strace -c of fsync/fdatasync; PostgreSQL: pg_stat_wal.wal_sync);
#   3. `get` against nginx serving the very same body as a static file.
# Goals, checked at the end: with grouping at least 20 acknowledged adds per disk sync and at
# least 5 times the adds per second of the same server without it, on both stores; `get` at
# least 0.9 times nginx. Exits 1 when a goal is missed.
#   ARCWYN_LEADERBOARD_BIN  server executable (default build/release/server/arcwyn-leaderboard)
#   LOAD_SECONDS            length of each wrk run (default 5)
#   LOAD_CONNECTIONS        open connections (default 64), LOAD_THREADS wrk threads (default 4)
#   LOAD_DB_FOLDER          where the SQLite files and the sync probe go (default a temp folder)
#   LOAD_POSTGRES_URL       PostgreSQL to use; default a throw-away cluster of tools/ci_postgres.sh
#                           in ARCWYN_PG_DIR (default /tmp/arcwyn-bench-postgres) on ARCWYN_PG_PORT
#                           (default 55433), stopped at the end
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${ARCWYN_LEADERBOARD_BIN:-build/release/server/arcwyn-leaderboard}"
seconds="${LOAD_SECONDS:-5}"
connections="${LOAD_CONNECTIONS:-64}"
threads="${LOAD_THREADS:-4}"
for tool in wrk nginx curl strace psql dd; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "load: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "load: $bin is not built" >&2; exit 1; }

work="$(mktemp -d /tmp/arcwyn-load-XXXXXX)"
chmod 755 "$work"  # nginx workers run as an unprivileged user when started as root
db_folder="${LOAD_DB_FOLDER:-$work}"
server_pid=""
traced=no
own_postgres=""
stop_server() {
  if [ -n "$server_pid" ]; then
    # Under strace the signal goes to the server itself; strace then writes its count and ends.
    local target="$server_pid"
    [ "$traced" = yes ] && target="$(pgrep -P "$server_pid" | head -1)"
    kill "${target:-$server_pid}" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
cleanup() {
  stop_server
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  [ -n "$own_postgres" ] && bash tools/ci_postgres.sh stop >/dev/null 2>&1 || true
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

# A loopback port nothing answers on (for nginx; the server picks its own).
free_port() {
  local p
  for _ in $(seq 1 50); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  return 1
}
base="/wp-json/leaderboard/v1/"
new_mid() { echo "mid$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"; }

# Starts the server (optionally under strace counting its syncs) and sets $origin.
start_server() {  # db trace(yes|no) extra-flags...
  local db="$1" trace="$2"
  shift 2
  traced="$trace"
  local cmd=("$bin" --listen 127.0.0.1:0 --db "$db" --season "$((900000 + RANDOM))" --posts-per-minute 0 --quiet
    --max-connections-per-address 4096 "$@")
  if [ "$trace" = yes ]; then
    cmd=(strace -f -c -o "$work/strace.txt" --seccomp-bpf -e trace=fsync,fdatasync "${cmd[@]}")
  fi
  "${cmd[@]}" >"$work/server.log" 2>&1 &
  server_pid=$!
  origin=""
  for _ in $(seq 1 100); do
    origin="$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/server.log" | head -1)"
    [ -n "$origin" ] && curl -fs -o /dev/null "$origin/healthz" && return 0
    sleep 0.1
  done
  cat "$work/server.log" >&2
  exit 1
}

# Each add carries a match id of its own (run token + thread number + counter), so every
# request is stored, in every run.
cat >"$work/add.lua" <<'LUA'
local counter = 0
local thread_id = 0
local next_thread = 0
local run = 0
function setup(thread)
  next_thread = next_thread + 1
  thread:set("thread_id", next_thread)
end
function init(args)
  thread_id = tonumber(wrk.thread:get("thread_id")) or 0
  run = tonumber(args[1]) or 0
end
function request()
  counter = counter + 1
  local mid = string.format("mid%08x%08x%08x%08x", run, thread_id, 0, counter)
  local body = "match_id=" .. mid .. "&username=Load+" .. thread_id .. "&score=" .. (counter % 5000)
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA

wrk_run() {  # url [script] -> prints req/s, p99 and errors; sets $rps
  local url="$1" script="${2:-}"
  local out
  if [ -n "$script" ]; then
    out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$script" "$url" -- "$((RANDOM * 32768 + RANDOM))")"
  else out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$url")"; fi
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$out")"
}

# Entries stored in the server's season: one more probe add tells "place N of TOTAL".
stored_entries() {
  curl -fs "${origin}${base}add" -d "match_id=$(new_mid)&username=probe&score=0" | sed -n 's/.*of \([0-9]*\).*/\1/p'
}

goals_missed=0
check() {  # description value op limit
  local verdict=met
  if ! awk -v v="$2" -v l="$4" "BEGIN { exit !(v $3 l) }"; then verdict=MISSED; goals_missed=1; fi
  printf '  goal %-58s %10s %s %-6s %s\n' "$1" "$2" "$3" "$4" "$verdict"
}

echo "on 127.0.0.1, $(nproc) processors; wrk -t$threads -c$connections -d${seconds}s; databases in $db_folder"

# 1. The disk's own pace for one writer.
dd_out="$(dd if=/dev/zero of="$db_folder/sync-probe" bs=4k count=2000 oflag=dsync 2>&1 | tail -1)"
dd_seconds="$(awk '{for (i = 1; i <= NF; i++) if ($i ~ /^s,?$/) print $(i-1)}' <<<"$dd_out" | tr -d ',' | head -1)"
rm -f "$db_folder/sync-probe"
sync_rate="$(awk -v s="$dd_seconds" 'BEGIN { printf "%.0f", 2000 / s }')"
echo "single writer, 4 KiB O_DSYNC writes:   $sync_rate syncs/s"

# PostgreSQL for the add runs.
pg_url="${LOAD_POSTGRES_URL:-}"
if [ -z "$pg_url" ]; then
  export ARCWYN_PG_DIR="${ARCWYN_PG_DIR:-/tmp/arcwyn-bench-postgres}" ARCWYN_PG_PORT="${ARCWYN_PG_PORT:-55433}"
  pg_url="$(bash tools/ci_postgres.sh 2>/dev/null)"
  own_postgres=yes
fi
wal_syncs() { psql -Atq "$pg_url" -c "SELECT wal_sync FROM pg_stat_wal"; }

# 2. Durable adds, grouped and not, on both stores.
declare -A adds syncs_per_add
for store in sqlite postgresql; do
  for grouping in on off; do
    batch=256
    [ "$grouping" = off ] && batch=1
    if [ "$store" = sqlite ]; then
      db="sqlite:$db_folder/lb-$grouping.sqlite3"
      start_server "$db" yes --max-batch "$batch"
      before_count="$(stored_entries)"
      wrk_run "${origin}${base}add" "$work/add.lua"
      after_count="$(stored_entries)"
      stop_server
      syncs="$(awk '$NF == "fsync" || $NF == "fdatasync" {n += $4} END {print n + 0}' "$work/strace.txt")"
    else
      start_server "$pg_url" no --max-batch "$batch"
      before_count="$(stored_entries)"
      before_syncs="$(wal_syncs)"
      wrk_run "${origin}${base}add" "$work/add.lua"
      after_syncs="$(wal_syncs)"
      after_count="$(stored_entries)"
      stop_server
      syncs=$((after_syncs - before_syncs))
    fi
    added=$((after_count - before_count - 1))
    per_sync="$(awk -v a="$added" -v s="$syncs" 'BEGIN { printf "%.1f", (s > 0 ? a / s : 0) }')"
    adds_per_second="$(awk -v a="$added" -v t="$seconds" 'BEGIN { printf "%.0f", a / t }')"
    adds[$store-$grouping]="$adds_per_second"
    syncs_per_add[$store-$grouping]="$per_sync"
    printf '%-11s grouping %-3s  %8s adds/s  p99 %9s  %7s adds stored, %6s syncs: %6s adds per sync  %s\n' \
      "$store" "$grouping" "$adds_per_second" "$p99" "$added" "$syncs" "$per_sync" "${errors:-no errors}"
  done
done

# 3. get against nginx with the very same body.
start_server "sqlite:$db_folder/lb-get.sqlite3" no
for i in $(seq 1 100); do  # a full board: 100 entries with names that need escaping
  curl -fs -o /dev/null --data-urlencode "match_id=$(new_mid)" \
    --data-urlencode "username=Player $i & \"friends\"" --data-urlencode "score=$((i * 7919 % 10007))" "${origin}${base}add"
done
nginx_port="$(free_port)"
mkdir -p "$work/www${base}" "$work/nginx-temp"
chmod -R 755 "$work/www"
curl -fs "${origin}${base}get" >"$work/www${base}get"
cat >"$work/nginx.conf" <<NGINX
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-temp;
  proxy_temp_path $work/nginx-temp;
  fastcgi_temp_path $work/nginx-temp;
  uwsgi_temp_path $work/nginx-temp;
  scgi_temp_path $work/nginx-temp;
  default_type application/json;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
NGINX
nginx -p "$work" -c "$work/nginx.conf"
for _ in $(seq 1 50); do curl -fs -o /dev/null "http://127.0.0.1:$nginx_port${base}get" && break; sleep 0.1; done
cmp -s <(curl -fs "http://127.0.0.1:$nginx_port${base}get") "$work/www${base}get" ||
  { echo "load: nginx does not serve the body" >&2; cat "$work/nginx-error.log" >&2; exit 1; }
echo "get body: $(wc -c <"$work/www${base}get") bytes, 100 entries"
wrk_run "${origin}${base}get"
server_get="$rps"
printf '%-34s %12s req/s   p99 %9s   %s\n' "arcwyn-leaderboard GET get" "$rps" "$p99" "${errors:-no errors}"
wrk_run "http://127.0.0.1:$nginx_port${base}get"
nginx_get="$rps"
printf '%-34s %12s req/s   p99 %9s   %s\n' "nginx static file (same body)" "$rps" "$p99" "${errors:-no errors}"
stop_server

echo "goals:"
for store in sqlite postgresql; do
  check "$store: acknowledged adds per disk sync, grouped" "${syncs_per_add[$store-on]}" ">=" 20
  check "$store: adds/s grouped over ungrouped" \
    "$(awk -v a="${adds[$store-on]}" -v b="${adds[$store-off]}" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')" ">=" 5
done
check "get over nginx" "$(awk -v a="$server_get" -v b="$nginx_get" 'BEGIN { printf "%.2f", a / b }')" ">=" 0.9
exit "$goals_missed"
