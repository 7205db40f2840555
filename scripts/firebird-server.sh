#!/usr/bin/env bash
# Starts (start) or stops (stop) a Firebird server on the loopback address for the
# client/server tests, with the database user the sample installation uses. stop ends only the
# server that start started (the guardian's pid file): a server that was running already, a
# developer's own or another run's, is left alone.
set -euo pipefail
# A lock folder inherited from a test process belongs to that process's embedded engine;
# isql-fb and the server use their own.
unset FIREBIRD_LOCK

db_user=${ZR_DB_USER:-QUENDA}
db_password=${ZR_DB_PASSWORD:-lomvat}
run_dir=${ZR_FB_RUN_DIR:-/run/firebird3.0}
pid_file=$run_dir/zenomu-rendo-test-server.pid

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
    rm -f "$pid_file"
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$pid_file"
    for _ in $(seq 50); do
        server_running && exit 0
        sleep 0.2
    done
    echo "The Firebird server did not start listening on 127.0.0.1:3050" >&2
    exit 1
    ;;
stop)
    [ -f "$pid_file" ] || exit 0
    pid=$(tr -dc 0-9 <"$pid_file")
    rm -f "$pid_file"
    # The file names the guardian or the server it keeps running; ending the guardian ends its
    # server. A pid that is neither any more belongs to someone else now.
    guard=
    server=
    case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
    fbguard) guard=$pid ;;
    firebird)
        server=$pid
        parent=$(awk '{ print $4 }' "/proc/$pid/stat" 2>/dev/null)
        if [ "$(cat "/proc/$parent/comm" 2>/dev/null)" = fbguard ]; then
            guard=$parent
        fi
        ;;
    *) exit 0 ;;
    esac
    kill "${guard:-$server}" 2>/dev/null || true
    for _ in $(seq 50); do
        if ! { [ -n "$guard" ] && kill -0 "$guard" 2>/dev/null; } &&
            ! { [ -n "$server" ] && kill -0 "$server" 2>/dev/null; }; then
            exit 0
        fi
        sleep 0.2
    done
    echo "The Firebird server started by this script did not stop" >&2
    exit 1
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
