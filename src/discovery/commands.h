#pragma once

#include "command_runner.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

// One neighbour of the ARP listing: its address and its hardware address in
// the BSD listing's form (lower-case hex octets without leading zeros on
// Linux; exactly as arp writes them on BSD), and the interface the listing
// names it on where the reader keeps it (Linux, whose table is keyed by
// interface and address; the BSD line is read by its address fields alone).
struct NeighbourEntry {
    QString ip_address;
    QString mac_address;
    QString interface;

    bool operator==(const NeighbourEntry &) const = default;
};

// A change of the neighbour table as a monitor of it tells it: the
// neighbour (its hardware address empty where the entry holds none: still
// being resolved, or failed), and whether the entry was deleted.
struct NeighbourEvent {
    NeighbourEntry neighbour;
    bool deleted = false;

    bool operator==(const NeighbourEvent &) const = default;
};

// A change of a link as a monitor tells it: the interface, and whether it
// is now up with a carrier (false too where the interface was deleted).
struct LinkEvent {
    QString interface;
    bool carrier = false;

    bool operator==(const LinkEvent &) const = default;
};

// What lines of a monitor told, each kind in the order told.
struct MonitorEvents {
    QList<NeighbourEvent> neighbours;
    QList<LinkEvent> links;
};

// Where the system sends a packet to an address: the interface it leaves
// by, and the gateway it goes through, where it goes through one.
struct Route {
    QString interface;
    std::optional<QString> gateway;

    bool operator==(const Route &) const = default;
};

// How many entries the system's neighbour table holds at the most, and
// whether that was read from the system or is its default, assumed where
// the setting is not shown (inside a network namespace or a container).
struct NeighbourLimit {
    qsizetype entries = 0;
    bool read = false;
};

// What the program has, when the sweep starts, to get administrator rights
// for the flush with.
struct FlushRights {
    bool running_as_root = false;
    // A terminal on which sudo can ask for the password and be answered.
    bool at_foreground_terminal = false;
    // sudo is only recommended on Linux; where it is missing, the flush from
    // a terminal goes through the desktop's administrator dialog instead.
    bool sudo_missing = false;
};

// The facts about the running process that the rights are read from.
struct ProcessState {
    bool effective_uid_is_root = false;
    bool standard_input_is_terminal = false;
    // The foreground process group of standard input's terminal, or -1 where
    // that terminal is not the process's controlling terminal.
    pid_t terminal_foreground_group = -1;
    pid_t process_group = 0;
    bool sudo_on_search_path = true;
};

// sudo can ask only where standard input is the controlling terminal and
// the program is in its foreground: in a background job (started with "&")
// the terminal would stop the whole program at sudo's prompt, and a console
// that a desktop inherited is one nobody looks at.
FlushRights flush_rights_of(const ProcessState &process);

// Read off the running program.
FlushRights current_flush_rights();

