#include "scan_failures.h"

namespace {

// Where the words ping wrote point to a firewall on this computer.
QString firewall_sentence()
{
    return QStringLiteral("A firewall on this computer may be stopping them.");
}

} // namespace

QString no_network_reason(const QString &ip, const QString &netmask)
{
    return QStringLiteral("The address %1 with subnet mask \"%2\" does not form an IPv4 network.").arg(ip, netmask);
}

QString not_started_reason(const QString &command, const QString &start_error)
{
    return QStringLiteral("The command \"%1\" could not be started: %2").arg(command, start_error);
}

QString command_failed_reason(const QString &command, const QString &said)
{
    const QString failed = QStringLiteral("The command \"%1\" failed.").arg(command);
    return said.isEmpty() ? failed : failed + QStringLiteral("\n\n") + said;
}

QString no_ping_sent_reason(const QString &first_failure, bool firewall_refused)
{
    QString reason =
        QStringLiteral("No address of the subnet could be pinged.\nA ping could not send its request:\n\n") +
        first_failure;
    if (firewall_refused)
        reason += QStringLiteral("\n\n") + firewall_sentence();
    return reason;
}

QString no_request_reason(const QString &address)
{
    return QStringLiteral("The system sent no request to the addresses of the subnet: after %1 was pinged, its "
                          "neighbour table held no entry for it. ")
               .arg(address) +
           firewall_sentence();
}

QString no_frame_reason(const QString &address, const QString &interface)
{
    return QStringLiteral("The system sent no request to the addresses of the subnet: after %1 was pinged, no "
                          "frame had left %2 to ask for its hardware address. ")
               .arg(address, interface) +
           firewall_sentence();
}

QString link_lost_reason(const QString &interface)
{
    return QStringLiteral("The link of %1 was lost during the scan and did not come back, and no Orvane Gateway "
                          "had been seen yet, so the rest of the subnet was not reached.")
        .arg(interface);
}

QString link_down_reason(const QString &interface)
{
    return QStringLiteral("The link of %1 was down when the scan began and did not come up, so no device of the "
                          "subnet could be reached.")
        .arg(interface);
}

QString route_elsewhere_reason(const QString &route_interface, const QString &chosen)
{
    return QStringLiteral("The system sends the requests to the subnet's addresses out of %1, which holds no "
                          "address of the subnet, not out of %2, so they do not reach its network. A VPN may have "
                          "taken its addresses.")
        .arg(route_interface, chosen);
}

QString route_through_gateway_reason(const QString &gateway, const QString &route_interface, const QString &chosen)
{
    return QStringLiteral("The system sends the requests to the subnet's addresses through the gateway %1 on %2, "
                          "not straight onto the network of %3, so they do not reach its devices. A VPN or another "
                          "route may have taken its addresses.")
        .arg(gateway, route_interface, chosen);
}

QString resolves_nothing_reason(const QString &route_interface, const QString &chosen)
{
    return QStringLiteral("The system sends the requests to the subnet's addresses out of %1, which resolves no "
                          "hardware addresses (a tunnel, a point-to-point link, the loopback, or ARP turned off), "
                          "so no device of the network of %2 can be found.")
        .arg(route_interface, chosen);
}

QString ping_signal_failure()
{
    return QStringLiteral("ping was ended by a signal.");
}

QString ping_status_failure(const QString &status)
{
    return QStringLiteral("ping ended with status %1.").arg(status);
}
