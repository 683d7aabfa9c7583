# The end-to-end cases, one function each; run_case.sh runs one by name.

# OCR reads the digit in "en0" as a letter as often as not, so the options are
# checked from the address on; the in-process UI tests check their whole text.

# greet: the greeting, its words read, closed with Return.
greet() {
    look greeting "Orvane Gateway Finder" &&
        says greeting "This program will help you find the IP address of one or more Orvane" \
            "Gateways on a network." &&
        press Return
}

# pass_greeting: the greeting, closed with Return, its words unread: greet
# reads them where a case first meets each build's greeting.
pass_greeting() {
    look greeting "Orvane Gateway Finder" && press Return
}

# What the report adds when the flush did not succeed (its first words: OCR
# reads what a long line wraps to on the next).
not_cleared="The ARP cache could not be cleared"

# The lines of the report that name a gateway.
gateway_lines() {
    read_back "$1" || return 1
    grep -o 'IP: .*' "$artifacts/$1.txt" | sed 's/[[:space:]]*$//'
}

case_gateways_found() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    lab_add_host 00:08:00:4b:0b:05 192.168.77.41/24
    lab_add_host 00:08:00:50:1c:2f 192.168.77.50/24
    lab_add_host 00:08:00:3f:1c:2f 192.168.77.51/24
    lab_add_host 02:00:5e:4a:1c:2f 192.168.77.60/24
    start_program
    greet || return 1
    look selection "Select Network Interface" &&
        says selection "Choose a network interface:" "- 192.168.77.10 (Subnet Mask: 255.255.255.0)" || return 1
    press Tab space
    look confirmation "Network Scan Info" &&
        says confirmation "Scanning subnet: 192.168.77.0/24" "Subnet Mask: 255.255.255.0" "Cancel" "Proceed" &&
        never_says confirmation "Total Hosts" "This may take" || return 1
    press Tab space
    look progress "Scanning Network" &&
        says progress "Scanning network for Orvane Gateways." "This could take several minutes." "Please wait..." ||
        return 1
    look report "Orvane Gateways Found" &&
        says report "The following Orvane Gateways were detected:" && never_says report "$not_cleared" || return 1
    local expected=$'IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f\nIP: 192.168.77.41 - MAC: 0:8:0:4b:b:5'
    [ "$(gateway_lines report)" = "$expected" ] ||
        { echo "report lines:"; gateway_lines report; return 1; }
    press Return
    ends_with 0
}

# Closing the progress window leaves the scan running; its report follows.
# The window is closed as soon as it stands: read first, it could be gone.
case_none_found() {
    lab_create
    lab_add_program 10.77.0.5/24
    lab_add_host 00:08:00:50:1c:2f 10.77.0.50/24
    lab_add_host 00:08:00:3f:1c:2f 10.77.0.51/24
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press Tab space || return 1
    wait_window "Scanning Network" >/dev/null && close_window "Scanning Network" && wait_gone "Scanning Network" ||
        return 1
    kill -0 "$program_pid" || { echo "the program ended with the progress window"; return 1; }
    look report "No Orvane Gateways" &&
        says report "No Orvane Gateways were detected on the network." || return 1
    press Return
    ends_with 0
}

case_no_qualifying_address() {
    lab_create
    lab_add_program 203.0.113.10/24
    start_program
    pass_greeting || return 1
    look no-interfaces "No Interfaces Found" &&
        says no-interfaces "No matching network interfaces found in the allowed subnets." || return 1
    press Return
    ends_with 0
}

case_selection_closed() {
    lab_create
    lab_add_program 192.168.77.10/24
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && close_window "Select Network Interface" || return 1
    look canceled "Selection Canceled" &&
        says canceled "No network interface was selected. Exiting." || return 1
    press Return
    ends_with 0
}

# Cancel has the focus first; the program ends without another window.
case_cancel() {
    lab_create
    lab_add_program 192.168.77.10/24
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press space || return 1
    ends_with 0
}

# The second of two addresses on en0 is chosen: only its /23 is swept.
case_second_address() {
    lab_create
    lab_add_program 192.168.77.10/24 10.77.4.5/23
    lab_add_host 00:08:00:4c:00:01 10.77.5.20/23
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    capture_start
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" &&
        says selection "- 192.168.77.10 (Subnet Mask: 255.255.255.0)" || return 1
    press Down
    look selection-second "Select Network Interface" &&
        says selection-second "- 10.77.4.5 (Subnet Mask: 255.255.254.0)" || return 1
    press Tab space
    look confirmation "Network Scan Info" &&
        says confirmation "Scanning subnet: 10.77.4.0/23" "Subnet Mask: 255.255.254.0" \
            "Total Hosts to be pinged: 510" "This may take a very long time!" || return 1
    press Tab space
    look report "Orvane Gateways Found" || return 1
    [ "$(gateway_lines report)" = "IP: 10.77.5.20 - MAC: 0:8:0:4c:0:1" ] ||
        { echo "report lines:"; gateway_lines report; return 1; }
    press Return
    ends_with 0 || return 1
    capture_stop
    local outside
    outside=$(tcpdump -r "$artifacts/wire.pcap" -n 'net 192.168.77.0/24' 2>/dev/null)
    [ -z "$outside" ] || { echo "traffic to the other subnet:"; echo "$outside"; return 1; }
}

capture_start() {
    ip netns exec "$lab_prefix-lan" tcpdump -i br0 -U -n -w "$artifacts/wire.pcap" >/dev/null 2>"$artifacts/tcpdump.err" &
    capture_pid=$!
    waits_for grep -qs listening "$artifacts/tcpdump.err" || lab_fail "tcpdump did not start"
}

capture_stop() {
    kill -INT "$capture_pid" && wait "$capture_pid"
    capture_pid=
}

# Every host address but the program's own is asked for by ARP, each
# neighbour present gets one echo request, and nothing else leaves en0.
case_on_the_wire() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    lab_add_host 02:00:5e:00:00:41 192.168.77.41/24
    local program_mac
    program_mac=$(ip -n "$lab_prefix-app" -br link show en0 | awk '{ print $3 }')
    capture_start
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press Tab space || return 1
    look report "Orvane Gateways Found" && press Return && ends_with 0 || return 1
    capture_stop

    local asked expected
    asked=$(tcpdump -r "$artifacts/wire.pcap" -n "arp and ether src $program_mac" 2>/dev/null |
        sed -n 's/.*Request who-has \([0-9.]*\) tell 192.168.77.10.*/\1/p' | sort -u -t. -k4,4n)
    expected=$(for host in $(seq 1 254); do [ "$host" -ne 10 ] && echo "192.168.77.$host"; done)
    [ "$asked" = "$expected" ] || { echo "ARP asked for:"; diff <(echo "$expected") <(echo "$asked"); return 1; }

    local echoes
    echoes=$(tcpdump -r "$artifacts/wire.pcap" -n "icmp[icmptype] == icmp-echo and ether src $program_mac" 2>/dev/null |
        awk '{ print $5 }' | sed 's/:$//' | sort | uniq -c | awk '{ print $2 "=" $1 }' | tr '\n' ' ')
    [ "$echoes" = "192.168.77.40=1 192.168.77.41=1 " ] || { echo "echo requests: $echoes"; return 1; }

    local other
    other=$(tcpdump -r "$artifacts/wire.pcap" -n \
        "ether src $program_mac and not (arp and arp[24:4] & 0xffffff00 = 0xc0a84d00) and not (icmp and dst net 192.168.77.0/24)" 2>/dev/null)
    [ -z "$other" ] || { echo "also sent:"; echo "$other"; return 1; }
}

# The macOS command set, built for Linux, against stand-in sudo, arp and ping
# that record what they are given; started by an ordinary user from a
# terminal, where the flush goes through sudo.
case_bsd_commands() {
    lab_create
    lab_add_program 192.168.77.10/24
    standins_create
    add_user
    write_standin sudo 'exec "$@"'
    # macOS 15 and later, which let an ordinary user ping every 2 ms; the
    # machine itself and the two gateways answer.
    write_bsd_ping 2 "192.168.77.10 192.168.77.40 192.168.77.41"
    write_standin arp '[ "$1" = -an ] && printf "%b" "$ARP_LISTING"; exit 0'
    export ARP_LISTING='? (192.168.77.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\r\n'\
'\t ? \t((192.168.77.41))\tat 0:8:0:4b:b:5 on en0 ifscope [ethernet]  \n'\
'? (192.168.77.42) at (incomplete) on en0 ifscope [ethernet]\n'\
'? (192.168.77.43) at 00:08:00:4a:1c:2f on en0 ifscope [ethernet]\n'\
'? (192.168.77.44) 0:8:0:4a:1c:2f\n'\
'? (192.168.77.45) at 0:8:0:50:1c:2f on en0 ifscope [ethernet]\n'\
'? (192.168.77.46) at 0:8:0:4F:1C:2F on en1 ifscope [ethernet]\r'\
'? (192.168.77.40) at 0:8:0:4a:1c:2f on en1 ifscope [ethernet]'
    program_terminal=pty
    start_program "$bsd_program" PATH="$standins:$PATH" ARP_LISTING="$ARP_LISTING" COMMAND_LOG="$command_log"
    walk_to_report &&
        reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" "IP: 192.168.77.41 - MAC: 0:8:0:4b:b:5" \
            "IP: 192.168.77.46 - MAC: 0:8:0:4F:1C:2F" "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" || return 1
    press Return
    ends_with 0 || return 1
    bsd_sweep_ran 0.002 "sudo arp -d -i en0 -a" "arp -d -i en0 -a" || return 1
    # The pauses: 2 seconds after the flush, 3 after the last ping, at the
    # least (a loaded machine stretches them; the unit suite pins their
    # lengths); the reads between the pings at a quarter of a second at the
    # least.
    awk '{ time[NR] = $1; read[NR] = $2 == "arp" && $3 == "-an" } END {
            after_flush = time[3] - time[2]; after_pings = time[NR] - time[NR - 1]
            reads = 0; closest = 1000
            for (line = 3; line < NR; line++) {
                if (!read[line]) continue
                if (reads++ && time[line] - last < closest) closest = time[line] - last
                last = time[line]
            }
            printf "pause after the flush %.2f s, after the pings %.2f s; %d reads between the pings, %.2f s apart at the closest\n",
                after_flush, after_pings, reads, closest
            exit !(after_flush >= 2 && after_pings >= 3 && closest >= 0.25) }' \
        "$command_log"
}