// The system commands a scan runs, and how the listing is read.
struct CommandSet {
    // Deletes every ARP entry of one interface with administrator rights, got
    // in the way the rights allow; nothing where no command may be run.
    std::function<std::optional<QStringList>(const QString &interface, const FlushRights &rights)> flush;
    // Sends exactly one echo request, waiting a millisecond for the reply.
    std::function<QStringList(const QString &address)> ping;
    // Why a ping that ran did not send its request, in one line; none where
    // it did, answered or not. Read from what it wrote first: BSD ping ends
    // as for no reply when its request could not leave.
    std::function<std::optional<QString>(const CommandResult &ping)> ping_failure;
    QStringList listing;
    std::function<QList<NeighbourEntry>(const QString &output)> read_listing;
    // A command that runs on and tells each change of the neighbour table
    // and of the links as the system makes it, and its reader; empty where
    // the system has none that serves, and the table is read on the clock.
    // Whatever it writes to its standard error means that it lost events
    // or stopped listening.
    QStringList monitor;
    std::function<MonitorEvents(const QString &lines)> read_monitor;
    // How many entries the system's neighbour table holds at the most, where
    // the command set knows it; past that the system resolves no more.
    std::function<std::optional<NeighbourLimit>()> neighbour_table_limit;
    // The longest the sweep may go without reading the listing, so that no
    // entry the system resolved ages out of the table unseen; none where
    // entries outlast any sweep. The sweep reads it more often than that,
    // as its cost allows, so that a lost link, which takes the interface's
    // entries with it, leaves what answered before seen.
    std::function<std::optional<std::chrono::milliseconds>(const QString &interface)> longest_listing_interval;
    // Whether the table shows that a ping's request went out on the
    // interface: after one leaves, the system holds an entry for its address
    // (being resolved, failed or resolved), unless the interface resolves
    // no addresses (a tunnel, a point-to-point link, the loopback). Where a
    // local firewall drops the requests, ping says nothing and only the
    // table can tell.
    std::function<bool(const QString &interface)> table_shows_requests;
    // The addresses the listing holds an entry for on the interface, in any
    // state; only asked where table_shows_requests says so.
    std::function<QSet<QString>(const QString &output, const QString &interface)> addresses_listed;
    // Asks the system where it sends a packet to the address, and reads the
    // answer: the interface it leaves by and the gateway, where it names
    // one; none for a route of another kind (local, broadcast, unreachable,
    // a reject or blackhole) or an answer not had.
    std::function<QStringList(const QString &address)> route;
    std::function<std::optional<Route>(const CommandResult &route)> read_route;
    // How many frames the interface has sent, where the system counts them.
    std::function<std::optional<quint64>(const QString &interface)> frames_sent;
    // How often the interface's carrier has come or gone since it was made,
    // where the system counts it: a flap between two looks at the link
    // moves it.
    std::function<std::optional<quint64>(const QString &interface)> carrier_changes;
    // Whether the system says that the interface resolves no hardware
    // addresses (ARP off, a point-to-point link, the loopback); false where
    // it cannot tell.
    std::function<bool(const QString &interface)> resolves_nothing;
};

// Why a ping that ran sent no request: the first line of its error output
// that names one of the send calls ("ping: sendto: Host is down", or with
// ping's path before it), whatever its status; otherwise, where its status
// is none of sent_statuses, the first line it wrote, or its status where it
// wrote nothing.
std::optional<QString> ping_failure(const CommandResult &ping, const QStringList &send_calls,
                                    const QList<int> &sent_statuses);

// Whether what a ping wrote of a request it could not send is the refusal
// a local firewall's reject gives (EPERM: "Operation not permitted").
bool is_firewall_refusal(const QString &ping_words);

// macOS: arp -d -i <interface> -a as root; sudo arp -d -i <interface> -a
// from a terminal, and without one the system's administrator dialog
// through osascript; ping -c 1 -W 1, arp -an, route -n get.
CommandSet bsd_commands();
QList<NeighbourEntry> read_bsd_listing(const QString &output);

// A route -n get answer: its "interface:" line, and its "gateway:" line,
// which route prints only for a route through a gateway; none where it
// names no interface (the address not in the table: route still ends with
// 0, having written "route: writing to routing socket: not in table") or
// the route rejects or drops what is sent.
std::optional<Route> read_bsd_route(const CommandResult &route);

// The script osascript runs for the flush from the desktop. The interface
// name is never part of it: it comes as the script's one argument. Its
// prompt is BSD_FLUSH_PROMPT.
QString bsd_desktop_flush_script();

// The prompt of the Mac's administrator dialog for the flush: it names the
// program, since the dialog itself names only osascript. The polkit
// action's message gives the same reason after "Authentication is required
// to "; polkit's dialog names the program itself.
inline constexpr char BSD_FLUSH_PROMPT[] = "Orvane Gateway Finder needs administrator rights to clear the ARP cache "
                                           "of a network interface before the network scan.";

