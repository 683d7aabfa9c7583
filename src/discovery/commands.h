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
    // How many entries the system's neighbour table holds at the most, where
    // the command set knows it; past that the system resolves no more.
    std::function<std::optional<qsizetype>()> neighbour_table_limit;
    // How often the listing is read during the sweep, so that no entry the
    // system resolved ages out of the table unseen; none where the one read
    // after the sweep sees them all.
    std::function<std::optional<std::chrono::milliseconds>(const QString &interface)> listing_interval;
    // Whether the table shows that a ping's request went out on the
    // interface: after one leaves, the system holds an entry for its address
    // (being resolved, failed or resolved), unless the interface resolves
    // no addresses (a tunnel, a point-to-point link). Where a local
    // firewall drops the requests, ping says nothing and only the table
    // can tell.
    std::function<bool(const QString &interface)> table_shows_requests;
    // The addresses the listing holds an entry for on the interface, in any
    // state; only asked where table_shows_requests says so.
    std::function<QSet<QString>(const QString &output, const QString &interface)> addresses_listed;
};

// Why a ping that ran sent no request: the first line of its error output
// that names one of the send calls ("ping: sendto: Host is down", or with
// ping's path before it), whatever its status; otherwise, where its status
// is none of sent_statuses, the first line it wrote, or its status where it
// wrote nothing.
std::optional<QString> ping_failure(const CommandResult &ping, const QStringList &send_calls,
                                    const QList<int> &sent_statuses);

// macOS: arp -d -i <interface> -a as root; sudo arp -d -i <interface> -a
// from a terminal, and without one the system's administrator dialog
// through osascript; ping -c 1 -W 1, arp -an.
CommandSet bsd_commands();
QList<NeighbourEntry> read_bsd_listing(const QString &output);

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

// Where Linux shows the settings the Linux commands read: the neighbour
// table's (per interface, and default/ for the whole system's) and each
// interface's flags.
struct LinuxSettings {
    QString neighbour_settings = QStringLiteral("/proc/sys/net/ipv4/neigh/");
    QString interfaces = QStringLiteral("/sys/class/net/");
};

// Linux: ip -4 neigh flush dev <interface> (the ARP cache, IPv4's alone) as
// root; from a terminal through sudo; without one, or without sudo, through
// pkexec and the helper clear-arp-cache, which runs that flush for the one
// interface it is given (no helper: no flush). Then ping -n -c 1 -W 0.001,
// ip -4 neigh show.
CommandSet linux_commands(const QString &clear_arp_cache, const LinuxSettings &settings = {});
QList<NeighbourEntry> read_linux_listing(const QString &output);

// How large the neighbour table may grow (default/gc_thresh3), and what it
// is when nothing says otherwise. The table is the whole system's, but the
// file is shown only in the first network namespace.
inline constexpr qsizetype LINUX_DEFAULT_NEIGHBOUR_LIMIT = 1024;

// The limit that file gives, or the kernel's default where it is missing
// or says no number.
qsizetype linux_neighbour_table_limit(const QString &limit_file);

// A neighbour that Linux resolved stays reachable for half the interface's
// base_reachable_time_ms at the least; once stale, a busy table's collection
// may drop it 5 seconds later. Read at half that time, the listing sees
// every entry while it is still reachable. The file is the interface's own
// (shown in every network namespace); where it is missing or says no
// number, the kernel's default stands. Never more often than once a
// second, whatever the setting: the whole table is read each time.
inline constexpr std::chrono::milliseconds LINUX_DEFAULT_BASE_REACHABLE{30'000};
inline constexpr std::chrono::milliseconds SHORTEST_LISTING_INTERVAL{1'000};
std::chrono::milliseconds linux_listing_interval(const QString &base_reachable_file);

// Whether the interface resolves its neighbours' addresses, by its flags
// file (/sys/class/net/<interface>/flags): not where IFF_NOARP is set, and
// not where the file cannot be read, since the table can then tell nothing.
bool linux_interface_resolves_addresses(const QString &flags_file);

// The addresses an ip -4 neigh show listing holds an entry for on the
// interface, in any state.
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