# The macOS command set started by an ordinary user from the desktop: the
# flush asks through the system's administrator dialog, osascript, with the
# interface name as the script's argument and never in its text. The
# machine is the subnet's first host, as with Internet Sharing: the local
# network check's one empty datagram still goes onto the LAN, to the
# subnet's broadcast address.
case_bsd_desktop() {
    lab_create
    lab_add_program 192.168.77.1/24
    standins_create
    add_user
    write_standin osascript 'exit 0'
    # macOS 13 and 14, which refuse an interval below 100 ms; the machine
    # itself and the gateway answer.
    write_bsd_ping 100 "192.168.77.1 192.168.77.40"
    write_standin arp '[ "$1" = -an ] && echo "? (192.168.77.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]"; exit 0'
    write_standin sudo 'exit 1'
    program_terminal=none
    local program_mac
    program_mac=$(ip -n "$lab_prefix-app" -br link show en0 | awk '{ print $3 }')
    capture_start
    start_program "$bsd_program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    walk_to_report && reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" || return 1
    press Return
    ends_with 0 &&
        bsd_sweep_ran 0.1 'osascript -e on run argv|do shell script "/usr/sbin/arp -d -i " & quoted form of (item 1 of argv) & " -a" with prompt "Orvane Gateway Finder needs administrator rights to clear the ARP cache of a network interface before the network scan." with administrator privileges|end run en0' ||
        return 1
    capture_stop
    local datagrams
    datagrams=$(tcpdump -r "$artifacts/wire.pcap" -n "udp and ether src $program_mac" 2>/dev/null |
        sed -n 's/.* IP 192\.168\.77\.1\.[0-9]* > \([0-9.]*\): UDP, length \([0-9]*\)$/\1 \2/p')
    [ "$datagrams" = "192.168.77.255.9 0" ] ||
        { echo "datagrams sent:"; tcpdump -r "$artifacts/wire.pcap" -n "udp and ether src $program_mac" 2>/dev/null; return 1; }
}

# The macOS command set where the system refuses the program the local
# network, as macOS does until the user allows it: every send to the subnet,
# its broadcast address and the machine's own address included, fails with
# "No route to host". OK before any answer says that access is not allowed
# yet; Try Again, still refused, says it is denied; and nothing is flushed
# or pinged.
case_bsd_local_network_refused() {
    local_network_refused_lab || return 1
    look asking "Local Network Access" &&
        says asking "The scan needs to reach devices on the local network." "If macOS asks whether" \
            "choose Allow. Then press OK." || return 1
    press Return
    look not-yet "Local Network Access Not Allowed Yet" &&
        says not-yet "macOS has not allowed Orvane Gateway Finder" "Try Again" "Cancel" &&
        never_says not-yet "Denied" || return 1
    # Try Again, the box's default button.
    press Return
    look denied "Local Network Access Denied" &&
        says denied "macOS does not allow Orvane Gateway Finder to reach devices on" "macOS does not ask again." \
            "Privacy & Security" "then start the program again. Exiting." || return 1
    press Return
    ends_with 1 || return 1
    [ ! -s "$command_log" ] || { echo "commands run:"; cat "$command_log"; return 1; }
}

# The same, allowed while the program's box is up, as when the user answers
# macOS's own question with Allow: the box goes by itself, with nothing
# pressed in it, and the scan runs.
case_bsd_local_network_allowed_while_asked() {
    local_network_refused_lab || return 1
    look asking "Local Network Access" || return 1
    lab_in_program ip rule del pref 10 || return 1
    wait_gone "Local Network Access" || return 1
    look report "No Orvane Gateways" && says report "No Orvane Gateways were detected on the network." || return 1
    press Return
    ends_with 0 || return 1
    # As root, the flush needs no sudo, and no interval is refused.
    bsd_sweep_ran 0.002 "arp -d -i en0 -a"
}

# local_network_refused_lab: the macOS command set, with stand-ins that do
# nothing, on a subnet that the system refuses the program (every send fails
# with "No route to host": the subnet is looked up, ahead of the local table,
# in one whose only route is unreachable), walked to Proceed.
local_network_refused_lab() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_in_program ip route add unreachable default table 100 &&
        lab_in_program ip rule add pref 10 to 192.168.77.0/24 lookup 100 &&
        lab_in_program ip rule add pref 20 lookup local &&
        lab_in_program ip rule del pref 0 lookup local || return 1
    standins_create
    local command
    for command in sudo osascript ping arp; do
        write_standin "$command" 'exit 0'
    done
    program_terminal=pty
    start_program "$bsd_program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    greet || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press Tab space
}

# bsd_sweep_ran INTERVAL COMMAND...: the stand-ins were run with these flush
# commands, then a ping of every host of 192.168.77.0/24 at the interval,
# and the listing, in order, with reads of the listing between the pings.
# At 0.1 the first host was pinged at 0.002 first, which ping refused.
bsd_sweep_ran() {
    local interval=$1 commands expected
    shift
    commands=$(cut -d' ' -f2- "$command_log" | sed '$!{/^arp -an$/d}')
    expected=$(
        printf '%s\n' "$@"
        [ "$interval" = 0.002 ] || echo "ping -c 1 -i 0.002 -W 1 192.168.77.1"
        for host in $(seq 1 254); do echo "ping -c 1 -i $interval -W 1 192.168.77.$host"; done
        echo "arp -an"
    )
    [ "$commands" = "$expected" ] ||
        { echo "commands run:"; diff <(echo "$expected") <(echo "$commands") | head -20; return 1; }
}

# An ordinary user on a LAN whose program's table still holds a gateway that
# has left (192.168.77.99), started from the desktop: the stand-in pkexec
# has this test, as root, run the helper it names, as pkexec does once the
# administrator is authenticated. The old entry is flushed and not reported.
case_desktop_flush() {
    desktop_flush_lab || return 1
    local helper
    helper=$(readlink -f "$stage/clear-arp-cache")
    polkit_agent_grants "$helper"
    program_terminal=none
    start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    walk_to_report && reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" && never_says report "$not_cleared" || return 1
    press Return
    ends_with 0 || return 1
    [ "$(cut -d' ' -f2- "$command_log")" = "pkexec --disable-internal-agent $helper en0" ] ||
        { echo "privileged commands:"; cat "$command_log"; return 1; }
}

# The same, with the dialog dismissed: the sweep goes on, and the report,
# with the old entry still in the table, follows and says so.
case_desktop_flush_refused() {
    desktop_flush_lab || return 1
    write_standin pkexec 'echo "Error executing command as another user: Not authorized" >&2; exit 126'
    program_terminal=none
    start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    walk_to_report &&
        reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" "IP: 192.168.77.99 - MAC: 0:8:0:4a:99:99" &&
        says report "$not_cleared" || return 1
    press Return
    ends_with 0 || return 1
    grep -q "pkexec --disable-internal-agent .*/clear-arp-cache en0$" "$command_log" ||
        { echo "no pkexec:"; cat "$command_log"; return 1; }
}

# The same user started from a terminal: the flush goes through sudo, which
# asks there (here a stand-in that records and refuses), and not pkexec.
case_terminal_flush() {
    desktop_flush_lab || return 1
    write_standin pkexec 'exit 126'
    write_standin sudo 'exit 1'
    program_terminal=pty
    start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    walk_to_report && says report "$not_cleared" || return 1
    press Return
    ends_with 0 || return 1
    [ "$(cut -d' ' -f2- "$command_log")" = "sudo ip -4 neigh flush dev en0" ] ||
        { echo "privileged commands:"; cat "$command_log"; return 1; }
}

