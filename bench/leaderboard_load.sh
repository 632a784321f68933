#!/usr/bin/env bash
# Load figure for the leaderboard server: wrk on loopback against `get` and `add`, side by side
# with nginx serving the same `get` body as a static file. Everything runs in a temp folder and
# is stopped at the end.
#   ARCWYN_LEADERBOARD_BIN  server executable (default build/release/server/arcwyn-leaderboard)
#   LOAD_SECONDS            length of each wrk run (default 5)
#   LOAD_CONNECTIONS        open connections (default 64), LOAD_THREADS wrk threads (default 4)
#   LOAD_DB                 database for the server (default a fresh SQLite file; postgresql://... works)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${ARCWYN_LEADERBOARD_BIN:-build/release/server/arcwyn-leaderboard}"
seconds="${LOAD_SECONDS:-5}"
connections="${LOAD_CONNECTIONS:-64}"
threads="${LOAD_THREADS:-4}"
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "load: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "load: $bin is not built" >&2; exit 1; }

work="$(mktemp -d /tmp/arcwyn-load-XXXXXX)"
chmod 755 "$work"  # nginx workers run as an unprivileged user when started as root
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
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
nginx_port="$(free_port)"
base="/wp-json/leaderboard/v1/"
db="${LOAD_DB:-sqlite:$work/leaderboard.sqlite3}"

"$bin" --listen "127.0.0.1:0" --db "$db" --season "$((900000 + RANDOM))" --posts-per-minute 0 --quiet \
  >"$work/server.log" 2>&1 &
server_pid=$!
origin=""
for _ in $(seq 1 100); do
  origin="$(sed -n 's|.*serving \(http://[^/]*\)/.*|\1|p' "$work/server.log" | head -1)"
  [ -n "$origin" ] && curl -fs -o /dev/null "$origin/healthz" && break
  sleep 0.1
done
[ -n "$origin" ] && curl -fs -o /dev/null "$origin/healthz" || { cat "$work/server.log" >&2; exit 1; }

new_mid() { echo "mid$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"; }

# A full board: 100 entries with names that need escaping.
for i in $(seq 1 100); do
  curl -fs -o /dev/null --data-urlencode "match_id=$(new_mid)" \
    --data-urlencode "username=Player $i & \"friends\"" --data-urlencode "score=$((i * 7919 % 10007))" "${origin}${base}add"
done

# nginx with the very same body as a static file.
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

# Each add carries a match id of its own (thread number + counter), so every request is stored.
cat >"$work/add.lua" <<'LUA'
local counter = 0
local thread_id = 0
local next_thread = 0
function setup(thread)
  next_thread = next_thread + 1
  thread:set("thread_id", next_thread)
end
function init(args)
  thread_id = tonumber(wrk.thread:get("thread_id")) or 0
end
function request()
  counter = counter + 1
  local mid = string.format("mid%08x%016d%08x", thread_id, 0, counter)
  local body = "match_id=" .. mid .. "&username=Load+" .. thread_id .. "&score=" .. (counter % 5000)
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA

run() {  # name url [script]
  local name="$1" url="$2" script="${3:-}"
  local out
  if [ -n "$script" ]; then out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$script" "$url")"
  else out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$url")"; fi
  local rps p99 errors
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$out")"
  printf '%-34s %12s req/s   p99 %9s   %s\n' "$name" "$rps" "$p99" "${errors:-no errors}"
}

echo "wrk -t$threads -c$connections -d${seconds}s on 127.0.0.1 ($(nproc) processors); server database: ${db%%:*}"
echo "get body: $(wc -c <"$work/www${base}get") bytes, 100 entries"
run "arcwyn-leaderboard GET get" "${origin}${base}get"
run "nginx static file (same body)" "http://127.0.0.1:$nginx_port${base}get"
run "arcwyn-leaderboard POST add" "${origin}${base}add" "$work/add.lua"
stored="$(curl -fs "${origin}${base}add" -d "match_id=$(new_mid)&username=probe&score=0" | sed 's/.*of \([0-9]*\).*/\1/')"
echo "entries stored in the season after the run: $stored"
