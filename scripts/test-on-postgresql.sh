#!/usr/bin/env bash
# Runs the database-facing tests (ctest label "database") of a build once more
# on a throw-away PostgreSQL server: a cluster in a temporary folder, reached
# only through a Unix socket in that folder, stopped and removed on exit.
# Usage: scripts/test-on-postgresql.sh [BUILD-FOLDER]
set -euo pipefail
build=${1:-build}
port=55432
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ]; then
  echo "PostgreSQL server programs not found (package postgresql)" >&2
  exit 1
fi

folder=$(mktemp -d)
# The server refuses to run as root: then it runs as the postgres user.
as_server=()
if [ "$(id -u)" = 0 ]; then
  chown postgres "$folder"
  as_server=(runuser -u postgres --)
fi
stop_server() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop_server EXIT

"${as_server[@]}" "$bin/initdb" -D "$folder/data" -A trust -U intrastat >/dev/null
# One user must log in with a password, so that tests see a login refused.
password_user=intrastat_kennwort
"${as_server[@]}" sed -i "1i local all $password_user scram-sha-256" "$folder/data/pg_hba.conf"
# No disk flushes: the cluster lives for this run only.
"${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/log" -w \
  -o "-p $port -k $folder -c listen_addresses='' -c fsync=off" start >/dev/null

export INTRASTAT_TEST_POSTGRESQL="postgresql://intrastat@/postgres?host=$folder&port=$port"
export INTRASTAT_TEST_POSTGRESQL_PASSWORD_USER=$password_user
# How a test restarts the server; such a test runs alone (RUN_SERIAL), so the others never see it.
printf -v restart '%q ' "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/log" -m fast -w restart
export INTRASTAT_TEST_POSTGRESQL_RESTART=$restart
ctest --test-dir "$build" -L database --output-on-failure --parallel "$(nproc)"
