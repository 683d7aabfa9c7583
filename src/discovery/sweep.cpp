#include "sweep.h"

#include "scan_network.h"

bool clear_arp_cache(const QString &interface, const ScanSystem &system)
{
    const std::optional<QStringList> flush = system.commands.flush(interface, system.flush_rights());
    if (!flush)
        return false;
    const CommandResult result = system.run(*flush, Output::Discard);
    return result.started && !result.failed;
}

namespace {

// What a command said of its failure, in a line: the first of its error
// output, or its exit status where it said nothing.
QString first_line(const CommandResult &result, const QString &program)
{
    const QString said = result.standard_error.trimmed().section(u'\n', 0, 0).trimmed();
    if (!said.isEmpty())
        return said;
    return result.exit_code < 0 ? QStringLiteral("%1 was ended by a signal.").arg(program)
                                : QStringLiteral("%1 ended with status %2.").arg(program).arg(result.exit_code);
}

} // namespace

Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        return {.error = QStringLiteral("The address %1 with subnet mask \"%2\" does not form an IPv4 network.")
                             .arg(interface.ip, interface.netmask)};
    }

    Sweep sweep{.cache_cleared = clear_arp_cache(interface.interface, system)};
    system.pause(PAUSE_AFTER_FLUSH);

    const std::optional<std::chrono::milliseconds> read_interval =
        system.commands.listing_interval(interface.interface);
    auto last_read = system.now();
    QString first_ping_error;
    const quint64 count = host_count(*network);
    for (quint64 index = 0; index < count; ++index) {
        // A read that cannot be had is left to the one after the sweep,
        // which tells why.
        if (read_interval && system.now() - last_read >= *read_interval) {
            remember_neighbours(sweep.watch, read_neighbour_table(system));
            last_read = system.now();
        }
        const QStringList ping = system.commands.ping(ipv4_text(host_address(*network, index)));
        const CommandResult result = system.run(ping, Output::CaptureErrors);
        if (!result.started) {
            sweep.error = QStringLiteral("The command \"%1\" could not be started: %2").arg(ping.first(), result.start_error);
            return sweep;
        }
        if (!system.commands.ping_sent(result)) {
            ++sweep.pings_not_sent;
            if (first_ping_error.isEmpty())
                first_ping_error = first_line(result, ping.first());
        }
    }
    if (sweep.pings_not_sent == count) {
        sweep.error = QStringLiteral("No address of the subnet could be pinged:\n\n") + first_ping_error;
        return sweep;
    }

    system.pause(PAUSE_AFTER_PINGS);
    return sweep;
}