# The flush helper as pkexec runs it, as root, in the program's namespace:
# every name the program would not hand it is refused, the kernel's reading
# of aliases ("en0:x" as en0) included, and the IPv4 entry stays; en0 itself
# loses its IPv4 neighbours and keeps its IPv6 ones.
case_helper_names() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_in_program sysctl -qw net.ipv6.conf.en0.disable_ipv6=0 &&
        lab_in_program ip -4 neigh replace 192.168.77.99 lladdr 00:08:00:4a:99:99 dev en0 nud stale &&
        lab_in_program ip -6 neigh replace fd00::99 lladdr 00:08:00:4a:99:98 dev en0 nud stale || return 1
    local helper name status
    helper=$(dirname "$program")/clear-arp-cache
    for name in 'en0:x' 'en0:$(id)' 'en0:' 'en0 ' '-en0' 'eeeeeeeeeeeeeeee' '/' 'en0/..'; do
        lab_in_program "$helper" "$name" 2>"$artifacts/helper.err"
        status=$?
        [ $status -eq 1 ] || { echo "\"$name\": status $status"; return 1; }
        ! grep -qF -- "$name" "$artifacts/helper.err" || { echo "\"$name\" echoed:"; cat "$artifacts/helper.err"; return 1; }
        lab_in_program ip -4 neigh show dev en0 | grep -q '^192\.168\.77\.99 ' ||
            { echo "\"$name\" flushed the IPv4 entry"; return 1; }
    done
    lab_in_program "$helper" en0 || { echo "en0: status $?"; return 1; }
    [ -z "$(lab_in_program ip -4 neigh show dev en0)" ] || { echo "en0 kept:"; lab_in_program ip -4 neigh show dev en0; return 1; }
    lab_in_program ip -6 neigh show dev en0 | grep -q '^fd00::99 ' || { echo "en0 lost its IPv6 neighbour"; return 1; }
}

# An ordinary user starts the program with "&" from an interactive shell in
# a terminal: in the background, where sudo's prompt would stop it, the
# flush asks through pkexec (here a stand-in that grants), nothing stops,
# and the report and the shell's job status follow.
case_background_start() {
    desktop_flush_lab || return 1
    local helper
    helper=$(readlink -f "$stage/clear-arp-cache")
    polkit_agent_grants "$helper"
    write_standin sudo 'exit 1'
    start_in_background_of_shell || return 1
    walk_to_report && reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" || return 1
    background_program_ends || return 1
    [ "$(cut -d' ' -f2- "$command_log")" = "pkexec --disable-internal-agent $helper en0" ] ||
        { echo "privileged commands:"; cat "$command_log"; return 1; }
}

# The same start with the real pkexec and polkitd where no graphical agent
# runs (a bare window manager, ssh -X): pkexec must not ask on the
# terminal, where the background job would stop at its prompt. The flush
# is refused at once, and the report, with the old entry, says so.
case_background_no_agent() {
    desktop_flush_lab && polkit_start || return 1
    start_in_background_of_shell || return 1
    walk_to_report &&
        reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" "IP: 192.168.77.99 - MAC: 0:8:0:4a:99:99" &&
        says report "$not_cleared" || return 1
    background_program_ends
}

# start_in_background_of_shell: an interactive bash in a terminal, as
# $program_user, that starts the program with "&" and reports its status.
start_in_background_of_shell() {
    mkfifo "$stage/typed" || return 1
    lab_in_program env SHELL=/bin/bash script --quiet --return --command \
        "$(as_user) PS1='$ ' bash --norc --noprofile -i" /dev/null <"$stage/typed" >"$artifacts/shell.out" 2>&1 &
    program_pid=$!
    exec {typed}>"$stage/typed"
    printf '%s\n' "DISPLAY=$DISPLAY XDG_RUNTIME_DIR=$runtime_dir PATH=$standins:\$PATH COMMAND_LOG=$command_log $program &" \
        'wait $!; echo "program status: $?"' >&$typed
}

# background_program_ends: at the report nothing is stopped; after OK the
# shell reports status 0 and nothing is stopped; then the shell ends.
background_program_ends() {
    nothing_stopped || return 1
    press Return
    comes_into "$artifacts/shell.out" 'program status: [0-9]' "the program did not end" || return 1
    grep -aq 'program status: 0' "$artifacts/shell.out" || { cat -v "$artifacts/shell.out"; return 1; }
    nothing_stopped || return 1
    echo exit >&$typed
    exec {typed}>&-
}

# comes_into FILE PATTERN WHAT: waits for a line of FILE to match PATTERN;
# else says WHAT and shows the file.
comes_into() {
    waits_for grep -aq -- "$2" "$1" || { echo "$3:"; cat -v "$1"; return 1; }
}

# nothing_stopped: no process that the case started is stopped.
nothing_stopped() {
    local stopped
    stopped=$(ps -o pid=,stat=,args= -p "$(process_tree "$program_pid" | paste -sd,)" | awk '$2 ~ /T/')
    [ -z "$stopped" ] || { echo "stopped: $stopped"; return 1; }
}

# More live neighbours than the system's neighbour table holds: a /21 whose
# 2,045 other addresses one gateway answers for. The table is the whole
# system's, with the limit of the first namespace, which the program's own
# cannot read; there the kernel's default, 1,024, stands in, so the case
# needs the machine to have that limit (under CI it sets the kernel's
# defaults for its run). The report says the table was full.
case_full_neighbour_table() {
    fills_the_machines_table "fills it to its limit for about 30 seconds" || return 1
    kernel_default_neighbour_limits || return 1
    lab_create
    lab_add_program 10.78.0.1/21
    lab_add_host 00:08:00:4a:1c:2f 10.78.0.2/21
    answers_for_all 10.78.0.0/21 10.78.0.1 || return 1
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && says confirmation "Total Hosts to be pinged: 2046" && press Tab space ||
        return 1
    # The limit is shown in the machine's first network namespace alone: in
    # the program's, the kernel's default is taken, and the report says so.
    look report "Orvane Gateways Found" && says report "The following Orvane Gateways were detected:" &&
        reads_in_report "The system's neighbour table may have been full, so some Orvane Gateways may be missing." ||
        { echo "no note that the table may have been full:"; sed 's/^/  | /' "$artifacts/report.txt"; return 1; }
    never_says report "$not_cleared" || return 1
    local resolved
    resolved=$(lab_in_program ip -4 neigh show dev en0 | grep -c lladdr)
    echo "resolved neighbours at the report: $resolved of 2045"
    [ "$resolved" -lt 2045 ] || { echo "the table was not full"; return 1; }
    press Return
    ends_with 0
}

# An ordinary user starts the program from the desktop, with the real pkexec
# and polkitd, and polkit's own text agent answering for the program as the
# desktop's dialog does, with the right password or a wrong one: the right
# one flushes the old entry; a wrong one is refused, and the report says the
# cache could not be cleared. polkit takes the case's user, given a password,
# as its administrator.
case_desktop_flush_right_password() {
    polkit_password_case "$program_password"
}

case_desktop_flush_wrong_password() {
    polkit_password_case "not-$program_password"
}

polkit_password_case() {
    local typed_password=$1
    desktop_flush_lab || return 1
    echo "$program_user:$program_password" | chpasswd || return 1
    # Written before polkitd starts where the case starts it; a polkitd that
    # already runs reads it anew at once, seconds before the flush asks.
    polkit_rule=/etc/polkit-1/rules.d/49-$program_user.rules
    cat >"$polkit_rule" <<RULE
polkit.addAdminRule(function(action, subject) {
    if (subject.user == "$program_user")
        return ["unix-user:$program_user"];
});
RULE
    polkit_start || return 1
    program_terminal=none
    start_program "$program" PATH="$standins:$PATH"
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" || return 1
    # pkexec asks for the process that started it: the program's own.
    local program_process
    program_process=$(ps -o pid=,comm= -p "$(process_tree "$program_pid" | paste -sd,)" |
        awk '$2 ~ /^orvane-gateway/ { print $1 }')
    [ -n "$program_process" ] || { echo "no program process"; return 1; }
    mkfifo "$stage/agent-typed" "$stage/agent-ready" || return 1
    # The shell hands the ready descriptor on to the agent by exec: a shell
    # that stayed would hold it open after the agent closed it.
    env SHELL=/bin/bash script --quiet --return --command \
        "exec pkttyagent --process $program_process --notify-fd 5 5>$stage/agent-ready" /dev/null \
        <"$stage/agent-typed" >"$artifacts/agent.out" 2>&1 &
    exec {agent_typed}>"$stage/agent-typed"
    # The agent closes that descriptor once it is registered.
    timeout $((give_up_at > SECONDS ? give_up_at - SECONDS : 1)) cat "$stage/agent-ready" >/dev/null ||
        { echo "the agent did not say it was registered:"; cat -v "$artifacts/agent.out"; return 1; }
    press Tab space
    comes_into "$artifacts/agent.out" 'Password:' "the agent was not asked" || return 1
    printf '%s\n' "$typed_password" >&$agent_typed
    look report "Orvane Gateways Found" || return 1
    if [ "$typed_password" = "$program_password" ]; then
        reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" && never_says report "$not_cleared" || return 1
    else
        reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" "IP: 192.168.77.99 - MAC: 0:8:0:4a:99:99" &&
            says report "$not_cleared" || return 1
    fi
    exec {agent_typed}>&-
    press Return
    ends_with 0
}

# An ordinary user's program on a LAN with one gateway, whose table holds a
# stale entry of another that is gone; stand-in commands go in $standins.
desktop_flush_lab() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    lab_in_program ip neigh replace 192.168.77.99 lladdr 00:08:00:4a:99:99 dev en0 nud stale
    standins_create
    add_user
}

# Through the windows to Proceed, with the default choices.
start_the_scan() {
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press Tab space
}

# Through the windows to a report of gateways found, with the default choices.
walk_to_report() {
    start_the_scan && look report "Orvane Gateways Found"
}

