#pragma once

#include "command_runner.h"
#include "commands.h"
#include "scan_system.h"

#include <QHash>
#include <QList>
#include <QString>

// One read of the system's neighbour table: the listing command's result,
// its neighbours, and how many entries it listed (one a non-blank line,
// resolved or not: each takes a place in the table).
struct TableRead {
    CommandResult result;
    QList<NeighbourEntry> neighbours;
    qsizetype entries = 0;
};

TableRead read_neighbour_table(const ScanSystem &system);

// What the table held during the sweep: every neighbour seen resolved, by
// address, with the hardware address last seen for it, and the most
// entries that one read listed.
struct NeighbourWatch {
    QHash<QString, NeighbourEntry> seen;
    qsizetype largest_listing = 0;
};

void remember_neighbours(NeighbourWatch &watch, const TableRead &read);

// The final read's neighbours, and every one seen earlier that it no longer
// holds (the system dropped it after it answered), in the order of the
// address, the listing's own.
QList<NeighbourEntry> with_neighbours_gone(const QList<NeighbourEntry> &final_read,
                                           const QHash<QString, NeighbourEntry> &seen);
