#include "sweep.h"

#include "scan_network.h"

std::optional<QString> ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        return QStringLiteral("The address %1 with subnet mask \"%2\" does not form an IPv4 network.")
            .arg(interface.ip, interface.netmask);
    }

    // A flush that is refused, cannot be started or may not be run for this
    // name leaves older entries in the table, which the listing shows as well.
    if (const std::optional<QStringList> flush = system.commands.flush(interface.interface, system.flush_rights()))
        system.run(*flush, Output::Discard);
    system.pause(PAUSE_AFTER_FLUSH);

    const quint64 count = host_count(*network);
    for (quint64 index = 0; index < count; ++index) {
        const QStringList ping = system.commands.ping(ipv4_text(host_address(*network, index)));
        const CommandResult result = system.run(ping, Output::Discard);
        if (!result.started) {
            return QStringLiteral("The command \"%1\" could not be started: %2")
                .arg(ping.first(), result.start_error);
        }
    }

    system.pause(PAUSE_AFTER_PINGS);
    return std::nullopt;
}
