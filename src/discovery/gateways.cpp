#include "gateways.h"

#include "scan_failures.h"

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
    return {match_gateways(with_neighbours_gone(read.neighbours, watch.seen)), std::nullopt,
            neighbour_table_was_full(std::max(read.entries, watch.largest_listing),
                                     system.commands.neighbour_table_limit())};
}
