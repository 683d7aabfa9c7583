#pragma once

#include "commands.h"

#include <QList>
#include <QString>

using GatewayEntry = NeighbourEntry;

// 00:08:00 with a fourth octet 0x40 to 0x4f, as the listing writes it: case
// ignored, anchored at the start only, the last two octets with one or two
// digits.
bool is_orvane_mac(const QString &mac_address);

// The neighbours whose hardware address is an Orvane one, in listing order.
QList<GatewayEntry> match_gateways(const QList<NeighbourEntry> &neighbours);
