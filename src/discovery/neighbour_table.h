#pragma once

#include "command_runner.h"
#include "commands.h"
#include "scan_system.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One read of the system's neighbour table: the listing command's result,
// its neighbours, and how many entries it listed (one a non-blank line,
// resolved or not: each takes a place in the table).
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
