#include "neighbour_table.h"

#include "scan_failures.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

namespace {

NeighbourKey key_of(const NeighbourEntry &neighbour)
{
    return {neighbour.interface, neighbour.ip_address};
}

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
    for (const NeighbourEntry &neighbour : match_gateways(read.neighbours))
        watch.seen.insert(key_of(neighbour), neighbour);
    watch.largest_listing = std::max(watch.largest_listing, read.entries);
}

std::optional<TableStream> start_table_stream(const ScanSystem &system)
{
    if (system.commands.monitor.isEmpty() || !system.start_stream)
        return std::nullopt;
    return TableStream{system.start_stream(system.commands.monitor)};
}

QList<LinkEvent> take_table_stream(TableStream &table, NeighbourWatch &watch, const CommandSet &commands)
{
    const StreamText text = table.stream.take();
    const MonitorEvents events = commands.read_monitor(text.output);
    TableRead read{.result = {.started = true}};
    for (const NeighbourEvent &event : events.neighbours) {
        if (event.deleted)
            table.held.remove(key_of(event.neighbour));
        else
            table.held.insert(key_of(event.neighbour));
        if (!event.neighbour.mac_address.isEmpty())
            read.neighbours.append(event.neighbour);
    }
    read.entries = table.held.size();
    remember_neighbours(watch, read);
    // ip monitor writes to standard error only where it lost events (a
    // netlink overrun, ENOBUFS, after which it goes on) or stops listening.
    if (text.ended || !text.errors.trimmed().isEmpty())
        table.telling = false;
    return events.links;
}

QList<NeighbourEntry> with_neighbours_gone(const QList<NeighbourEntry> &final_read,
                                           const QHash<NeighbourKey, NeighbourEntry> &seen)
{
    QSet<NeighbourKey> listed;
    for (const NeighbourEntry &neighbour : final_read)
        listed.insert(key_of(neighbour));
    QList<NeighbourEntry> gone;
    for (const NeighbourEntry &neighbour : seen) {
        if (!listed.contains(key_of(neighbour)))
            gone.append(neighbour);
    }
    if (gone.isEmpty())
        return final_read;
    const auto address = [](const NeighbourEntry &neighbour) { return QHostAddress(neighbour.ip_address).toIPv4Address(); };
    // The hash's order is no order: one address gone on two interfaces
    // comes in the interfaces' order.
    std::sort(gone.begin(), gone.end(), [&](const NeighbourEntry &a, const NeighbourEntry &b) {
        return std::pair(address(a), a.interface) < std::pair(address(b), b.interface);
    });
    QList<NeighbourEntry> neighbours = final_read + gone;
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [&](const NeighbourEntry &a, const NeighbourEntry &b) { return address(a) < address(b); });
    return neighbours;
}

bool neighbour_table_was_full(qsizetype entries, std::optional<qsizetype> limit)
{
    return limit && entries >= *limit - *limit / 64;
}

GatewaySearch find_orvane_gateways(const ScanSystem &system, const NeighbourWatch &watch)
{
    const QStringList &listing = system.commands.listing;
    const TableRead read = read_neighbour_table(system);
    if (!read.result.started) {
        return {{}, not_started_reason(command_text(listing), read.result.start_error)};
    }
    // Whatever a failing listing did print is still read.
    if (read.result.failed && read.result.standard_output.trimmed().isEmpty())
        return {{}, command_failed_reason(command_text(listing), read.result.standard_error.trimmed())};
    const std::optional<NeighbourLimit> limit = system.commands.neighbour_table_limit();
    return {match_gateways(with_neighbours_gone(read.neighbours, watch.seen)), std::nullopt,
            neighbour_table_was_full(std::max(read.entries, watch.largest_listing),
                                     limit ? std::optional(limit->entries) : std::nullopt),
            limit && limit->read};
}
