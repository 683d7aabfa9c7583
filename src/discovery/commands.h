#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One neighbour of the ARP listing: its address and its hardware address in
// the BSD listing's form (lower-case hex octets without leading zeros on
// Linux; exactly as arp writes them on BSD).
struct NeighbourEntry {
    QString ip_address;
    QString mac_address;

    bool operator==(const NeighbourEntry &) const = default;
};

// What the program has, when the sweep starts, to get administrator rights
// for the flush with.
struct FlushRights {
    bool running_as_root = false;
    // A controlling terminal, on which sudo can ask for the password.
    bool has_terminal = false;
};

// Read off the running program.
FlushRights current_flush_rights();

// The system commands a scan runs, and how the listing is read.
struct CommandSet {
    // Deletes every ARP entry of one interface with administrator rights, got
    // in the way the rights allow; nothing where no command may be run.
    std::function<std::optional<QStringList>(const QString &interface, const FlushRights &rights)> flush;
    // Sends exactly one echo request, waiting a millisecond for the reply.
    std::function<QStringList(const QString &address)> ping;
    QStringList listing;
    std::function<QList<NeighbourEntry>(const QString &output)> read_listing;
};

// macOS: sudo arp -d -i <interface> -a from a terminal, and without one the
// system's administrator dialog through osascript; ping -c 1 -W 1, arp -a.
CommandSet bsd_commands();
QList<NeighbourEntry> read_bsd_listing(const QString &output);

// The script osascript runs for the flush from the desktop. The interface
// name is never part of it: it comes as the script's one argument.
QString bsd_desktop_flush_script();

// Linux: ip neigh flush dev <interface> as root; from a terminal through
// sudo; without one through pkexec and the helper clear_arp_cache, which
// runs that flush for the one interface it is given (no helper: no flush).
// Then ping -n -c 1 -W 0.001, ip -4 neigh show.
CommandSet linux_commands(const QString &clear_arp_cache);
QList<NeighbourEntry> read_linux_listing(const QString &output);

// Whether a name may be handed to the desktop's administrator dialog: ASCII
// letters, digits, ".", "_" and "-" only, and no "-" first, where a command
// could take it for an option.
bool is_plain_interface_name(const QString &name);

// The set the program was built for.
CommandSet platform_commands();

// The fields of one listing line: split at runs of white space, with none
// made empty by white space at either end.
QStringList listing_fields(QStringView line);

// A command line as the user would read it, for messages.
QString command_text(const QStringList &argv);
