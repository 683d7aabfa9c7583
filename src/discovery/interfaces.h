#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QString>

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

// Every IPv4 record of the given interfaces whose address lies in one of the
// private blocks, in the order given. Records without a netmask are left out:
// no network could be formed from them.
QList<InterfaceEntry> get_filtered_interfaces(const QList<PlatformInterface> &interfaces = platform_interfaces());
