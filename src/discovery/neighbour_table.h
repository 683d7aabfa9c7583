#pragma once

#include "command_runner.h"
#include "commands.h"
#include "scan_system.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// --- The Orvane range, which knows nothing of the table

using GatewayEntry = NeighbourEntry;

// 00:08:00 with a fourth octet 0x40 to 0x4f, as the listing writes it: case
// ignored, anchored at the start only, the last two octets with one or two
// digits.
bool is_orvane_mac(const QString &mac_address);

// The neighbours whose hardware address is an Orvane one, in listing order.
QList<GatewayEntry> match_gateways(const QList<NeighbourEntry> &neighbours);

// --- The table's reads and what they saw

// One read of the system's neighbour table: the listing command's result,
// its neighbours, and how many entries it listed (one a non-blank line,
// resolved or not: each takes a place in the table). What the table's
// monitor told since the last look is made into one too (take_table_stream).
struct TableRead {
    CommandResult result;
    QList<NeighbourEntry> neighbours;
    qsizetype entries = 0;
};

TableRead read_neighbour_table(const ScanSystem &system);

// Where the system's table keeps a neighbour: the interface and the address.
using NeighbourKey = std::pair<QString, QString>;

// What the table held during the sweep: every Orvane gateway seen resolved
// (the only neighbours that can be reported, so that what is kept does not
// grow with the live hosts), by interface and address, with the hardware
// address last seen for it; and the most entries that one read listed.
struct NeighbourWatch {
    QHash<NeighbourKey, NeighbourEntry> seen;
    qsizetype largest_listing = 0;
};

void remember_neighbours(NeighbourWatch &watch, const TableRead &read);

// The table as its monitor tells it: the stream, and the entries that the
// monitor told of since it started and not of their deletion, whose count
// stands for the listing's. It is a lower bound: the kernel tells an entry
// once it is resolved or has failed, not while it is being resolved, nor an
// entry that was there before and has not changed since.
struct TableStream {
    CommandStream stream;
    QSet<NeighbourKey> held;
    // False once the monitor lost events, ended or could not start: from
    // then on the table is read on the clock.
    bool telling = true;
};

// Starts the command set's monitor; none where it has none or the system
// runs no streams.
std::optional<TableStream> start_table_stream(const ScanSystem &system);

// What the monitor told since the last look: its neighbours go into the
// watch as a read's do (every entry told with a hardware address, deleted
// or not, was resolved), and its links' changes are returned, in order.
// Where it lost events or ended, telling turns false; what it told before
// still counts.
QList<LinkEvent> take_table_stream(TableStream &table, NeighbourWatch &watch, const CommandSet &commands);

// The final read's neighbours as they are, and every one seen earlier for
// an interface and address that it holds no line for (the system dropped
// it after it answered), in the order of the address, the listing's own.
QList<NeighbourEntry> with_neighbours_gone(const QList<NeighbourEntry> &final_read,
                                           const QHash<NeighbourKey, NeighbourEntry> &seen);

// Whether a listing of that many entries (one a non-blank line, resolved or
// not: each takes a place in the table) shows a full table. The table is
// the whole system's, so entries of other network namespaces, which the
// listing does not show, count too: within 1/64 of the limit is full.
bool neighbour_table_was_full(qsizetype entries, std::optional<qsizetype> limit);

// --- The final read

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
