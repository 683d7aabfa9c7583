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

// What an interface's media status (SIOCGIFMEDIA on macOS) says of its
// link: whether the interface has media at all (the loopback, a tunnel or a
// bridge without members answer the request with an error), whether its
// status is known (IFM_AVALID), and whether it is attached to a working
// network (IFM_ACTIVE: a cable that carries, Wi-Fi associated).
struct MediaStatus {
    bool has_media = false;
    bool status_known = false;
    bool active = false;
};

// Whether the media status lets the link carry: only a known status that
// is not active says that it does not; an interface without media, or with
// a status it does not know, has nothing that could tell.
bool media_carries(const MediaStatus &media);

#if defined(Q_OS_MACOS)
// The interface's media status as macOS gives it; none (no media) where the
// request cannot be made.
MediaStatus media_status(const QString &interface);
#endif

// Whether the machine has the interface, up and with a carrier: where its
// link has gone (a cable pulled, a switch port down, Wi-Fi dropped) it has
// none, and where it was taken down it is not up. Linux tells the carrier
// by the interface's running flag; macOS keeps that set while the
// controller is enabled, cable or not, and tells it by the media status.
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
