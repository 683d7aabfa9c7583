#include "neighbour_table.h"

#include <QHostAddress>
#include <QSet>

#include <algorithm>

namespace {

qsizetype listing_entries(const QString &output)
{
    qsizetype entries = 0;
    for (const QStringView line : QStringView(output).split(u'\n'))
        entries += line.trimmed().isEmpty() ? 0 : 1;
    return entries;
}

} // namespace

TableRead read_neighbour_table(const ScanSystem &system)
{
    TableRead read{system.run(system.commands.listing, Output::Capture)};
    if (read.result.started) {
        read.neighbours = system.commands.read_listing(read.result.standard_output);
        read.entries = listing_entries(read.result.standard_output);
    }
    return read;
}

void remember_neighbours(NeighbourWatch &watch, const TableRead &read)
{
    for (const NeighbourEntry &neighbour : read.neighbours)
        watch.seen.insert(neighbour.ip_address, neighbour);
    watch.largest_listing = std::max(watch.largest_listing, read.entries);
}

QList<NeighbourEntry> with_neighbours_gone(const QList<NeighbourEntry> &final_read,
                                           const QHash<QString, NeighbourEntry> &seen)
{
    QSet<QString> listed;
    for (const NeighbourEntry &neighbour : final_read)
        listed.insert(neighbour.ip_address);
    QList<NeighbourEntry> neighbours = final_read;
    for (const NeighbourEntry &neighbour : seen) {
        if (!listed.contains(neighbour.ip_address))
            neighbours.append(neighbour);
    }
    if (neighbours.size() == final_read.size())
        return neighbours;
    std::stable_sort(neighbours.begin(), neighbours.end(), [](const NeighbourEntry &a, const NeighbourEntry &b) {
        return QHostAddress(a.ip_address).toIPv4Address() < QHostAddress(b.ip_address).toIPv4Address();
    });
    return neighbours;
}
