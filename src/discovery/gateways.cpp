#include "gateways.h"

GatewaySearch find_orvane_gateways(const ScanSystem &system, const NeighbourWatch &watch)
{
    const QStringList &listing = system.commands.listing;
    const TableRead read = read_neighbour_table(system);
    if (!read.result.started) {
        return {{}, QStringLiteral("The command \"%1\" could not be started: %2")
                        .arg(command_text(listing), read.result.start_error)};
    }
    // Whatever a failing listing did print is still read.
    if (read.result.failed && read.result.standard_output.trimmed().isEmpty()) {
        QString error = QStringLiteral("The command \"%1\" failed.").arg(command_text(listing));
        if (const QString reason = read.result.standard_error.trimmed(); !reason.isEmpty())
            error += QStringLiteral("\n\n") + reason;
        return {{}, error};
    }
    return {match_gateways(with_neighbours_gone(read.neighbours, watch.seen)), std::nullopt,
            neighbour_table_was_full(std::max(read.entries, watch.largest_listing),
                                     system.commands.neighbour_table_limit())};
}
