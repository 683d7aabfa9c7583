# What a case leaves on the machine while it runs, each named by the case's
# process number, and the removal of what an earlier case whose process is
# gone (killed outright, with no cleanup) left behind. Sourced by
# run_case.sh after lab.sh.
#
#   processes      the case's session (each case runs as a session of its
#                  own, whose number is the case's), and every process below
#                  one of its members, wherever that runs
#   namespaces     ogf<pid>-*
#   account        ogfuser<pid>, and its polkit rule 49-ogfuser<pid>.rules
#   stage          /tmp/ogf-case-<pid>.*, which lists in "processes" each
#                  process the case started that leaves its session and its
#                  tree (its system bus, which forks away from it), and
#                  holds "bus" while the system bus is the case's own,
#                  "package" while the package is installed by it,
#                  "neighbour_limits" (the machine's own values) while the
#                  neighbour table's limits are the case's, and "display"
#                  (its number and its socket's identity) for its Xvfb

polkit_rules_dir=/etc/polkit-1/rules.d
# The kernel's neighbour table limits: machine-wide, in the first namespace only.
neighbour_limit_names=(net.ipv4.neigh.default.gc_thresh1 net.ipv4.neigh.default.gc_thresh2
                       net.ipv4.neigh.default.gc_thresh3)

# neighbour_limits: the three limits, on one line.
neighbour_limits() {
    sysctl -n "${neighbour_limit_names[@]}" | paste -sd' '
}

# write_neighbour_limits THRESH1 THRESH2 THRESH3: sets them, and fails,
# saying so, unless they read back so.
write_neighbour_limits() {
    local wanted="$*" name
    for name in "${neighbour_limit_names[@]}"; do
        sysctl -qw "$name=$1"
        shift
    done
    [ "$(neighbour_limits)" = "$wanted" ] ||
        { echo "the neighbour table's limits are $(neighbour_limits), not $wanted"; return 1; }
}

# restore_neighbour_limits STAGE: the machine's own limits, which the case
# of that stage recorded, set again.
restore_neighbour_limits() {
    [ -f "$1/neighbour_limits" ] || return 0
    write_neighbour_limits $(cat "$1/neighbour_limits")
}

# file_identity FILE: its inode and its birth time, which together no
# other file has had (a freed inode number is soon given again).
file_identity() {
    stat -c '%i %.9W' "$1" 2>/dev/null
}

# remove_display_socket STAGE: the socket of the display that the case of
# that stage recorded, where its Xvfb was killed and could not remove it;
# not once a live server has put its own in its place, which a rename
# first and a look after tell for certain.
remove_display_socket() {
    local display identity
    read -r display identity 2>/dev/null <"$1/display" || return 0
    local socket=/tmp/.X11-unix/X$display
    [ "$(file_identity "$socket")" = "$identity" ] && mv "$socket" "$1/socket" 2>/dev/null || return 0
    [ "$(file_identity "$1/socket")" = "$identity" ] || ln "$1/socket" "$socket"
}

# note_started PID: a process of the case's own, to be ended if the case is
# killed outright; its name guards against a number taken by another since.
note_started() {
    echo "$1 $(cat "/proc/$1/comm" 2>/dev/null)" >>"$stage/processes"
}

# case_alive PID: the process of that number still runs (bench/run's LAN
# is named the same way). A number taken since by another process leaves
# the leftovers for a later case.
case_alive() {
    kill -0 "$1" 2>/dev/null
}

