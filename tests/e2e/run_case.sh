#!/usr/bin/env bash
# One end-to-end case: the real program, started inside a namespace LAN of
# its own, under Xvfb and openbox, driven by keyboard and window manager.
#
#   run_case.sh CASE PROGRAM BSD_PROGRAM ARTIFACTS_DIR TIME_LIMIT
#
# TIME_LIMIT is CTest's timeout for the case, in seconds: 15 seconds before
# it, the case ends itself, cleaning up, rather than be killed by CTest with
# no cleanup. What a case killed outright left behind (its namespaces,
# account, polkit rule, system bus, processes and stage, all named by its
# process number) the next case removes at its start.
#
# Exits 77 (skipped) where root or a tool that the case uses is missing,
# except under CI, where that is a failure.
set -uo pipefail

# A session of its own, whose members the cleanup ends, and the next case's
# start where this one was killed outright. Not a process group's leader
# (as CTest starts it), setsid makes it one without a new process.
[ "$(ps -o sid= -p $$ | tr -d ' ')" = $$ ] || exec setsid --wait bash "$0" "$@"

case_name=$1 program=$2 bsd_program=$3 time_limit=$5
artifacts="$4/$case_name"
here=$(cd "$(dirname "$0")" && pwd)

# Every tool some case uses: those of all cases, then each case's own.
all_cases_use=(ip Xvfb openbox xdotool wmctrl import convert tesseract pgrep setsid setpriv useradd userdel)
declare -A case_uses=(
    [second_address]="tcpdump"
    [on_the_wire]="tcpdump"
    [bsd_commands]="script"
    [bsd_local_network_refused]="script"
    [bsd_local_network_allowed_while_asked]="script"
    [bsd_desktop]="tcpdump"
    [terminal_flush]="script"
    [background_start]="script bash mkfifo"
    [background_no_agent]="script bash mkfifo pkexec dbus-daemon dbus-send pkcheck"
    [desktop_flush_right_password]="script timeout mkfifo pkexec pkttyagent chpasswd dbus-daemon dbus-send"
    [desktop_flush_wrong_password]="script timeout mkfifo pkexec pkttyagent chpasswd dbus-daemon dbus-send"
    [desktop_flush]="mkfifo"
    [windows_on_the_work_area]="xmessage xprop xwininfo"
    [greeting_at_one_place]="xprop xwininfo"
    [bsd_interface_down]="script"
    [firewall_rejects]="nft"
    [firewall_drops]="nft"
    [arp_output_drop]="nft"
    [setup_stopped_bridge_firewall]="nft"
    [installed_package]="cpack dpkg-deb dpkg-query apt-get lintian appstreamcli desktop-file-validate xprop dbus-daemon dbus-send pkcheck"
)
source "$here/../needs.sh"
# A case that is one part of several (NAME_1, NAME_2, ...) uses what NAME does.
uses=${case_uses[$case_name]:-${case_uses[${case_name%_[0-9]}]:-}}
needs "end-to-end case $case_name" root "${all_cases_use[@]}" $uses

rm -rf "$artifacts" && mkdir -p "$artifacts"
source "$here/lab.sh"
source "$here/desktop.sh"
source "$here/cases.sh"
source "$here/leftovers.sh"
remove_leftovers

# What the case's ordinary user runs and writes lies in a folder of the
# case's own that everybody can reach, wherever the build tree is.
stage=$(mktemp -d -p /tmp "ogf-case-$$.XXXXXX") && chmod 755 "$stage" || exit 1
runtime_dir=$stage/runtime
mkdir -m 700 "$runtime_dir"
# A password for the case's account, made anew for each case and known only
# to the account and to the agent that types it.
program_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')

program_pid=
xvfb_pid=
capture_pid=
system_bus_pid=
polkit_rule=
package_installed=false
program_user=
program_terminal=

# process_tree PID: PID and every process below it, each above its own.
process_tree() {
    local child
    echo "$1"
    for child in $(pgrep -P "$1"); do
        process_tree "$child"
    done
}

# overrun_watch: 15 seconds before CTest's timeout, shows what the case's
# processes wait on and ends the case, which then cleans up; CTest's own
# kill at the timeout would show nothing and clean nothing. The case's
# children of that moment end too: its signal trap waits for the command in
# its foreground, which may be what hangs.
overrun_watch() {
    sleep $((time_limit - 15))
    echo "the case is about to overrun its ${time_limit} s; its processes and what they wait on:"
    ps -o pid=,stat=,wchan:24=,args= -p "$(session_processes $$ | paste -sd,)"
    local children
    children=$(pgrep -P $$ | grep -vx "$BASHPID")
    kill -TERM $$
    kill -TERM $children 2>/dev/null
}

