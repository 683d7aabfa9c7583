# A small LAN of network namespaces for running the real program, sourced by
# the end-to-end cases. Nothing here touches the machine's own namespace
# beyond creating and removing the namespaces it names.
#
#   LAN namespace   <prefix>-lan, holding the bridge br0
#   program         <prefix>-app, its interface en0 on the bridge (port
#                   $lab_program_port), and any more that a case gives it
#   neighbours      <prefix>-hN, each with eth0 on the bridge, its own MAC and address

lab_prefix="ogf$$"
lab_namespaces=()

lab_fail() {
    echo "lab: $*" >&2
    exit 1
}

lab_create() {
    ip netns add "$lab_prefix-lan" || lab_fail "cannot create a namespace"
    lab_namespaces+=("$lab_prefix-lan")
    ip netns exec "$lab_prefix-lan" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
    ip -n "$lab_prefix-lan" link add br0 type bridge
    ip -n "$lab_prefix-lan" link set br0 up
    ip -n "$lab_prefix-lan" link set lo up
}

# lab_attach NAMESPACE IFNAME MAC [BRIDGE_NAMESPACE BRIDGE]: a veth from the
# LAN's bridge (or that bridge) into NAMESPACE; its port is $lab_port.
lab_attach() {
    local namespace=$1 ifname=$2 mac=$3 bridge_namespace=${4:-$lab_prefix-lan} bridge=${5:-br0}
    local port="p${#lab_namespaces[@]}$ifname"
    lab_port=$port
    ip -n "$bridge_namespace" link add "$port" type veth peer name "$ifname" netns "$namespace"
    ip -n "$bridge_namespace" link set "$port" master "$bridge" up
    [ -n "$mac" ] && ip -n "$namespace" link set dev "$ifname" address "$mac"
    # IPv4 alone on the wire, so a capture shows only what the sweep caused.
    ip netns exec "$namespace" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
    ip -n "$namespace" link set lo up
    ip -n "$namespace" link set "$ifname" up
}

# lab_add_program ADDRESS/PREFIX...: the program's namespace; each address on en0.
lab_add_program() {
    ip netns add "$lab_prefix-app"
    lab_namespaces+=("$lab_prefix-app")
    lab_attach "$lab_prefix-app" en0 ""
    lab_program_port=$lab_port
    local address
    for address in "$@"; do
        ip -n "$lab_prefix-app" addr add "$address" dev en0
    done
}

# lab_add_program_interface IFNAME ADDRESS/PREFIX: one more interface of the
# program's on the LAN, as a laptop's Wi-Fi beside its cable.
lab_add_program_interface() {
    lab_attach "$lab_prefix-app" "$1" ""
    ip -n "$lab_prefix-app" addr add "$2" dev "$1"
}

# lab_add_container_bridge BRIDGE ADDRESS/PREFIX MAC ADDRESS/PREFIX: a bridge
# of the program's own with that address, as a container engine makes, and
# one container on it.
lab_add_container_bridge() {
    ip -n "$lab_prefix-app" link add "$1" type bridge &&
        ip -n "$lab_prefix-app" addr add "$2" dev "$1" &&
        ip -n "$lab_prefix-app" link set "$1" up || return 1
    local namespace="$lab_prefix-c${#lab_namespaces[@]}"
    ip netns add "$namespace"
    lab_namespaces+=("$namespace")
    lab_attach "$namespace" eth0 "$3" "$lab_prefix-app" "$1"
    lab_container=$namespace
    ip -n "$namespace" addr add "$4" dev eth0
}

# lab_stop_container: the last container made leaves its bridge, as a
# stopped one does: its link goes, and the bridge keeps its address and
# route with no carrier, as docker0 with no container running.
lab_stop_container() {
    ip -n "$lab_container" link delete eth0
}

# lab_add_vpn rule|routes NETWORK...: a VPN of the program's, vpn0, that
# takes these networks: by a policy rule ahead of the main table, or by
# routes, as OpenVPN's def1 takes the whole range with two halves. vpn0
# holds no address of them and resolves nothing, as a tunnel; its far end
# is a namespace of its own, which drops what it is sent.
lab_add_vpn() {
    local how=$1 namespace="$lab_prefix-v${#lab_namespaces[@]}" network
    shift
    ip netns add "$namespace"
    lab_namespaces+=("$namespace")
    ip -n "$lab_prefix-app" link add vpn0 type veth peer name tun netns "$namespace" &&
        ip -n "$lab_prefix-app" link set vpn0 arp off &&
        ip -n "$lab_prefix-app" addr add 10.200.0.2/30 dev vpn0 &&
        ip -n "$lab_prefix-app" link set vpn0 up &&
        ip -n "$namespace" link set tun up || return 1
    for network in "$@"; do
        case $how in
        rule) ip -n "$lab_prefix-app" route add "$network" dev vpn0 table 200 &&
            ip -n "$lab_prefix-app" rule add pref 100 to "$network" lookup 200 ;;
        routes) ip -n "$lab_prefix-app" route add "$network" dev vpn0 ;;
        esac || return 1
    done
}

# lab_cut_link PORT [SECONDS]: a cable pulled, the LAN's end of a veth set
# down (the carrier goes, address and route stay); put back after SECONDS
# where given, a flap of that length.
lab_cut_link() {
    ip -n "$lab_prefix-lan" link set "$1" down || return 1
    [ -n "${2:-}" ] || return 0
    sleep "$2"
    ip -n "$lab_prefix-lan" link set "$1" up
}

# lab_add_host MAC ADDRESS/PREFIX: one neighbour.
lab_add_host() {
    local namespace="$lab_prefix-h${#lab_namespaces[@]}"
    ip netns add "$namespace"
    lab_namespaces+=("$namespace")
    lab_attach "$namespace" eth0 "$1"
    ip -n "$namespace" addr add "$2" dev eth0
}

lab_destroy() {
    local namespace
    for namespace in "${lab_namespaces[@]}"; do
        ip netns delete "$namespace" 2>/dev/null
    done
    lab_namespaces=()
}

# lab_in_program COMMAND...: runs COMMAND inside the program's namespace, and
# refuses unless that namespace is one this lab made and the command really
# runs in it.
lab_in_program() {
    local namespace="$lab_prefix-app"
    [[ " ${lab_namespaces[*]} " == *" $namespace "* ]] || lab_fail "no program namespace of this lab"
    ip netns exec "$namespace" sh -c '[ "$(ip netns identify $$)" = "$0" ] || { echo "lab: not in $0" >&2; exit 97; }; exec "$@"' \
        "$namespace" "$@"
}
