#!/usr/bin/env bash
# The end-to-end runner's own cleanup, as CTest meets it: a case that runs
# past its limit ends itself and leaves nothing; a case killed outright, as
# CTest kills at the limit, leaves what the next case removes at its start.
# Each kind of leftover is checked: namespaces, account, polkit rule, stage,
# the system bus of its own, the neighbour table's limits that it changed,
# and every process it started, its own waits and watchdog among them. The count is checked to fail too: a case that leaves
# a process of its own where nothing can find it is caught.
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

# The machine's neighbour table limits, which the holding case changes.
limits_before=$(neighbour_limits)

# start_hold LIMIT [CASE]: the holding case (or CASE), with that time limit;
# once all it leaves is in place (within its limit, which it keeps itself),
# every process it started is in $processes: its session with what runs
# below it, what runs in its namespaces, and what it noted in its stage.
# $settled is the seconds that took.
start_hold() {
    local name=${2:-hold} started=$SECONDS
    bash "$here/run_case.sh" "$name" "$program" "$bsd_program" "$artifacts" "$1" >"$artifacts/$name-$1.out" 2>&1 &
    case_pid=$!
    until grep -qs holding "$artifacts/$name-$1.out"; do
        kill -0 "$case_pid" 2>/dev/null ||
            { echo "the holding case did not settle:"; cat "$artifacts/$name-$1.out"; return 1; }
        sleep 0.1
    done
    settled=$((SECONDS - started))
    processes=$({
        session_processes "$case_pid"
        ip netns pids "ogf$case_pid-app" 2>/dev/null
        awk '{ print $1 }' /tmp/ogf-case-"$case_pid".*/processes 2>/dev/null
    } | sort -u)
    echo "the case $case_pid started $(wc -w <<<"$processes") processes"
}

# processes_left PROCESSES...: those still running (one that has ended but
# is not yet reaped is gone too), with what each runs.
processes_left() {
    local pid
    for pid in "$@"; do
        [[ $(ps -o stat= -p "$pid") == [^Z]* ]] && echo "process $pid: $(ps -o args= -p "$pid")"
    done
}

# nothing_left WHAT PROCESSES...: the case left nothing, its processes among it.
nothing_left() {
    local what=$1 left
    shift
    left=$(leftovers_of "$case_pid")
    left+=$'\n'$(processes_left "$@")
    if [ -f /run/dbus/pid ] && ! kill -0 "$(cat /run/dbus/pid)" 2>/dev/null; then
        left+=$'\n'"the pid file of a system bus that is gone"
    fi
    [ "$(neighbour_limits)" = "$limits_before" ] ||
        left+=$'\n'"the neighbour table's limits $(neighbour_limits), not the machine's $limits_before"
    left=$(grep . <<<"$left")
    if [ -n "$left" ]; then
        echo "FAIL: $what left:"
        sed 's/^/  | /' <<<"$left"
        failures=$((failures + 1))
    else
        echo "PASS: $what"
    fi
}

# Killed outright: its leftovers stay until the next case starts.
start_hold 300 || exit 1
kill -KILL "$case_pid"
wait "$case_pid" 2>/dev/null
[ -n "$(leftovers_of "$case_pid")" ] || { echo "FAIL: the killed case left nothing to remove"; failures=$((failures + 1)); }
[ "$(neighbour_limits)" != "$limits_before" ] ||
    { echo "FAIL: the killed case's neighbour table limits are gone"; failures=$((failures + 1)); }
bash "$here/run_case.sh" runner_only "$program" "$bsd_program" "$artifacts" 120 >"$artifacts/next.out" 2>&1 ||
    { echo "the next case failed:"; cat "$artifacts/next.out"; exit 1; }
nothing_left "a case killed outright, once the next has started" $processes

# Past its limit: the watchdog ends it 15 seconds before, with the cleanup.
# The limit leaves the case three times what it took above to settle.
limit=$((30 + 3 * settled))
start_hold $limit || exit 1
started=$SECONDS
while kill -0 "$case_pid" 2>/dev/null && [ $((SECONDS - started)) -lt $limit ]; do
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

# A case that starts a sleep in a session of its own and then is killed:
# the sleep is in no session of a case, below no process of one, and runs
# in the machine's own namespace, so nothing ends it; the count must see it.
start_hold 300 hold_leaving_a_sleep || exit 1
kill -KILL "$case_pid"
wait "$case_pid" 2>/dev/null
bash "$here/run_case.sh" runner_only "$program" "$bsd_program" "$artifacts" 120 >"$artifacts/next.out" 2>&1 ||
    { echo "the next case failed:"; cat "$artifacts/next.out"; exit 1; }
escaped=$(processes_left $processes)
if [[ $escaped == *"sleep 1000.$case_pid"* ]]; then
    echo "PASS: the count sees the sleep that a killed case left: $escaped"
else
    echo "FAIL: the count does not see the sleep that the killed case left; left: ${escaped:-nothing}"
    failures=$((failures + 1))
fi
# That sleep is the self-test's own to end.
pkill -KILL -fx "sleep 1000\\.$case_pid"

[ $failures -eq 0 ]
