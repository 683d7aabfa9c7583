# What a case leaves on the machine while it runs, each named by the case's
# process number, and the removal of what an earlier case whose process is
# gone (killed outright, with no cleanup) left behind. Sourced by
# run_case.sh after lab.sh.
#
#   namespaces     ogf<pid>-*
#   account        ogfuser<pid>, and its polkit rule 49-ogfuser<pid>.rules
#   stage          /tmp/ogf-case-<pid>.*, which lists in "processes" each
#                  process the case started outside its namespaces (its
#                  desktop, its system bus and polkitd), and holds "bus" while
#                  the system bus is the case's own and "package" while the
#                  package is installed by it

polkit_rules_dir=/etc/polkit-1/rules.d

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
        while read -r started comm; do
            [ "$(cat "/proc/$started/comm" 2>/dev/null)" = "$comm" ] && kill -KILL "$started"
        done <"$stage_dir/processes" 2>/dev/null
        if [ -f "$stage_dir/bus" ] && [ "$(cat /run/dbus/pid 2>/dev/null)" = "$(cat "$stage_dir/bus")" ]; then
            rm -f /run/dbus/pid /run/dbus/system_bus_socket
        fi
        [ -f "$stage_dir/package" ] && dpkg -r orvane-gateway-finder >/dev/null 2>&1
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
