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

Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        return {.error = QStringLiteral("The address %1 with subnet mask \"%2\" does not form an IPv4 network.")
                             .arg(interface.ip, interface.netmask)};
    }

    const bool cache_cleared = clear_arp_cache(interface.interface, system);
    system.pause(PAUSE_AFTER_FLUSH);

    const quint64 count = host_count(*network);
    for (quint64 index = 0; index < count; ++index) {
        const QStringList ping = system.commands.ping(ipv4_text(host_address(*network, index)));
        const CommandResult result = system.run(ping, Output::Discard);
        if (!result.started) {
            return {cache_cleared,
                    QStringLiteral("The command \"%1\" could not be started: %2").arg(ping.first(), result.start_error)};
        }
    }

    system.pause(PAUSE_AFTER_PINGS);
    return {cache_cleared, std::nullopt};
}
