/*
 * Checks an entry's address and netmask as text, forms their network, and computes its hosts by
 * arithmetic on the address in host byte order.
 */
#include "scan_network.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

bool is_dotted_quad(const QString &text)
{
    // Leading zeros (010) fail, and \z, unlike $, refuses a trailing newline.
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\z)"));
    return pattern.match(text).hasMatch();
}

} // namespace

std::optional<ScanNetwork> form_scan_network(const QString &ip, const QString &netmask)
{
    // parseSubnet alone would also take a mask of "24" or a shortened address.
    if (!is_dotted_quad(ip) || !is_dotted_quad(netmask))
        return std::nullopt;
    // parseSubnet rejects masks whose ones are broken and clears the host bits.
    const auto [network, prefix_length] = QHostAddress::parseSubnet(ip + u'/' + netmask);
    if (prefix_length < 0)
        return std::nullopt;
    return ScanNetwork{network.toIPv4Address(), prefix_length};
}

QString scan_network_text(const ScanNetwork &network)
{
    return ipv4_text(network.network) + u'/' + QString::number(network.prefix_length);
}

quint64 host_count(const ScanNetwork &network)
{
    switch (network.prefix_length) {
    case 32:
        return 1;
    case 31:
        return 2;
    default:
        // 64 bits wide because /0 shifts by 32; /24 gives 256 - 2 = 254, leaving out network and
        // broadcast.
        return (quint64{1} << (32 - network.prefix_length)) - 2;
    }
}

quint32 host_address(const ScanNetwork &network, quint64 index)
{
    // Up to /30 the network address itself is no host; /31 and /32 start at it.
    const quint32 first_host = network.network + (network.prefix_length <= 30 ? 1 : 0);
    return first_host + static_cast<quint32>(index);
}

QString ipv4_text(quint32 address)
{
    return QHostAddress(address).toString();
}