# reports LINE...: the report names exactly these gateways, in this order.
reports() {
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$(gateway_lines report)" = "$expected" ] || { echo "report lines:"; gateway_lines report; return 1; }
}

# polkit_agent_grants HELPER: a stand-in pkexec that hands its command to this
# test, which runs it as root in the program's namespace if it is HELPER with
# one argument behind pkexec's --disable-internal-agent, and answers with its
# status (126, refused, otherwise).
polkit_agent_grants() {
    local helper=$1
    mkfifo -m 666 "$standins/request" "$standins/reply"
    write_standin pkexec "printf '%s\\n' \"\$@\" >'$standins/request'; read status <'$standins/reply'; exit \"\$status\""
    (
        mapfile -t request <"$standins/request"
        status=126
        if [ ${#request[@]} -eq 3 ] && [ "${request[0]}" = --disable-internal-agent ] &&
            [ "${request[1]}" = "$helper" ]; then
            lab_in_program "${request[@]:1}"
            status=$?
        fi
        echo "$status" >"$standins/reply"
    ) &
}

# A folder for stand-in commands, and the log they write, which the program's
# user may write to.
standins_create() {
    standins="$stage/standins"
    command_log="$stage/commands.log"
    mkdir -p "$standins"
    : >"$command_log"
    chmod 666 "$command_log"
}

# write_standin NAME BODY: a stand-in command that logs its argument vector
# with the time, on one line ("|" for a line break), then runs BODY. Its
# log line starts no process: a sweep runs a stand-in for every address.
# (EPOCHREALTIME writes the locale's decimal point: made a dot.)
write_standin() {
    cat >"$standins/$1" <<STANDIN
#!/bin/bash
arguments="\$*"
echo "\${EPOCHREALTIME/,/.} $1 \${arguments//\$'\\n'/|}" >>"\$COMMAND_LOG"
$2
STANDIN
    chmod 755 "$standins/$1"
}

# write_bsd_ping SHORTEST [ANSWERING] [SENDTO_ERROR]: a stand-in for
# macOS's ping (network_cmds ping.c) that answers as it does, in its words,
# status and time, for "ping -c 1 [-i SECONDS] -W MS ADDRESS". SHORTEST is
# the shortest interval in milliseconds that the system lets an ordinary
# user set (2 from network_cmds 696, macOS 15; 100 before): below it ping
# refuses while it reads its options, before sending anything, with status
# 77 (EX_NOPERM). Otherwise it sends, and an address of ANSWERING (a list
# of addresses, blank-separated) replies at once; any other waits the
# interval (1 s unless -i says less), then the reply wait, and ends with 2.
# With SENDTO_ERROR its request cannot leave: it says "ping: sendto: ..."
# and waits all the same, as the real one counts the request sent.
write_bsd_ping() {
    write_standin ping "shortest=$1 answering='${2:-}' sendto_error='${3:-}'"'
interval=1000 wait=10000
while [ $# -gt 1 ]; do
    case $1 in
        -c) shift ;;
        # Seconds, read as ping does: whole milliseconds, the rest dropped.
        -i) whole=${2%%.*} fraction=
            case $2 in *.*) fraction=${2#*.} ;; esac
            fraction=${fraction}000
            fraction=${fraction%"${fraction#???}"}
            interval=$((${whole:-0} * 1000 + 1$fraction - 1000)); shift ;;
        -W) wait=$2; shift ;;
    esac
    shift
done
address=$1
if [ "$interval" -lt "$shortest" ] && [ "$(id -u)" != 0 ]; then
    echo "ping: -i interval too short: Operation not permitted" >&2
    exit 77
fi
echo "PING $address ($address): 56 data bytes"
[ -n "$sendto_error" ] && echo "ping: sendto: $sendto_error" >&2
case " $answering " in
    *" $address "*)
        [ -z "$sendto_error" ] && {
            echo "64 bytes from $address: icmp_seq=0 ttl=64 time=0.100 ms"
            printf "\n--- %s ping statistics ---\n1 packets transmitted, 1 packets received, 0.0%% packet loss\n" "$address"
            exit 0
        } ;;
esac
# The interval, then the reply wait: seconds, and milliseconds in 3 digits.
milliseconds=$(((interval + wait) % 1000 + 1000))
sleep "$(((interval + wait) / 1000)).${milliseconds#1}"
printf "\n--- %s ping statistics ---\n1 packets transmitted, 0 packets received, 100.0%% packet loss\n" "$address"
exit 2'
}

# The .deb built from this tree: lintian and the AppStream validator find
# nothing above information, its dependencies, desktop entry and helper are
# in place; then it is installed with what the machine has, run from where
# it installs as a user would, from the desktop, and removed afterwards.
case_installed_package() {
    dpkg-query -W orvane-gateway-finder >/dev/null 2>&1 &&
        { echo "orvane-gateway-finder is installed on this machine already: not replacing it"; return 1; }
    local package_dir="$artifacts/package"
    cpack -G DEB --config "$ORVANE_BUILD_DIR/CPackConfig.cmake" -B "$package_dir" >"$artifacts/cpack.log" 2>&1 ||
        { cat "$artifacts/cpack.log"; return 1; }
    local deb
    deb=$(ls "$package_dir"/orvane-gateway-finder_*.deb)
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in iproute2 iputils-ping pkexec qt6-qpa-plugins libqt6svg6 libqt6widgets6 libqt6network6; do
        [[ ", $depends," == *", $needed"[\ ,]* ]] || { echo "Depends lacks $needed: $depends"; return 1; }
    done
    [[ ", $depends," != *", sudo"[\ ,]* && ", $(dpkg-deb -f "$deb" Recommends)," == *", sudo,"* ]] ||
        { echo "sudo is not recommended alone: Depends $depends"; return 1; }
    # In the stage: lintian leaves files of its own in its temporary folder.
    TMPDIR=$stage lintian --fail-on error,warning --display-info "$deb" >"$artifacts/lintian.log" 2>&1 ||
        { echo "lintian:"; cat "$artifacts/lintian.log"; return 1; }
    dpkg-deb -x "$deb" "$artifacts/contents"
    appstreamcli validate-tree --no-net "$artifacts/contents" >"$artifacts/appstream.log" 2>&1 &&
        ! grep -qE '^ *[EW]: ' "$artifacts/appstream.log" ||
        { echo "appstreamcli:"; cat "$artifacts/appstream.log"; return 1; }
    [ -x "$artifacts/contents/usr/libexec/orvane-gateway-finder/clear-arp-cache" ] || { echo "no flush helper"; return 1; }
    grep -qF '>/usr/libexec/orvane-gateway-finder/clear-arp-cache<' \
        "$artifacts/contents/usr/share/polkit-1/actions/org.orvane.gateway-finder.policy" ||
        { echo "the polkit action does not name the installed helper"; return 1; }
    desktop-file-validate --no-hints "$artifacts/contents/usr/share/applications/orvane-gateway-finder.desktop" ||
        return 1

    # With what the machine has: the case downloads nothing, and leaves
    # nothing installed but the package, which it removes again. apt-get's
    # simulation names what the package would bring in, and dpkg installs it
    # once that is nothing (apt-get's --no-download refuses a .deb given by
    # its path); scripts/install-dependencies --tests installs it all.
    local lacking
    lacking=$(apt-get install -s "$deb" 2>&1 | awk '$1 == "Inst" && $2 != "orvane-gateway-finder" { print $2 }')
    if [ -n "$lacking" ]; then
        echo "the package needs what this machine does not have:" $lacking
        [ "${CI:-}" = true ] && return 1
        echo "skipped"
        exit 77
    fi
    package_installed=true
    : >"$stage/package"
    DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$artifacts/dpkg.log" 2>&1 || { cat "$artifacts/dpkg.log"; return 1; }
    [ -x /usr/bin/orvane-gateway-finder ] || { echo "not installed in /usr/bin"; return 1; }

    # Started from the desktop by an ordinary user: the installed program runs
    # the installed helper through the real pkexec, which polkit allows for
    # the package's own action alone, and the old entry is flushed.
    desktop_flush_lab && polkit_allows_user || return 1
    program_terminal=none
    start_program /usr/bin/orvane-gateway-finder
    greet || return 1
    local window
    window=$(wait_window "Select Network Interface") || return 1
    # Read whole first: grep -q would quit after the first line, and the rest
    # of the icon's 50 KB would end xprop by SIGPIPE, a failure under pipefail.
    [[ $(xprop -id "$window" _NET_WM_ICON) == *"Icon ("* ]] || { echo "the window has no icon"; return 1; }
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && press Tab space || return 1
    look report "Orvane Gateways Found" && reports "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f" || return 1
    press Return
    ends_with 0
}

# polkit_start: a system bus and polkitd on it, where none runs.
polkit_start() {
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId >/dev/null 2>&1 && return 0
    # No bus answers. One may still be there, only slow: its socket is then
    # left alone. A socket and pid file of a bus that is gone would stop a new
    # one from starting.
    local bus_process
    bus_process=$(cat /run/dbus/pid 2>/dev/null)
    if ss -Hxl | awk '{ print $5 }' | grep -qx /run/dbus/system_bus_socket ||
        { [ -n "$bus_process" ] && kill -0 "$bus_process" 2>/dev/null; }; then
        echo "a system bus is there but does not answer"
        return 1
    fi
    rm -f /run/dbus/pid /run/dbus/system_bus_socket
    mkdir -p /run/dbus
    system_bus_pid=$(dbus-daemon --system --fork --print-pid) || return 1
    note_started "$system_bus_pid"
    echo "$system_bus_pid" >"$stage/bus"
    /usr/lib/polkit-1/polkitd --no-debug >"$artifacts/polkitd.log" 2>&1 &
    waits_for polkit_on_the_bus || { echo "polkitd did not start:"; cat "$artifacts/polkitd.log"; return 1; }
}