// Folders where the Linux commands read their settings: the neighbour
// table's (per interface, and default/ for the whole system's), and each
// interface's flags and frame counters. Empty ones hold nothing, so that
// no test reads the machine's own unless it names them.
struct LinuxSettings {
    QString neighbour_settings;
    QString interfaces;
};

// Where Linux shows them.
inline const LinuxSettings LINUX_SYSTEM_SETTINGS{QStringLiteral("/proc/sys/net/ipv4/neigh/"),
                                                 QStringLiteral("/sys/class/net/")};

// Linux: ip -4 neigh flush dev <interface> (the ARP cache, IPv4's alone) as
// root; from a terminal through sudo; without one, or without sudo, through
// pkexec and the helper clear-arp-cache, which runs that flush for the one
// interface it is given (no helper: no flush). Then ping -n -c 1 -W 0.001,
// ip -4 neigh show nud all, and ip -4 route get for where the subnet's
// requests leave.
CommandSet linux_commands(const QString &clear_arp_cache, const LinuxSettings &settings = {});
QList<NeighbourEntry> read_linux_listing(const QString &output);

// The lines of ip -4 monitor label neigh link: "[NEIGH]" before a
// neighbour line as the listing writes it, "[LINK]" before a link's first
// line ("2: en0@if7: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu ..."), either
// with "Deleted " after the label; a link's further lines, indented, and
// any other line tell nothing.
MonitorEvents read_linux_monitor(const QString &lines);

// The interface an ip -4 route get answer sends the address out of
// ("192.168.1.5 dev eth0 src ...") and its gateway ("... via 192.168.1.1
// dev eth0 ..."); none for a route of another type ("local ...",
// "broadcast ...", "unreachable ..."), or an answer that failed.
std::optional<Route> read_linux_route(const CommandResult &route);

// How large the neighbour table may grow (default/gc_thresh3), and what it
// is when nothing says otherwise. The table is the whole system's, but the
// file is shown only in the first network namespace.
inline constexpr qsizetype LINUX_DEFAULT_NEIGHBOUR_LIMIT = 1024;

// The limit that file gives, or the kernel's default, not read, where it
// is missing or says no number.
NeighbourLimit linux_neighbour_table_limit(const QString &limit_file);

// A neighbour that Linux resolved stays reachable for half the interface's
// base_reachable_time_ms at the least; once stale, a busy table's collection
// may drop it 5 seconds later. Read at half that time at the latest, the
// listing sees every entry while it is still reachable. The file is the
// interface's own (shown in every network namespace); where it is missing
// or says no number, the kernel's default stands.
inline constexpr std::chrono::milliseconds LINUX_DEFAULT_BASE_REACHABLE{30'000};
std::chrono::milliseconds linux_longest_listing_interval(const QString &base_reachable_file);

// Whether the interface resolves its neighbours' addresses, by its flags
// file (/sys/class/net/<interface>/flags): not where IFF_NOARP,
// IFF_LOOPBACK or IFF_POINTOPOINT is set, which the kernel all treats as
// needing no resolution, and not where the file cannot be read, since the
// table can then tell nothing.
bool linux_interface_resolves_addresses(const QString &flags_file);

// Whether the flags file says the interface resolves no addresses; false
// where it cannot be read.
bool linux_interface_resolves_nothing(const QString &flags_file);

// The addresses an ip -4 neigh show nud all listing holds an entry for on
// the interface, in any state.
QSet<QString> linux_addresses_listed(const QString &output, const QString &interface);

// Whether a name may be handed to the desktop's administrator dialog: the
// rule of interface_name.h, which the root helper applies too.
bool is_plain_interface_name(const QString &name);

// The set the program was built for. Defined in this_system.cpp, which each
// program is compiled with for its command set, and not in the library.
CommandSet platform_commands();

// The fields of one listing line: split at runs of white space, with none
// made empty by white space at either end.
QStringList listing_fields(QStringView line);

// A command line as the user would read it, for messages.
QString command_text(const QStringList &argv);
