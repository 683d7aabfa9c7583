#include "orvane_range.h"

#include <QRegularExpression>

bool is_orvane_mac(const QString &mac_address)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A0:8:0:4[0-9a-f]:[0-9a-f]{1,2}:[0-9a-f]{1,2}"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(mac_address).hasMatch();
}

QList<GatewayEntry> match_gateways(const QList<NeighbourEntry> &neighbours)
{
    QList<GatewayEntry> orvane_devices;
    for (const NeighbourEntry &neighbour : neighbours) {
        if (is_orvane_mac(neighbour.mac_address))
            orvane_devices.append(neighbour);
    }
    return orvane_devices;
}
