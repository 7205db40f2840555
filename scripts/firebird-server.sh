#!/usr/bin/env bash
# Starts (start) or stops (stop) a Firebird server on the loopback address for the
# client/server tests, with the database user the sample installation uses.
set -euo pipefail
# A lock folder inherited from a test process belongs to that process's embedded engine;
# isql-fb and the server use their own.
unset FIREBIRD_LOCK

db_user=${ZR_DB_USER:-QUENDA}
db_password=${ZR_DB_PASSWORD:-lomvat}
run_dir=/run/firebird3.0

server_running() { ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050 '; }

case "${1:-start}" in
start)
    if server_running; then
        exit 0
    fi
    # The user goes into the security database through the embedded engine, before the
    # server holds that file.
    echo "CREATE OR ALTER USER ${db_user} PASSWORD '${db_password}'; COMMIT;" |
        isql-fb -q -user SYSDBA security.db
    mkdir -p "$run_dir"
    chown firebird:firebird "$run_dir"
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever
    for _ in $(seq 50); do
        server_running && exit 0
        sleep 0.2
    done
    echo "The Firebird server did not start listening on 127.0.0.1:3050" >&2
    exit 1
    ;;
stop)
    pkill -x fbguard 2>/dev/null || true
    pkill -x firebird 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
