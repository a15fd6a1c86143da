#!/usr/bin/env bash
# Makes a Debian machine the venue server of ZUVO Duzov's counters: installs PostgreSQL when it is
# missing, makes the venue's role (its password typed here, or taken from VENUE_DB_PASSWORD) and
# its database, lets the counters of the venue's network in with scram-sha-256, and prints what
# to type into Admin, Counters on the counters. Run as root; running it again changes nothing
# but the password.
#
#   sudo scripts/venue-server.sh 192.168.1.0/24 [database] [role]
#
# The counters make the venue's tables themselves (Create venue on the first counter).
#
# For a cluster other than Debian's own (a test's), set VENUE_PGDATA (its folder), VENUE_PGPORT,
# VENUE_PGHOST (its socket folder), VENUE_PG_OS_USER (who runs psql) and VENUE_RESTART (the
# command that restarts it).
set -euo pipefail

usage() {
  echo "usage: $0 NETWORK [DATABASE] [ROLE]   (NETWORK as 192.168.1.0/24)" >&2
  exit 2
}

if [ $# -lt 1 ] || [ $# -gt 3 ]; then usage; fi
network=$1
database=${2:-venue}
role=${3:-duzov}
[[ $network =~ ^[0-9a-fA-F:.]+/[0-9]+$ ]] || {
  echo "venue-server: \"$network\" is not a network such as 192.168.1.0/24" >&2
  exit 2
}
[[ $database =~ ^[a-z_][a-z0-9_]*$ ]] || {
  echo "venue-server: the database name \"$database\" must be lower-case letters, digits and _" >&2
  exit 2
}
[[ $role =~ ^[a-z_][a-z0-9_]*$ ]] || {
  echo "venue-server: the role name \"$role\" must be lower-case letters, digits and _" >&2
  exit 2
}

if [ -z "${VENUE_PGDATA:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "venue-server: run as root (sudo $0 ...)" >&2
    exit 1
  fi
  if ! command -v pg_lsclusters >/dev/null || [ -z "$(pg_lsclusters -h 2>/dev/null)" ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends postgresql
  fi
  # Debian's first cluster: "16 main 5432 online postgres /var/lib/... /var/log/..."
  read -r version cluster port _ < <(pg_lsclusters -h | head -n 1)
  config=/etc/postgresql/$version/$cluster
  pg_ctlcluster "$version" "$cluster" start 2>/dev/null || true
  os_user=postgres
  socket=/var/run/postgresql
  restart=(pg_ctlcluster "$version" "$cluster" restart)
else
  config=$VENUE_PGDATA
  port=${VENUE_PGPORT:?set VENUE_PGPORT with VENUE_PGDATA}
  socket=${VENUE_PGHOST:?set VENUE_PGHOST with VENUE_PGDATA}
  os_user=${VENUE_PG_OS_USER:-$(id -un)}
  read -r -a restart <<<"${VENUE_RESTART:?set VENUE_RESTART with VENUE_PGDATA}"
fi

password=${VENUE_DB_PASSWORD:-}
if [ -z "$password" ]; then
  read -r -s -p "Password for the venue's role $role: " password
  echo
  read -r -s -p "The same password again: " again
  echo
  [ "$password" = "$again" ] || {
    echo "venue-server: the two passwords differ; nothing was changed" >&2
    exit 1
  }
fi
[ -n "$password" ] || {
  echo "venue-server: the password is empty; nothing was changed" >&2
  exit 1
}

run_psql() {
  if [ "$os_user" = "$(id -un)" ]; then
    psql -X -q -v ON_ERROR_STOP=1 -h "$socket" -p "$port" -d postgres
  else
    runuser -u "$os_user" -- psql -X -q -v ON_ERROR_STOP=1 -h "$socket" -p "$port" -d postgres
  fi
}

# The password goes to psql on its standard input, never on a command line (ps shows those).
quoted=${password//\\/\\\\}
quoted=${quoted//\'/\'\'}
run_psql <<SQL
\\set role '$role'
\\set database '$database'
\\set password '$quoted'
SET password_encryption = 'scram-sha-256';
SELECT format('CREATE ROLE %I LOGIN', :'role')
 WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = :'role') \\gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'role', :'password') \\gexec
SELECT format('CREATE DATABASE %I OWNER %I', :'database', :'role')
 WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = :'database') \\gexec
ALTER SYSTEM SET listen_addresses = '*';
SQL

hba=$config/pg_hba.conf
line="host $database $role $network scram-sha-256"
if ! grep -qxF "$line" "$hba"; then
  printf '# ZUVO Duzov: the counters of the venue network\n%s\n' "$line" >>"$hba"
fi
"${restart[@]}"

address=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -v '^$' | head -n 1 || true)
[ -n "$address" ] || address="(this machine's address on the venue network)"
cat <<TEXT

The venue server is ready. On the first counter, Admin, Counters, Create venue; on every other
counter Join venue (with the recovery key Admin, Backup shows on the first):

  Server address: $address
  Port:           $port
  Database:       $database
  User:           $role
  Password:       the one typed here

TEXT