# Every process the case started ends with it: its session, with what runs
# below its members, and the system bus, which forks away from both.
cleanup() {
    # Once begun, the cleanup runs to its end.
    trap '' TERM INT HUP
    desktop_stop
    end_session $$ $$
    [ -n "$polkit_rule" ] && rm -f "$polkit_rule"
    if [ -n "$system_bus_pid" ]; then
        kill "$system_bus_pid" 2>/dev/null
        [ "$(cat /run/dbus/pid 2>/dev/null)" = "$system_bus_pid" ] && rm -f /run/dbus/pid /run/dbus/system_bus_socket
    fi
    [ -n "$program_user" ] && userdel -f "$program_user" 2>/dev/null
    [ -f "$stage/commands.log" ] && cp "$stage/commands.log" "$artifacts/"
    $package_installed && dpkg -r orvane-gateway-finder >/dev/null 2>&1
    lab_destroy
    # Where the machine's limits do not take again, the stage stays for the
    # next case's start to try, and the case fails.
    restore_neighbour_limits "$stage" || { echo "FAIL: kept $stage"; exit 1; }
    rm -rf "$stage"
}
trap cleanup EXIT
# A signal ends the case through the same cleanup; a foreground command
# holds it back until that command ends, so long waits run as "cmd & wait".
trap 'exit 143' TERM INT HUP
# The waits (desktop.sh) end 20 seconds before the case's limit, 5 before the watch.
give_up_at=$((SECONDS + time_limit - 20))
overrun_watch &

# add_user: an ordinary account of this case's own, which the program then
# runs as, from copies in the stage with the flush helper beside them, as in
# the build tree; removed afterwards.
add_user() {
    program_user="ogfuser$$"
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin --user-group \
        "$program_user" || { program_user=; return 1; }
    chown "$program_user:" "$runtime_dir"
    cp "$program" "$bsd_program" "$(dirname "$program")/clear-arp-cache" "$stage/" || return 1
    program=$stage/$(basename "$program")
    bsd_program=$stage/$(basename "$bsd_program")
}

# set_neighbour_limits THRESH1 THRESH2 THRESH3: the kernel's neighbour
# table limits (gc_thresh1 to 3, machine-wide) for this case's run; the
# machine's own go into the stage first, from which the cleanup, or the
# next case's start where this one was killed, restores them.
set_neighbour_limits() {
    if [ ! -f "$stage/neighbour_limits" ]; then
        neighbour_limits >"$stage/neighbour_limits.new" &&
            mv "$stage/neighbour_limits.new" "$stage/neighbour_limits" || return 1
    fi
    write_neighbour_limits "$@"
}

# kernel_default_neighbour_limits: the case needs the kernel's default
# limits, 128, 512 and 1,024 entries. Under CI it sets them for its run;
# elsewhere, where the machine has others, it skips.
kernel_default_neighbour_limits() {
    local machine
    machine=$(neighbour_limits)
    [ "$machine" = "128 512 1024" ] && return 0
    if [ "${CI:-}" = true ]; then
        echo "the neighbour table's limits for this case: 128 512 1024 (the machine's: $machine)"
        set_neighbour_limits 128 512 1024
        return
    fi
    echo "this machine's neighbour table limits are $machine, not the kernel's 128 512 1024"
    echo "(under CI the case sets them for its run): skipped"
    exit 77
}

# start_program [PROGRAM] [ENV...]: the program, in its namespace only; as
# $program_user where a case made one, and with $program_terminal "pty"
# under a pseudo-terminal, as from a terminal window, or "none" with no
# controlling terminal, as from the desktop.
start_program() {
    local binary=${1:-$program}
    shift || true
    local command=(env DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime_dir" "$@" "$binary")
    [ -n "$program_user" ] && command=($(as_user) "${command[@]}")
    case $program_terminal in
    pty) command=(env SHELL=/bin/bash script --quiet --return --command "$(printf '%q ' "${command[@]}")" /dev/null) ;;
    none) command=(setsid --wait "${command[@]}") ;;
    esac
    lab_in_program "${command[@]}" >"$artifacts/program.out" 2>"$artifacts/program.err" </dev/null &
    program_pid=$!
}

# as_user: the words that run a command as $program_user.
as_user() {
    echo setpriv --reuid="$program_user" --regid="$program_user" --init-groups env HOME="$runtime_dir"
}

# ends_with STATUS: the program ends, within the case's time, with that status.
ends_with() {
    waits_for program_ended || { echo "the program did not end"; return 1; }
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq "$1" ] || { echo "exit status $status, expected $1"; return 1; }
}

program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}

# The program's own words, after a failure.
show_program_output() {
    local stream name
    for stream in error output; do
        name=$artifacts/program.${stream:0:3}
        [ -s "$name" ] || continue
        echo "the program's standard $stream:"
        tail -n 40 "$name" | sed 's/^/  | /'
    done
}

desktop_start
if "case_$case_name"; then
    echo "PASS: $case_name"
else
    show_program_output
    echo "FAIL: $case_name (screenshots in $artifacts)"
    exit 1
fi
