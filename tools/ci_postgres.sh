#!/usr/bin/env bash
# Starts (or reuses) a throw-away PostgreSQL 15 cluster on a loopback port for the leaderboard
# tests and prints its postgresql:// address on stdout, for
#   export ARCWYN_TEST_POSTGRES_URL="$(tools/ci_postgres.sh)"
# Safe to run again: a running cluster is reused, a stopped one restarted. It allows 300
# connections: tests run many server processes at once, each with a few connections.
#   ARCWYN_PG_DIR   cluster folder (default /tmp/arcwyn-ci-postgres)
#   ARCWYN_PG_PORT  port on 127.0.0.1 (default 55432)
#   tools/ci_postgres.sh stop   stops the cluster
#   tools/ci_postgres.sh --url-file FILE   also writes the address to FILE (only its owner reads
#                   it); with ARCWYN_TEST_POSTGRES_URL set, writes that address and starts nothing
#                   (the tests' CTest fixture, tests/server/CMakeLists.txt)
set -euo pipefail

pg_dir="${ARCWYN_PG_DIR:-/tmp/arcwyn-ci-postgres}"
pg_port="${ARCWYN_PG_PORT:-55432}"
pg_bin=/usr/lib/postgresql/15/bin
pg_user=arcwyn

if [ ! -x "$pg_bin/initdb" ]; then
  echo "ci_postgres: PostgreSQL 15 is not installed ($pg_bin/initdb missing); run tools/setup.sh" >&2
  exit 1
fi

# PostgreSQL refuses to run as root: use the postgres account then.
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

url_file=""
if [ "${1:-}" = --url-file ]; then
  url_file="${2:?--url-file needs a file}"
  if [ -n "${ARCWYN_TEST_POSTGRES_URL:-}" ]; then
    (umask 077; printf '%s\n' "$ARCWYN_TEST_POSTGRES_URL" > "$url_file")
    echo "ci_postgres: the tests use ARCWYN_TEST_POSTGRES_URL" >&2
    exit 0
  fi
fi

if [ "${1:-}" = stop ]; then
  if [ -f "$pg_dir/data/PG_VERSION" ]; then as_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast stop >&2 || true; fi
  exit 0
fi

mkdir -p "$pg_dir"
chmod 700 "$pg_dir"
if [ "$(id -u)" = 0 ]; then chown postgres:postgres "$pg_dir"; fi

if [ ! -f "$pg_dir/data/PG_VERSION" ]; then
  # A fresh random password for this cluster; host logins need it (scram), only the owner reads it.
  as_owner sh -c "umask 077; head -c 18 /dev/urandom | base64 | tr '+/' 'xy' > '$pg_dir/password'"
  as_owner "$pg_bin/initdb" -D "$pg_dir/data" -U "$pg_user" --pwfile="$pg_dir/password" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 ||
    { cat "$pg_dir/initdb.log" >&2; exit 1; }
fi

if ! as_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" status >/dev/null 2>&1; then
  as_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -c port=$pg_port -c unix_socket_directories='$pg_dir' -c max_connections=300" start >&2 ||
    { tail -20 "$pg_dir/server.log" >&2; exit 1; }
fi

password="$(as_owner cat "$pg_dir/password")"
url="postgresql://$pg_user:$password@127.0.0.1:$pg_port/postgres"
for _ in $(seq 1 50); do
  if "$pg_bin/pg_isready" -q -h 127.0.0.1 -p "$pg_port"; then break; fi
  sleep 0.2
done
"$pg_bin/pg_isready" -q -h 127.0.0.1 -p "$pg_port" || { echo "ci_postgres: the cluster does not answer" >&2; exit 1; }

echo "ci_postgres: PostgreSQL 15 ready on 127.0.0.1:$pg_port (folder $pg_dir)" >&2
if [ -n "$url_file" ]; then (umask 077; printf '%s\n' "$url" > "$url_file"); fi
echo "$url"
