#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One IPv4 address of one interface, as the system reports it.
struct InterfaceEntry {
    QString interface;
    QString ip;
    QString netmask;

    bool operator==(const InterfaceEntry &) const = default;
};

// One address record of an interface as the platform lists it; an empty
// netmask means the platform gave none.
struct AddressRecord {
    QAbstractSocket::NetworkLayerProtocol family;
    QString address;
    QString netmask;
};

struct PlatformInterface {
    QString name;
    QList<AddressRecord> records;
};

// The machine's interfaces with their address records, in the platform's order.
QList<PlatformInterface> platform_interfaces();

// Every IPv4 address the machine holds, on any of its interfaces.
QSet<quint32> machine_ipv4_addresses();

// Whether the machine has the interface, up and running: where its link
// has gone (a cable pulled, a switch port down, Wi-Fi dropped) it is not
// running, and where it was taken down not up.
bool link_is_up(const QString &interface);

// What one look at an interface's link shows.
struct LinkState {
    // Up and running (link_is_up).
    bool carried = false;
    // How often its carrier has come or gone, where the system counts it.
    std::optional<quint64> carrier_changes;
    // Its IPv4 addresses.
    QSet<quint32> addresses;
    // Whether it resolves its neighbours' hardware addresses: not the
    // loopback, a point-to-point link, or one with ARP off.
    bool resolves = true;
};

struct CommandSet;

// The machine's interface as the platform and the command set show it;
// none where the interface is gone.
std::optional<LinkState> machine_link_state(const QString &interface, const CommandSet &commands);

// Every IPv4 record of the given interfaces whose address lies in one of the
// private blocks, in the order given. Records without a netmask are left out:
// no network could be formed from them.
QList<InterfaceEntry> get_filtered_interfaces(const QList<PlatformInterface> &interfaces = platform_interfaces());
