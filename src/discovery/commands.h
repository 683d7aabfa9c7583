#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One neighbour of the ARP listing: its address and its hardware address in
// the BSD listing's form (lower-case hex octets without leading zeros on
// Linux; exactly as arp writes them on BSD).
struct NeighbourEntry {
    QString ip_address;
    QString mac_address;

    bool operator==(const NeighbourEntry &) const = default;
};

// The system commands a scan runs, and how the listing is read.
struct CommandSet {
    // Deletes every ARP entry of one interface, with administrator rights.
    std::function<QStringList(const QString &interface)> flush;
    // Sends exactly one echo request, waiting a millisecond for the reply.
    std::function<QStringList(const QString &address)> ping;
    QStringList listing;
    std::function<QList<NeighbourEntry>(const QString &output)> read_listing;
};

// macOS: sudo arp -d -i <interface> -a, ping -c 1 -W 1, arp -a.
CommandSet bsd_commands();
QList<NeighbourEntry> read_bsd_listing(const QString &output);

// Linux: ip neigh flush dev <interface> (through sudo unless already root),
// ping -n -c 1 -W 0.001, ip -4 neigh show.
CommandSet linux_commands(bool running_as_root);
QList<NeighbourEntry> read_linux_listing(const QString &output);

// The set the program was built for.
CommandSet platform_commands();

// The fields of one listing line: split at runs of white space, with none
// made empty by white space at either end.
QStringList listing_fields(QStringView line);

// A command line as the user would read it, for messages.
QString command_text(const QStringList &argv);
