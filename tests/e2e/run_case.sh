#!/usr/bin/env bash
# One end-to-end case: the real program, started inside a namespace LAN of
# its own, under Xvfb and openbox, driven by keyboard and window manager.
#
#   run_case.sh CASE PROGRAM BSD_PROGRAM ARTIFACTS_DIR
#
# Exits 77 (skipped) where root or the desktop tools are missing, except
# under CI, where that is a failure.
set -uo pipefail

case_name=$1 program=$2 bsd_program=$3
artifacts="$4/$case_name"
here=$(cd "$(dirname "$0")" && pwd)

missing=()
[ "$(id -u)" -eq 0 ] || missing+=("root")
for tool in ip Xvfb openbox xdotool wmctrl xprop import convert tesseract tcpdump ping script setsid setpriv useradd dbus-daemon; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "end-to-end case $case_name needs: ${missing[*]}"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

rm -rf "$artifacts" && mkdir -p "$artifacts"
source "$here/lab.sh"
source "$here/desktop.sh"
source "$here/cases.sh"

program_pid=
capture_pid=
agent_pid=
system_bus_pid=
polkit_rule=
package_installed=false
program_user=
program_terminal=
runtime_dir=$(mktemp -d)
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$capture_pid" ] && kill "$capture_pid" 2>/dev/null
    [ -n "$agent_pid" ] && kill "$agent_pid" 2>/dev/null
    [ -n "$polkit_rule" ] && rm -f "$polkit_rule"
    if [ -n "$system_bus_pid" ]; then
        kill "$system_bus_pid" 2>/dev/null
        pkill -f '^/usr/lib/polkit-1/polkitd' 2>/dev/null
        rm -f /run/dbus/pid /run/dbus/system_bus_socket
    fi
    if [ -n "$program_user" ]; then
        pkill -KILL -u "$program_user" 2>/dev/null
        userdel -f "$program_user" 2>/dev/null
    fi
    rm -rf "$runtime_dir"
    $package_installed && dpkg -r orvane-gateway-finder >/dev/null 2>&1
    desktop_stop
    lab_destroy
}
trap cleanup EXIT

# add_user: an ordinary account of this case's own, which the program then
# runs as; removed afterwards.
add_user() {
    program_user="ogfuser$$"
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin --user-group \
        "$program_user" || { program_user=; return 1; }
    chown "$program_user:" "$runtime_dir"
}

# start_program [PROGRAM] [ENV...]: the program, in its namespace only; as
# $program_user where a case made one, and with $program_terminal "pty"
# under a pseudo-terminal, as from a terminal window, or "none" with no
# controlling terminal, as from the desktop.
start_program() {
    local binary=${1:-$program}
    shift || true
    local command=(env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime_dir" "$@" "$binary")
    [ -n "$program_user" ] &&
        command=(setpriv --reuid="$program_user" --regid="$program_user" --init-groups env HOME="$runtime_dir" "${command[@]}")
    case $program_terminal in
    pty) command=(env SHELL=/bin/bash script --quiet --return --command "$(printf '%q ' "${command[@]}")" /dev/null) ;;
    none) command=(setsid --wait "${command[@]}") ;;
    esac
    lab_in_program "${command[@]}" >"$artifacts/program.out" 2>"$artifacts/program.err" </dev/null &
    program_pid=$!
}

# ends_with STATUS: the program ends, within 30 seconds, with that status.
ends_with() {
    local tries=0
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || { echo "the program did not end"; return 1; }
        sleep 0.1
    done
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq "$1" ] || { echo "exit status $status, expected $1"; cat "$artifacts/program.err"; return 1; }
}

desktop_start
if "case_$case_name"; then
    echo "PASS: $case_name"
else
    echo "FAIL: $case_name (screenshots in $artifacts)"
    exit 1
fi
