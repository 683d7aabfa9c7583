#pragma once

#include "commands.h"
#include "neighbour_table.h"
#include "orvane_range.h"
#include "scan_system.h"

#include <QList>
#include <QString>

#include <optional>

struct GatewaySearch {
    QList<GatewayEntry> gateways;
    // Set when the listing could not be had, so that no empty list is taken
    // for "no gateway found".
    std::optional<QString> error;
    // A read was at the system's neighbour table limit: neighbours that the
    // system could not hold may never have been resolved.
    bool neighbour_table_full = false;
    // The limit was read from the system, not assumed.
    bool neighbour_limit_read = false;
};

// Reads the ARP listing after the sweep and picks out the Orvane gateways
// among its neighbours and those the sweep's reads saw that it no longer
// holds.
GatewaySearch find_orvane_gateways(const ScanSystem &system, const NeighbourWatch &watch);
