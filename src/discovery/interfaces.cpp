#include "interfaces.h"

#include "commands.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <array>
#include <utility>

namespace {

using Subnet = std::pair<QHostAddress, int>;

// The private blocks of RFC 1918, in the order they are tested.
const std::array<Subnet, 3> ALLOWED_SUBNETS = {
    QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
    QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
    QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
};

bool in_allowed_subnet(const QHostAddress &address)
{
    for (const Subnet &subnet : ALLOWED_SUBNETS) {
        if (address.isInSubnet(subnet))
            return true;
    }
    return false;
}

bool qualifies(const AddressRecord &record)
{
    if (record.family != QAbstractSocket::IPv4Protocol || record.netmask.isEmpty())
        return false;
    const QHostAddress address(record.address);
    return address.protocol() == QAbstractSocket::IPv4Protocol && in_allowed_subnet(address);
}

} // namespace

QList<PlatformInterface> platform_interfaces()
{
    QList<PlatformInterface> result;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        PlatformInterface platform_interface{interface.name(), {}};
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress netmask = entry.netmask();
            platform_interface.records.append({entry.ip().protocol(), entry.ip().toString(),
                                               netmask.isNull() ? QString() : netmask.toString()});
        }
        result.append(platform_interface);
    }
    return result;
}

QSet<quint32> machine_ipv4_addresses()
{
    QSet<quint32> addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.insert(address.toIPv4Address());
    }
    return addresses;
}

bool link_is_up(const QString &interface)
{
    // An interface that is gone gives no flags.
    const QNetworkInterface::InterfaceFlags flags = QNetworkInterface::interfaceFromName(interface).flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
}

std::optional<LinkState> machine_link_state(const QString &interface, const CommandSet &commands)
{
    const QNetworkInterface platform = QNetworkInterface::interfaceFromName(interface);
    if (!platform.isValid())
        return std::nullopt;
    LinkState state{.carried = link_is_up(interface), .carrier_changes = commands.carrier_changes(interface)};
    for (const QNetworkAddressEntry &entry : platform.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            state.addresses.insert(entry.ip().toIPv4Address());
    }
    const QNetworkInterface::InterfaceFlags flags = platform.flags();
    state.resolves = !flags.testFlag(QNetworkInterface::IsLoopBack) && !flags.testFlag(QNetworkInterface::IsPointToPoint) &&
                     !commands.resolves_nothing(interface);
    return state;
}

QList<InterfaceEntry> get_filtered_interfaces(const QList<PlatformInterface> &interfaces)
{
    QList<InterfaceEntry> filtered_interfaces;
    for (const PlatformInterface &interface : interfaces) {
        for (const AddressRecord &record : interface.records) {
            if (qualifies(record))
                filtered_interfaces.append({interface.name, record.address, record.netmask});
        }
    }
    return filtered_interfaces;
}