polkit_on_the_bus() {
    [[ $(dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null) == *"boolean true"* ]]
}

# polkit_allows_user: the system's polkit lets this case's user run the
# helper's action without authenticating, as the administrator dialog does
# once answered; any other command line still needs an administrator.
polkit_allows_user() {
    polkit_start || return 1
    polkit_rule=/etc/polkit-1/rules.d/49-$program_user.rules
    cat >"$polkit_rule" <<RULE
polkit.addRule(function(action, subject) {
    if (action.id == "org.orvane.gateway-finder.clear-arp-cache" && subject.user == "$program_user")
        return polkit.Result.YES;
});
RULE
    # A polkit that is already running reads its rules anew when they change;
    # it has once it grants the action to a process of the user.
    $(as_user) sleep infinity &
    local subject=$! granted=false
    waits_for pkcheck --action-id org.orvane.gateway-finder.clear-arp-cache --process "$subject" >/dev/null 2>&1 &&
        granted=true
    kill "$subject"
    wait "$subject" 2>/dev/null
    $granted || echo "polkit did not take the rule"
    $granted
}

# fills_the_machines_table WHAT: the kernel's neighbour table is the whole
# machine's, so a case that crowds it evicts the entries of the machine's
# own networks and its containers while it runs. Such a case runs under CI,
# or where ORVANE_E2E_FILL_NEIGHBOUR_TABLE=1 asks for it; otherwise it says
# what it would do and skips.
fills_the_machines_table() {
    [ "${CI:-}" = true ] || [ "${ORVANE_E2E_FILL_NEIGHBOUR_TABLE:-}" = 1 ] && return 0
    echo "this case $1, the machine's own entries among those it evicts;"
    echo "set ORVANE_E2E_FILL_NEIGHBOUR_TABLE=1 to run it: skipped"
    exit 77
}

# A busy /20 on a long sweep: 256 live neighbours after the first gateway,
# and the program's en0 made to age its entries within seconds (stale 2 to
# 6 seconds after the reply, collected once idle for 5), as a sweep of a
# few minutes ages them by default. The kernel's periodic collection drops
# the first gateway's entry long before the sweep ends: it is reported all
# the same, and so is the last gateway.
case_busy_site() {
    fills_the_machines_table "puts some 4,000 entries into it for about 30 seconds" || return 1
    lab_create
    lab_add_program 10.79.0.1/20
    lab_in_program sysctl -qw net.ipv4.neigh.en0.base_reachable_time_ms=4000 \
        net.ipv4.neigh.en0.delay_first_probe_time=1 net.ipv4.neigh.en0.gc_stale_time=5 || return 1
    lab_add_host 00:08:00:4b:20:11 10.79.0.2/20
    lab_add_host 02:00:5e:00:01:01 10.79.1.1/20
    # The crowd takes 10.79.1.0 to 10.79.1.255 for its own and answers ARP
    # and pings for each.
    ip -n "${lab_namespaces[-1]}" route replace local 10.79.1.0/24 dev lo || return 1
    lab_add_host 00:08:00:4f:10:ff 10.79.15.250/20
    # The neighbours know the program's address for good, so that none asks
    # for it again and so refreshes the program's entry for it.
    local program_mac namespace
    program_mac=$(ip -n "$lab_prefix-app" -br link show en0 | awk '{ print $3 }')
    for namespace in "${lab_namespaces[@]:2}"; do
        ip -n "$namespace" neigh replace 10.79.0.1 lladdr "$program_mac" dev eth0 nud permanent || return 1
    done
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" && says confirmation "Total Hosts to be pinged: 4094" && press Tab space ||
        return 1
    look report "Orvane Gateways Found" || return 1
    # The premise: the kernel has dropped the first gateway's entry by the
    # report, so that only what the sweep read on its way can report it.
    local entry
    entry=$(lab_in_program ip -4 neigh show 10.79.0.2)
    [ -z "$entry" ] || { echo "the first gateway's entry is still there at the report: $entry"; return 1; }
    reports "IP: 10.79.0.2 - MAC: 0:8:0:4b:20:11" "IP: 10.79.15.250 - MAC: 0:8:0:4f:10:ff" || return 1
    press Return
    ends_with 0
}

# The network goes away before the sweep (the interface loses its address
# and goes down, as when Wi-Fi drops): the link is down when the pings are
# to begin, and the scan fails within seconds, saying so, rather than
# report that no gateway was found. It goes at the confirmation, which
# reads nothing of the interface.
case_interface_down() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && press Tab space || return 1
    look confirmation "Network Scan Info" || return 1
    lab_in_program ip addr flush dev en0 && lab_in_program ip link set en0 down || return 1
    press Tab space
    look failed "Scan Failed" &&
        says failed "The network scan could not be completed." "was down when the scan began" \
            "so no device of the subnet could be reached." || return 1
    press Return
    ends_with 1
}

# A desktop with a panel along the foot of its screen that reserves 200
# pixels there (_NET_WM_STRUT_PARTIAL, as a taskbar does), and a report
# too long for a message box: 20 times over, every window and box, the long
# report among them, stands whole inside the window manager's work area,
# frame and title bar included, however the window manager placed it first.
# The 20 runs are four cases of five, on desktops of their own, side by side.
for part in 1 2 3 4; do
    eval "case_windows_on_the_work_area_$part() { windows_on_the_work_area 5; }"
done

# windows_on_the_work_area RUNS: the case above, RUNS times on one desktop.
windows_on_the_work_area() {
    lab_create
    lab_add_program 192.168.77.10/30
    standins_create
    # The system's own ip, with 120 gateways more in the table's listing.
    write_standin ip '/sbin/ip "$@" || exit
[ "$*" = "-4 neigh show nud all" ] || exit 0
host=1
while [ $host -le 120 ]; do echo "10.1.0.$host dev en1 lladdr 00:08:00:4a:1c:2f STALE"; host=$((host + 1)); done'
    panel_start 200 || return 1
    local run title
    for run in $(seq 1 "$1"); do
        start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
        for title in "Orvane Gateway Finder" "Select Network Interface" "Network Scan Info" "Scanning Network" \
            "Orvane Gateways Found"; do
            stands_whole "$title" || { echo "run $run"; import -window root "$artifacts/run-$run.png"; return 1; }
            case $title in
            "Orvane Gateway Finder" | "Orvane Gateways Found") press Return ;;
            "Select Network Interface" | "Network Scan Info") press Tab space ;;
            esac
        done
        ends_with 0 || return 1
    done
    echo "$1 runs, every window whole inside the work area $(work_area | tr ' ' ,)"
}

# Started 10 times on the same screen, the greeting and the box after it
# each stand at one place, every time: the top-left corner of the frame
# where the window's own area, in the middle of the screen (each half
# rounded down), has its own. The window manager's frame and title bar
# arrive only after a box is first placed; they must never count.
case_greeting_at_one_place() {
    lab_create
    lab_add_program 203.0.113.10/24
    local run title place
    local -A places=()
    for run in $(seq 1 10); do
        start_program
        for title in "Orvane Gateway Finder" "No Interfaces Found"; do
            place=$(centred_frame "$title") || { import -window root "$artifacts/run-$run.png"; return 1; }
            [ -z "${places[$title]:-}" ] || [ "${places[$title]}" = "$place" ] ||
                { echo "run $run: \"$title\" at $place, before at ${places[$title]}"; return 1; }
            places[$title]=$place
            press Return
        done
        ends_with 0 || return 1
    done
    for title in "Orvane Gateway Finder" "No Interfaces Found"; do
        echo "10 runs, \"$title\" each time at ${places[$title]}"
    done
}