# session_processes SID [SPARED]: every process of session SID and every
# process below one of them, wherever it runs now (script, setsid and a
# pkexec agent start sessions of their own), from one listing of the
# system's processes; all but SPARED and the listing's own. A session's
# number stays taken while any process is in it, so it names no other.
session_processes() {
    # Taken here: in the pipeline, each command has a subshell of its own.
    local lister=$BASHPID
    ps -e -o pid=,ppid=,sid= | awk -v sid="$1" -v spared="${2:-}" -v lister="$lister" '
        { parent[$1] = $2; session[$1] = $3; pids[++n] = $1 }
        END {
            for (i = 1; i <= n; i++) children[parent[pids[i]]] = children[parent[pids[i]]] " " pids[i]
            # The listing itself: this subshell and what runs below it.
            own[lister] = 1; queue[1] = lister; head = 1; tail = 1
            while (head <= tail) {
                found = split(children[queue[head++]], child, " ")
                for (j = 1; j <= found; j++) { own[child[j]] = 1; queue[++tail] = child[j] }
            }
            head = 1; tail = 0
            for (i = 1; i <= n; i++)
                if (session[pids[i]] == sid && !(pids[i] in own)) { seen[pids[i]] = 1; queue[++tail] = pids[i] }
            while (head <= tail) {
                pid = queue[head++]
                if (pid != spared) print pid
                found = split(children[pid], child, " ")
                for (j = 1; j <= found; j++)
                    if (!(child[j] in seen) && !(child[j] in own)) { seen[child[j]] = 1; queue[++tail] = child[j] }
            }
        }'
}

# end_session SID [SPARED]: ends what session_processes lists. Each process
# is stopped as it is found, and the list is taken again until it finds none
# new, since a stopped process starts no other; then all are killed.
end_session() {
    local stopped=" " found pid
    while :; do
        found=()
        for pid in $(session_processes "$@"); do
            [[ $stopped == *" $pid "* ]] || found+=("$pid")
        done
        [ ${#found[@]} -eq 0 ] && break
        kill -STOP "${found[@]}" 2>/dev/null
        stopped+="${found[*]} "
    done
    [ "$stopped" = " " ] || kill -KILL $stopped 2>/dev/null
}

remove_leftovers() {
    local name pid stage_dir started comm
    for name in $(ip netns list 2>/dev/null | awk '{ print $1 }' | grep -E '^ogf[0-9]+-'); do
        pid=${name#ogf} pid=${pid%%-*}
        case_alive "$pid" && continue
        # What still runs in the namespace is the dead case's: the program.
        ip netns pids "$name" 2>/dev/null | xargs -r kill -KILL 2>/dev/null
        ip netns delete "$name"
    done
    for stage_dir in /tmp/ogf-case-*; do
        [ -d "$stage_dir" ] || continue
        pid=${stage_dir#/tmp/ogf-case-} pid=${pid%%.*}
        case_alive "$pid" && continue
        end_session "$pid"
        while read -r started comm; do
            [ "$(cat "/proc/$started/comm" 2>/dev/null)" = "$comm" ] && kill -KILL "$started"
        done 2>/dev/null <"$stage_dir/processes"
        if [ -f "$stage_dir/bus" ] && [ "$(cat /run/dbus/pid 2>/dev/null)" = "$(cat "$stage_dir/bus")" ]; then
            rm -f /run/dbus/pid /run/dbus/system_bus_socket
        fi
        [ -f "$stage_dir/package" ] && dpkg -r orvane-gateway-finder >/dev/null 2>&1
        remove_display_socket "$stage_dir"
        # Kept where the limits do not take, for the next case to try again.
        restore_neighbour_limits "$stage_dir" || continue
        rm -rf "$stage_dir"
    done
    for name in $(getent passwd | cut -d: -f1 | grep -E '^ogfuser[0-9]+$'); do
        case_alive "${name#ogfuser}" || userdel -f "$name" 2>/dev/null
    done
    for name in "$polkit_rules_dir"/49-ogfuser*.rules; do
        [ -e "$name" ] || continue
        pid=${name##*/49-ogfuser} pid=${pid%.rules}
        case_alive "$pid" || rm -f "$name"
    done
}

# leftovers_of PID: what the case of that process number left, one a line;
# nothing once it is all gone.
leftovers_of() {
    ip netns list 2>/dev/null | awk '{ print $1 }' | grep -E "^ogf$1-"
    getent passwd "ogfuser$1" | cut -d: -f1
    ls -d "$polkit_rules_dir/49-ogfuser$1.rules" /tmp/ogf-case-"$1".* 2>/dev/null
}
