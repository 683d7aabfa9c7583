#include "gateways.h"

#include "scan_failures.h"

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