# centred_frame TITLE: the window of that title, once shown, has the
# top-left corner of its frame where its own area would have it in the
# middle of the screen; prints where that is.
centred_frame() {
    local id x y width height left right top bottom screen_width screen_height
    id=$(wait_window "$1") || return 1
    read -r x y width height < <(xwininfo -id "$id" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { print x, y, w, h }')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r screen_width screen_height < <(xwininfo -root | awk '/^  Width/ { w = $2 } /^  Height/ { h = $2 } END { print w, h }')
    local frame="$((x - left)),$((y - top))"
    local centred="$((screen_width / 2 - width / 2)),$((screen_height / 2 - height / 2))"
    [ "$frame" = "$centred" ] ||
        { echo "\"$1\" (${width}x$height) has its frame at $frame, not at $centred"; return 1; }
    echo "$frame"
}

# panel_start HEIGHT: a panel window along the foot of the screen that
# reserves HEIGHT pixels, once the window manager's work area leaves them out.
panel_start() {
    local height=$1 screen_height
    screen_height=$(xwininfo -root | awk '/^  Height:/ { print $2 }')
    xmessage -geometry "1024x$height+0+$((screen_height - height))" -name ogf-panel panel >/dev/null 2>&1 &
    waits_for shown ogf-panel || { echo "no panel window"; return 1; }
    xprop -id "$shown_id" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "0,0,0,$height,0,0,0,0,0,0,0,1023"
    waits_for work_area_is "0 0 1024 $((screen_height - height))" || { echo "the work area stayed $(work_area)"; return 1; }
}

work_area_is() {
    [ "$(work_area)" = "$1" ]
}

# work_area: x, y, width and height of the window manager's work area.
work_area() {
    xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{ print $1, $2, $3, $4 }'
}

# stands_whole TITLE: the window of that title, once shown, stands with its
# frame whole inside the work area.
stands_whole() {
    local id x y width height left right top bottom area
    id=$(wait_window "$1") || return 1
    read -r x y width height < <(xwininfo -id "$id" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /^  Width/ { w = $2 } /^  Height/ { h = $2 } END { print x, y, w, h }')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r -a area < <(work_area)
    local frame_x=$((x - left)) frame_y=$((y - top)) frame_width=$((width + left + right))
    local frame_height=$((height + top + bottom))
    if [ $frame_x -lt "${area[0]}" ] || [ $frame_y -lt "${area[1]}" ] ||
        [ $((frame_x + frame_width)) -gt $((area[0] + area[2])) ] ||
        [ $((frame_y + frame_height)) -gt $((area[1] + area[3])) ]; then
        echo "\"$1\" stands at ${frame_x},${frame_y} ${frame_width}x${frame_height}, outside the work area ${area[*]}"
        return 1
    fi
}

# The same with the macOS command set, whose ping ends as for no reply when
# its request cannot leave, and says so: stand-in commands that answer as
# macOS's do with the interface down (the flush and the listing work; every
# ping writes "ping: sendto: Network is down" and ends with 2).
case_bsd_interface_down() {
    lab_create
    lab_add_program 192.168.77.10/24
    standins_create
    write_standin sudo 'exit 0'
    write_standin arp 'exit 0'
    write_bsd_ping 2 "" "Network is down"
    program_terminal=pty
    start_program "$bsd_program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    start_the_scan || return 1
    look failed "Scan Failed" &&
        says failed "The network scan could not be completed." "No address of the subnet could be pinged." \
            "A ping could not send its request:" "ping: sendto: Network is down" || return 1
    press Return
    ends_with 1
}

# A firewall on the program's own machine that stops its echo requests,
# by an nftables rule in the program's namespace: a reject, which ping
# reports ("ping: sendmsg: Operation not permitted") though it ends as for
# no reply, or a drop, of which ping says nothing, and after which the
# neighbour table holds no entry for the address pinged. Either way the
# scan fails, saying why, rather than report that no gateway was found.
case_firewall_rejects() {
    firewall_case reject "No address of the subnet could be pinged." "A ping could not send its request:" \
        "ping: sendmsg: Operation not permitted" "firewall on this computer may be stopping them."
}

case_firewall_drops() {
    firewall_case drop "The system sent no request to the addresses of the subnet" \
        "firewall on this computer may be stopping them."
}

# firewall_case VERDICT TEXT...: the scan behind a rule with that verdict
# for the program's echo requests fails with these texts.
firewall_case() {
    local verdict=$1
    shift
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    firewall "$verdict" || return 1
    start_program
    start_the_scan || return 1
    look failed "Scan Failed" && says failed "The network scan could not be completed." "$@" || return 1
    press Return
    ends_with 1
}

# A subnet where nothing answers: every ping goes unanswered and every
# address's resolution fails, which is no failure of the scan: none found.
case_silent_subnet() {
    lab_create
    lab_add_program 10.77.0.5/24
    start_program
    start_the_scan || return 1
    look report "No Orvane Gateways" && says report "No Orvane Gateways were detected on the network." &&
        never_says report "could not be pinged" || return 1
    press Return
    ends_with 0
}

# Machines as people have them, where the first address pinged is not on
# the chosen interface's link: the scan works, and finds the gateway.

# A laptop on one LAN by cable (en0) and by Wi-Fi (here en1), the Wi-Fi
# address chosen: the system sends the pings through the cable, and the
# neighbours' entries stand under en0.
case_dual_homed() {
    lab_create
    lab_add_program 192.168.77.20/24
    lab_add_program_interface en1 192.168.77.21/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    # The setup as a laptop has it: the subnet goes out of the cable, en0.
    # (The entry itself may be collected by the time the report is read.)
    lab_in_program ip -4 route get 192.168.77.40 | grep -q ' dev en0 ' ||
        { echo "the subnet is not sent out of en0:"; lab_in_program ip -4 route; return 1; }
    start_program
    pass_greeting && choose_address "- 192.168.77.21 (Subnet Mask: 255.255.255.0)" || return 1
    finds_the_gateway "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f"
}

# Two addresses of one subnet on en0, the second chosen: the first address
# pinged is the machine's own, which answers through lo.
case_same_subnet_address() {
    lab_create
    lab_add_program 192.168.77.1/24 192.168.77.7/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    start_program
    pass_greeting && choose_address "- 192.168.77.7 (Subnet Mask: 255.255.255.0)" || return 1
    finds_the_gateway "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f"
}

# A container bridge of the machine's own whose /28 lies inside the LAN's
# /24: its own address is the first pinged, and the next ones go to the
# bridge, where one container lives, not to the LAN. The bridge's
# broadcast address, 192.168.90.15, is one that ping will not ping.
case_container_bridge() {
    lab_create
    lab_add_program 192.168.90.10/24
    lab_add_container_bridge br-ogf 192.168.90.1/28 02:42:ac:11:00:05 192.168.90.5/28 || return 1
    lab_add_host 00:08:00:4a:1c:2f 192.168.90.40/24
    start_program
    start_the_scan || return 1
    finds_the_gateway "IP: 192.168.90.40 - MAC: 0:8:0:4a:1c:2f" "could not be pinged"
}

# An address of the LAN's subnet on lo (a service address, say), which the
# kernel resolves nothing for: it is the first pinged.
case_loopback_address() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_in_program ip addr add 192.168.77.1/32 dev lo || return 1
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    start_program
    pass_greeting || return 1
    look selection "Select Network Interface" && says selection "- 192.168.77.1 (Subnet Mask: 255.255.255.255)" ||
        return 1
    press Down
    look selection-second "Select Network Interface" &&
        says selection-second "- 192.168.77.10 (Subnet Mask: 255.255.255.0)" || return 1
    press Tab space
    look confirmation "Network Scan Info" && says confirmation "Scanning subnet: 192.168.77.0/24" && press Tab space ||
        return 1
    finds_the_gateway "IP: 192.168.77.40 - MAC: 0:8:0:4a:1c:2f"
}

# choose_address TEXT: the option of the selection window that reads TEXT
# (the first shown, or the next: the platform gives the order), then
# Proceed.
choose_address() {
    choose_option "$1" && press Tab space
}

# choose_option TEXT: the same, to the confirmation.
choose_option() {
    look selection "Select Network Interface" || return 1
    read_back selection || return 1
    if ! grep -qF -- "$1" "$artifacts/selection.txt"; then
        press Down
        look selection "Select Network Interface" && says selection "$1" || return 1
    fi
    press Tab space
    look confirmation "Network Scan Info"
}

# finds_the_gateway LINE [NOTE]: the report lists that one gateway, with
# no note but NOTE, and the program ends with status 0.
finds_the_gateway() {
    look report "Orvane Gateways Found" && [ "$(gateway_lines report)" = "$1" ] ||
        { echo "report lines:"; gateway_lines report 2>/dev/null; return 1; }
    local note
    for note in "The network link was lost" "could not be pinged" "$not_cleared"; do
        if [ "$note" = "${2:-}" ]; then says report "$note"; else never_says report "$note"; fi || return 1
    done
    press Return
    ends_with 0
}

# The link lost mid-sweep, on a /22 with two gateways at its start and one
# at its end: the cable pulled (the far end of en0's veth set down, so the
# carrier goes while address and route stay), or the interface taken down.
# The system drops en0's entries with the link; the report still lists the
# two gateways that answered before, says that the link was lost, and never
# names the one the sweep did not reach.
case_carrier_lost() {
    link_lost_case pull_the_cable
}

case_link_taken_down() {
    link_lost_case take_en0_down
}

pull_the_cable() {
    lab_cut_link "$lab_program_port"
}

take_en0_down() {
    lab_in_program ip link set en0 down
}

# link_lost_case FUNCTION: the scan, with FUNCTION run once both early
# gateways were resolved and the scan has seen them: through the table's
# monitor where it runs, else by a read of the table that has started since
# (through a stand-in ip that logs each run of the system's own).
link_lost_case() {
    lab_create
    lab_add_program 10.80.0.1/22
    lab_add_host 00:08:00:4a:1c:2f 10.80.0.2/22
    lab_add_host 00:08:00:4b:20:11 10.80.0.3/22
    lab_add_host 00:08:00:4c:30:22 10.80.3.250/22
    standins_create
    write_standin ip 'exec /sbin/ip "$@"'
    start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log"
    start_the_scan || return 1
    waits_for early_gateways_resolved || { echo "the early gateways were never resolved"; return 1; }
    # The table's monitor tells of each as the kernel resolves it; without
    # it, a read of the table must have come since.
    if ! grep -q ' ip -4 monitor label neigh link$' "$command_log"; then
        local reads
        reads=$(table_reads)
        waits_for table_read_since "$reads" || { echo "no read of the table came"; return 1; }
    fi
    "$1" || return 1
    echo "the link went with $(lab_in_program ip -4 neigh show dev en0 | grep -c .) entries on en0"
    look report "Orvane Gateways Found" &&
        says report "The network link was lost during the scan" || return 1
    [ "$(gateway_lines report)" = $'IP: 10.80.0.2 - MAC: 0:8:0:4a:1c:2f\nIP: 10.80.0.3 - MAC: 0:8:0:4b:20:11' ] ||
        { echo "report lines:"; gateway_lines report; return 1; }
    press Return
    ends_with 0
}

early_gateways_resolved() {
    [ "$(lab_in_program ip -4 neigh show dev en0 | grep -cE '^10\.80\.0\.[23] .*lladdr')" -eq 2 ]
}

# table_reads: how many reads of the table the stand-in ip has logged.
table_reads() {
    grep -c ' ip -4 neigh show nud all$' "$command_log"
}

table_read_since() {
    [ "$(table_reads)" -gt "$1" ]
}

# A firewall that drops the ARP requests on their way out (an arp family
# output rule): ping says nothing, the table holds an entry being resolved
# for each address, and no frame leaves en0. The scan fails, saying so,
# rather than report that no gateway was found.
case_arp_output_drop() {
    lab_create
    lab_add_program 192.168.77.10/24
    lab_add_host 00:08:00:4a:1c:2f 192.168.77.40/24
    lab_in_program nft add table arp ogf_firewall &&
        lab_in_program nft add chain arp ogf_firewall output '{ type filter hook output priority 0; }' &&
        lab_in_program nft add rule arp ogf_firewall output drop || return 1
    start_program
    start_the_scan || return 1
    look failed "Scan Failed" &&
        says failed "The network scan could not be completed." "The system sent no request to the addresses of the" \
            "was pinged, no frame had left" "firewall on this computer may be stopping them." || return 1
    press Return
    ends_with 1
}

# The setups people have, one row each, with what was really so in each as
# what the program must tell. A row's fields, between "|":
#   lab      the steps that build it, ";" between: "lan PROGRAM/PREFIX
#            GATEWAY..." first (each gateway with an Orvane MAC of its
#            own), then lab functions or the steps below
#   choose   the address chosen, or "-" for the first shown
#   moment   when the event comes: "proceed" (as Proceed is pressed), or as
#            the stand-in ping logs the sweep, "started ADDRESS" (its ping
#            begun), "ended ADDRESS", or "held ADDRESS" (ended, the program
#            held in it until the event is over); or "-"
#   event    what happens then: "flap" (the cable out for 0.3 s),
#            "cable_out" (for good) or a lab function; or "-"
#   outcome  "found ADDRESS..." (the report names exactly these gateways,
#            status 0), "none" (no gateway, status 0) or "failed" ("Scan
#            Failed", status 1)
#   pings    the most pings the sweep may start, or "-"
#   says     texts the window shows, ";" between, or "-"
#   never    texts it never shows, or "-"
declare -A setup_rows=(
    # The link drops during the pause after the pings: the gateway that
    # answered the last one is still reported.
    [flap_after_pings]='lan 192.168.77.10/24 192.168.77.254 | - | ended 192.168.77.254 | flap |
        found 192.168.77.254 | - | - | No Orvane Gateways'
    # A blip mid-sweep: the gateways after it are reached too.
    [blip_mid_sweep]='lan 10.80.0.1/23 10.80.0.2 10.80.0.3 10.80.1.250 | - | started 10.80.1.0 | flap |
        found 10.80.0.2 10.80.0.3 10.80.1.250 | - | - | did not come back'
    # A laptop's Wi-Fi with no carrier beside its working cable, the Wi-Fi
    # chosen: the requests leave by the cable, and the gateway answers.
    [wifi_without_carrier]='lan 192.168.77.20/24 192.168.77.40; interface wl0 192.168.77.21/24 no_carrier |
        192.168.77.21 | - | - | found 192.168.77.40 | - | - | was down;was lost'
    # A VPN takes the LAN's range: no request would reach the LAN, and the
    # scan says so, naming the VPN's interface, before any ping.
    [vpn_rule]='lan 192.168.77.10/24 192.168.77.40; lab_add_vpn rule 192.168.77.0/24 | - | - | - |
        failed | 0 | out of vpn0 | -'
    [vpn_routes]='lan 192.168.77.10/24 192.168.77.40; lab_add_vpn routes 192.168.77.0/25 192.168.77.128/25 |
        - | - | - | failed | 0 | out of vpn0 | -'
    # ARP off on the chosen interface: nothing can be resolved there.
    [arp_off]='lan 192.168.77.10/24 192.168.77.40; lab_in_program ip link set en0 arp off | - | - | - |
        failed | 0 | out of en0, which resolves no hardware addresses | -'
    # Cable and Wi-Fi on one LAN, the Wi-Fi chosen: a gateway that has left
    # still stands in the table of the cable, by which the requests leave.
    # (Put there as the scan starts: a busy machine's table drops an old
    # entry of an address nobody used within a minute, gc_stale_time.)
    [gateway_left_cable_table]='lan 192.168.77.20/24 192.168.77.40; interface en1 192.168.77.21/24
        | 192.168.77.21 | proceed | left_gateway en0 192.168.77.99 | found 192.168.77.40 | - | - | -'
    # A /16 on a link with no carrier: told before the sweep could have
    # gone far (a /24's worth of its 65,534 addresses).
    [no_carrier_slash16]='lan 10.90.0.1/16; cable_out | - | - | - | failed | 254 |
        The link of en0 was down when the scan began | -'
    # A stopped container's bridge (no carrier) holds part of the subnet,
    # and a firewall drops every ping: the request check goes on past the
    # bridge's addresses, and tells.
    [stopped_bridge_firewall]='lan 192.168.90.10/24 192.168.90.40;
        lab_add_container_bridge br-ogf 192.168.90.1/28 02:42:ac:11:00:05 192.168.90.5/28; lab_stop_container;
        firewall drop | 192.168.90.10 | - | - | failed | - | firewall on this computer may be stopping them. | -'
    # A container bridge's /30 at the start of the subnet, whose container
    # answers first: the LAN's cable pulled mid-sweep is told, with the
    # gateways that answered before; the container stopping mid-sweep
    # takes nothing from the scan.
    [narrow_route_cable_pulled]='lan 10.80.0.10/22 10.80.0.20 10.80.0.21 10.80.3.250;
        lab_add_container_bridge br-ogf 10.80.0.1/30 02:42:ac:11:00:02 10.80.0.2/30 | 10.80.0.10 |
        started 10.80.1.0 | cable_out | found 10.80.0.20 10.80.0.21 | - |
        The network link was lost during the scan | -'
    [narrow_route_container_stops]='lan 10.80.0.10/23 10.80.0.20 10.80.0.21 10.80.1.250;
        lab_add_container_bridge br-ogf 10.80.0.1/30 02:42:ac:11:00:02 10.80.0.2/30 | 10.80.0.10 |
        started 10.80.0.3 | lab_stop_container | found 10.80.0.20 10.80.0.21 10.80.1.250 | - | - |
        was lost;was down'
    # The cable pulled right after the first gateway answered, before a
    # read of the table could come: that gateway is still reported.
    [lost_after_first_answer]='lan 10.80.0.1/22 10.80.0.2 10.80.3.250 | - | held 10.80.0.2 | cable_out |
        found 10.80.0.2 | - | The network link was lost during the scan | had been seen'
    # The cable pulled before any gateway answered: the scan fails, saying
    # that none had been seen yet.
    [lost_before_seen]='lan 10.80.0.1/22 10.80.3.250 | - | started 10.80.1.0 | cable_out | failed | - |
        no Orvane Gateway had been seen yet | -'
    # As many neighbours as the limit the program takes where it cannot
    # read the table's (a namespace has no setting of its own), 1,024: a
    # /22 of which every address answers, for a host that is no gateway.
    # The table "may have been full", and nothing says that it was. (en0's
    # entries kept for an hour: on a busy machine, whose table is past its
    # gc_thresh1, an entry unused for a minute goes, and a slow sweep's
    # table would never reach the limit.)
    [table_limit_not_read]='lan 10.78.0.1/22; lab_add_host 02:00:5e:00:00:02 10.78.0.2/22; room_for 1021;
        answers_for_all 10.78.0.0/22 10.78.0.1; lab_in_program sysctl -qw net.ipv4.neigh.en0.gc_stale_time=3600 |
        - | - | - | none | - | may have been full | was full'
)

# Each row is a case of its own, e2e_setup_ROW, run side by side.
for row in "${!setup_rows[@]}"; do
    eval "case_setup_$row() { setup_case $row; }"
done

# setup_case ROW: builds the row's lab, runs the scan with its event at its
# moment, and holds what the program then tells to the row.
setup_case() {
    local fields
    IFS='|' read -r -a fields <<<"$(tr -s '\n ' '  ' <<<"${setup_rows[$1]}")"
    fields=("${fields[@]# }")
    fields=("${fields[@]% }")
    local lab=${fields[0]} choose=${fields[1]} moment=${fields[2]} event=${fields[3]} outcome=${fields[4]}
    local pings=${fields[5]} says=${fields[6]} never=${fields[7]}
    lab_create
    standins_create
    local step
    while IFS= read -r -d ';' step; do
        eval "$step" || { echo "the lab's step \"$step\" failed"; return 1; }
    done <<<"$lab;"
    stand_in_ping || return 1
    local hold= end_of=
    [ "${moment% *}" = held ] && hold=${moment#held }
    [ "${moment% *}" = ended ] && end_of=${moment#ended }
    start_program "$program" PATH="$standins:$PATH" COMMAND_LOG="$command_log" LOG_END_OF="$end_of" \
        HOLD_AFTER="$hold" HOLD_RELEASE="$stage/released"
    pass_greeting || return 1
    if [ "$choose" = - ]; then
        look selection "Select Network Interface" && press Tab space && look confirmation "Network Scan Info" ||
            return 1
    else
        choose_option "- $choose (Subnet Mask:" || return 1
    fi
    if [ "$moment" = proceed ]; then
        $event || { echo "$event failed"; return 1; }
    fi
    press Tab space
    # The event comes while the scan is at work; where the scan had ended
    # by its end, what it was to try was not tried, unless the program
    # then tells something else than the row.
    local tried=true
    if [ "$moment" != - ] && [ "$moment" != proceed ]; then
        waits_for sweep_reached $moment || { echo "the sweep never $moment"; return 1; }
        shown "Scanning Network" || { echo "the scan had ended before the $moment"; return 1; }
        $event || { echo "$event failed"; return 1; }
        echo "$event at the $moment"
        shown "Scanning Network" || { echo "the scan ended during the $event"; tried=false; }
        touch "$stage/released"
    fi
    waits_on_the_program answered_or_past "$pings" || { echo "no answer came"; return 1; }
    local pinged title
    pinged=$(pings_started)
    echo "pings started: $pinged"
    [ "$pings" = - ] || [ "$pinged" -le "$pings" ] || { echo "more than $pings pings"; return 1; }
    case $outcome in
    found*) title="Orvane Gateways Found" ;;
    none) title="No Orvane Gateways" ;;
    failed) title="Scan Failed" ;;
    esac
    look report "$answer" && read_back report || return 1
    [ "$answer" = "$title" ] || { echo "\"$answer\", not \"$title\":"; sed 's/^/  | /' "$artifacts/report.txt"; return 1; }
    local text
    while IFS= read -r -d ';' text; do
        [ "$text" = - ] || reads_in_report "$text" ||
            { echo "\"$text\" not in the report:"; sed 's/^/  | /' "$artifacts/report.txt"; return 1; }
    done <<<"$says;"
    while IFS= read -r -d ';' text; do
        [ "$text" = - ] || ! reads_in_report "$text" ||
            { echo "\"$text\" in the report:"; sed 's/^/  | /' "$artifacts/report.txt"; return 1; }
    done <<<"$never;"
    if [ "$outcome" = failed ]; then
        press Return
        ends_with 1 || return 1
    elif [ "$outcome" = none ]; then
        never_says report "$not_cleared" && press Return && ends_with 0 || return 1
    else
        local lines=() address
        for address in ${outcome#found}; do
            lines+=("$(gateway_line "$address")")
        done
        reports "${lines[@]}" && never_says report "$not_cleared" || return 1
        press Return
        ends_with 0 || return 1
    fi
    $tried || { echo "the row's setup was not tried"; return 1; }
}

# reads_in_report TEXT: the report holds TEXT, wherever its lines wrap, and
# with any 0 of it (en0's) read as an O or an o, as OCR reads it as often
# as not.
reads_in_report() {
    read_back report || return 1
    tr -s '\n ' '  ' <"$artifacts/report.txt" |
        grep -qE -- "$(sed 's/[][\.*^$+?(){}|/]/\\&/g; s/0/[0Oo]/g' <<<"$1")"
}

# The rows' steps.

# lan PROGRAM/PREFIX GATEWAY...: the program's address on en0, and a
# gateway at each address, in the same subnet.
lan() {
    local program_address=$1 address
    shift
    lab_add_program "$program_address"
    for address in "$@"; do
        lab_add_host "$(gateway_mac "$address")" "$address/${program_address#*/}"
    done
}

# gateway_mac ADDRESS: an Orvane MAC of its own for the gateway at ADDRESS,
# from its last two numbers; gateway_line ADDRESS: its line in the report.
gateway_mac() {
    local a b c d
    IFS=. read -r a b c d <<<"$1"
    printf '00:08:00:4a:%02x:%02x\n' "$c" "$d"
}

gateway_line() {
    local a b c d
    IFS=. read -r a b c d <<<"$1"
    printf 'IP: %s - MAC: 0:8:0:4a:%x:%x\n' "$1" "$c" "$d"
}

# interface IFNAME ADDRESS/PREFIX [no_carrier]: one more interface of the
# program's on the LAN, with its cable pulled from the start where asked.
interface() {
    lab_add_program_interface "$1" "$2" || return 1
    [ "${3:-}" != no_carrier ] || lab_cut_link "$lab_port"
}

# left_gateway IFNAME ADDRESS: a gateway that has left, still in IFNAME's
# table.
left_gateway() {
    lab_in_program ip -4 neigh replace "$2" lladdr "$(gateway_mac "$2")" dev "$1" nud stale
}

cable_out() {
    lab_cut_link "$lab_program_port"
}

flap() {
    lab_cut_link "$lab_program_port" 0.3
}

# firewall VERDICT: a rule of the program's machine with that verdict for
# its echo requests.
firewall() {
    lab_in_program nft add table inet ogf_firewall &&
        lab_in_program nft add chain inet ogf_firewall output '{ type filter hook output priority 0; }' &&
        lab_in_program nft add rule inet ogf_firewall output icmp type echo-request "$1"
}

# room_for ENTRIES: the machine's neighbour table takes that many more with
# room to spare; where it does not, the row crowds it.
room_for() {
    local limit
    limit=$(sysctl -n net.ipv4.neigh.default.gc_thresh3)
    [ "$limit" -ge $(($1 * 4)) ] || fills_the_machines_table "fills a table of $limit entries with $1"
}

# answers_for_all NETWORK PROGRAM_ADDRESS: the last gateway takes every
# address of NETWORK for its own, and answers ARP for each; only the
# program's address is reached over the LAN.
answers_for_all() {
    local gateway="${lab_namespaces[-1]}"
    ip -n "$gateway" route replace local "$1" dev lo &&
        ip -n "$gateway" route add "$2/32" dev eth0
}

# stand_in_ping: the build's ping that runs the system's own and logs when
# each began, as the other stand-ins log; that of $LOG_END_OF or of
# $HOLD_AFTER also when it ended. The ping of $HOLD_AFTER, once ended,
# holds the program there until $HOLD_RELEASE exists (for at most a
# minute), so that an event comes before anything else the program does:
# it ends that much later than the system's own would (stand_in_ping.cpp).
stand_in_ping() {
    [ -x "${ORVANE_STAND_IN_PING:-}" ] || { echo "no stand-in ping: ORVANE_STAND_IN_PING is not the build's"; return 1; }
    cp "$ORVANE_STAND_IN_PING" "$standins/ping"
}

# sweep_reached started|ended|held ADDRESS: the ping of ADDRESS has begun,
# or ended (held: and holds the program).
sweep_reached() {
    case $1 in
    started) grep -q "^[0-9.]* ping .* $2\$" "$command_log" ;;
    ended | held) grep -q "^[0-9.]* ended ping .* $2\$" "$command_log" ;;
    esac
}

