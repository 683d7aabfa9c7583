#!/usr/bin/env bash
# The end-to-end runner's own cleanup, as CTest meets it: a case that runs
# past its limit ends itself and leaves nothing; a case killed outright, as
# CTest kills at the limit, leaves what the next case removes at its start.
# Each kind of leftover is checked: namespaces, account, polkit rule, stage,
# the system bus of its own, and every process it started.
#
#   self_test.sh PROGRAM BSD_PROGRAM ARTIFACTS_DIR
set -uo pipefail

program=$1 bsd_program=$2 artifacts=$3/runner_self_test
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../needs.sh"
needs "the end-to-end runner's self-test" root ip Xvfb openbox pgrep setpriv useradd userdel chpasswd ss \
    dbus-daemon dbus-send /usr/lib/polkit-1/polkitd
source "$here/leftovers.sh"
mkdir -p "$artifacts"

case_pid=
failures=0

# start_hold LIMIT: the holding case, with that time limit; once all it
# leaves is in place, the processes it started are in $processes.
start_hold() {
    bash "$here/run_case.sh" hold "$program" "$bsd_program" "$artifacts" "$1" >"$artifacts/hold-$1.out" 2>&1 &
    case_pid=$!
    local tries=0
    until grep -q holding "$artifacts/hold-$1.out"; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] && kill -0 "$case_pid" 2>/dev/null ||
            { echo "the holding case did not settle:"; cat "$artifacts/hold-$1.out"; return 1; }
        sleep 0.1
    done
    processes=$({ ip netns pids "ogf$case_pid-app"; awk '{ print $1 }' /tmp/ogf-case-"$case_pid".*/processes; } | sort -u)
}

# nothing_left WHAT PROCESSES...: the case left nothing, its processes among it.
nothing_left() {
    local what=$1 left pid
    shift
    left=$(leftovers_of "$case_pid")
    # A process that has ended but is not yet reaped is gone too.
    for pid in "$@"; do
        [[ $(ps -o stat= -p "$pid") == [^Z]* ]] && left+=$'\n'"process $pid: $(ps -o args= -p "$pid")"
    done
    if [ -f /run/dbus/pid ] && ! kill -0 "$(cat /run/dbus/pid)" 2>/dev/null; then
        left+=$'\n'"the pid file of a system bus that is gone"
    fi
    left=$(grep . <<<"$left")
    if [ -n "$left" ]; then
        echo "FAIL: $what left:"
        sed 's/^/  | /' <<<"$left"
        failures=$((failures + 1))
    else
        echo "PASS: $what"
    fi
}

# Past its limit: the watchdog ends it 15 seconds before, with the cleanup.
start_hold 35 || exit 1
tries=0
while kill -0 "$case_pid" 2>/dev/null && [ $tries -lt 400 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
if kill -0 "$case_pid" 2>/dev/null; then
    echo "FAIL: the case ran on past its limit"
    failures=$((failures + 1))
    kill -KILL "$case_pid"
fi
wait "$case_pid"
echo "the overrunning case ended with status $?"
nothing_left "a case past its limit" $processes

# Killed outright: its leftovers stay until the next case starts.
start_hold 300 || exit 1
kill -KILL "$case_pid"
wait "$case_pid" 2>/dev/null
[ -n "$(leftovers_of "$case_pid")" ] || { echo "FAIL: the killed case left nothing to remove"; failures=$((failures + 1)); }
bash "$here/run_case.sh" runner_only "$program" "$bsd_program" "$artifacts" 60 >"$artifacts/next.out" 2>&1 ||
    { echo "the next case failed:"; cat "$artifacts/next.out"; exit 1; }
nothing_left "a case killed outright, once the next has started" $processes

[ $failures -eq 0 ]
