#include "sweep.h"

#include "scan_failures.h"
#include "scan_network.h"

#include <QHostAddress>
#include <QSet>

bool clear_arp_cache(const QString &interface, const ScanSystem &system)
{
    const std::optional<QStringList> flush = system.commands.flush(interface, system.flush_rights());
    if (!flush)
        return false;
    const CommandResult result = system.run(*flush, Output::Discard);
    return result.started && !result.failed;
}

namespace {

// The check that the system sends the pings' requests at all, where the
// table can show it: the addresses the table held an entry for on the
// interface before the first ping, until one address it did not hold has
// been pinged and looked for.
struct RequestCheck {
    QSet<QString> held_before;
    bool done = false;
};

std::optional<RequestCheck> start_request_check(const InterfaceEntry &interface, const ScanNetwork &network,
                                                const ScanSystem &system)
{
    // A /32's one ping goes to the machine itself, which needs no request.
    if (network.prefix_length == 32 || !system.commands.table_shows_requests(interface.interface))
        return std::nullopt;
    const TableRead read = read_neighbour_table(system);
    // A listing that cannot be had is told by the read after the sweep.
    if (!read.result.started)
        return std::nullopt;
    return RequestCheck{system.commands.addresses_listed(read.result.standard_output, interface.interface)};
}

// After a ping that sent its request to an address that is not the
// machine's own and that the table did not hold: whether the table now
// holds an entry for it. Every other ping tells nothing.
bool request_left(RequestCheck &check, const InterfaceEntry &interface, quint32 address, NeighbourWatch &watch,
                  const ScanSystem &system)
{
    const QString text = ipv4_text(address);
    if (check.done || address == QHostAddress(interface.ip).toIPv4Address() || check.held_before.contains(text))
        return true;
    check.done = true;
    const TableRead read = read_neighbour_table(system);
    if (!read.result.started)
        return true;
    remember_neighbours(watch, read);
    return system.commands.addresses_listed(read.result.standard_output, interface.interface).contains(text);
}

} // namespace

Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        return {.error = no_network_reason(interface.ip, interface.netmask)};
    }

    Sweep sweep{.cache_cleared = clear_arp_cache(interface.interface, system)};
    system.pause(PAUSE_AFTER_FLUSH);

    std::optional<RequestCheck> request_check = start_request_check(interface, *network, system);
    const std::optional<std::chrono::milliseconds> read_interval =
        system.commands.listing_interval(interface.interface);
    auto last_read = system.now();
    std::optional<QString> first_ping_failure;
    const quint64 count = host_count(*network);
    for (quint64 index = 0; index < count; ++index) {
        // A read that cannot be had is left to the one after the sweep,
        // which tells why.
        if (read_interval && system.now() - last_read >= *read_interval) {
            remember_neighbours(sweep.watch, read_neighbour_table(system));
            last_read = system.now();
        }
        const quint32 address = host_address(*network, index);
        const QStringList ping = system.commands.ping(ipv4_text(address));
        const CommandResult result = system.run(ping, Output::CaptureErrors);
        if (!result.started) {
            sweep.error = not_started_reason(ping.first(), result.start_error);
            return sweep;
        }
        if (const std::optional<QString> failure = system.commands.ping_failure(result)) {
            ++sweep.pings_not_sent;
            if (!first_ping_failure)
                first_ping_failure = failure;
        } else if (request_check && !request_left(*request_check, interface, address, sweep.watch, system)) {
            sweep.error = no_request_reason(ipv4_text(address));
            return sweep;
        }
    }
    if (sweep.pings_not_sent == count) {
        sweep.error = no_ping_sent_reason(*first_ping_failure);
        return sweep;
    }

    system.pause(PAUSE_AFTER_PINGS);
    return sweep;
}