pings_started() {
    grep -c '^[0-9.]* ping ' "$command_log"
}

# answered_or_past PINGS: one of the program's answers stands (its title in
# $answer), or more than PINGS pings have started.
answered_or_past() {
    # One look for the three (xdotool's patterns are extended regular
    # expressions), rather than three processes each time.
    if shown "(Orvane Gateways Found|No Orvane Gateways|Scan Failed)"; then
        answer=$(xdotool getwindowname "$shown_id") && return 0
    fi
    answer=
    [ "$1" != - ] && [ "$(pings_started)" -gt "$1" ]
}

# Not cases of the program: what the runner's self-test drives. case_hold
# leaves on the machine what a password case does (namespaces, the program
# running in one, the account with its password and a polkit rule, a system
# bus of its own where none runs, polkitd; and, as the full table's case
# under CI, the neighbour table's limits changed: the first by one entry)
# and waits to be ended;
# case_runner_only does what every case does at its start and its end.
case_hold() {
    desktop_flush_lab || return 1
    echo "$program_user:$program_password" | chpasswd || return 1
    polkit_rule=$polkit_rules_dir/49-$program_user.rules
    echo 'polkit.addRule(function(action, subject) { return polkit.Result.NOT_HANDLED; });' >"$polkit_rule"
    polkit_start || return 1
    local limits
    read -r -a limits < <(neighbour_limits)
    set_neighbour_limits $((limits[0] + 1)) "${limits[1]}" "${limits[2]}" || return 1
    start_program
    echo "holding"
    sleep 1000 &
    wait $!
}

case_runner_only() {
    return 0
}

# For the self-test's count: a sleep of the case's own, in a session of its
# own, which nothing of the runner finds once the case is killed outright.
case_hold_leaving_a_sleep() {
    setsid sleep "1000.$$" &
    echo "holding"
    sleep 1000 &
    wait $!
}
