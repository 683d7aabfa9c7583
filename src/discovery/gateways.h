#pragma once

#include "commands.h"
#include "neighbour_table.h"
#include "scan_system.h"

#include <QList>
#include <QString>

#include <optional>

using GatewayEntry = NeighbourEntry;

// 00:08:00 with a fourth octet 0x40 to 0x4f, as the listing writes it: case
// ignored, anchored at the start only, the last two octets with one or two
// digits.
bool is_orvane_mac(const QString &mac_address);

// The neighbours whose hardware address is an Orvane one, in listing order.
QList<GatewayEntry> match_gateways(const QList<NeighbourEntry> &neighbours);

struct GatewaySearch {
    QList<GatewayEntry> gateways;
    // Set when the listing could not be had, so that no empty list is taken
    // for "no gateway found".
    std::optional<QString> error;
    // A read was at the system's neighbour table limit: neighbours that the
    // system could not hold may never have been resolved.
    bool neighbour_table_full = false;
};

// Whether a listing of that many entries (one a non-blank line, resolved or
// not: each takes a place in the table) shows a full table. The table is
// the whole system's, so entries of other network namespaces, which the
// listing does not show, count too: within 1/64 of the limit is full.
bool neighbour_table_was_full(qsizetype entries, std::optional<qsizetype> limit);

// Reads the ARP listing after the sweep and picks out the Orvane gateways
// among its neighbours and those the sweep's reads saw that it no longer
// holds.
GatewaySearch find_orvane_gateways(const ScanSystem &system, const NeighbourWatch &watch);
