#include "texts.h"

QString selection_window_title()
{
    return QStringLiteral("Select Network Interface");
}

QString selection_prompt()
{
    return QStringLiteral("Choose a network interface:");
}

QString interface_option(const QString &interface, const QString &ip, const QString &netmask)
{
    return QStringLiteral("%1 - %2 (Subnet Mask: %3)").arg(interface, ip, netmask);
}

QString select_button()
{
    return QStringLiteral("Select");
}

QString confirmation_window_title()
{
    return QStringLiteral("Network Scan Info");
}

QString subnet_lines(const QString &network, const QString &netmask)
{
    return QStringLiteral("Scanning subnet: %1\nSubnet Mask: %2").arg(network, netmask);
}

QString host_count_warning(quint64 hosts)
{
    return QStringLiteral("Total Hosts to be pinged: %1\n\nThis may take a very long time!").arg(hosts);
}

QString cancel_button()
{
    return QStringLiteral("Cancel");
}

QString proceed_button()
{
    return QStringLiteral("Proceed");
}

QString progress_window_title()
{
    return QStringLiteral("Scanning Network");
}

QString progress_text()
{
    return QStringLiteral("Scanning network for Orvane Gateways.\nThis could take several minutes.\nPlease wait...");
}

BoxMessage greeting_box()
{
    return {QStringLiteral("Orvane Gateway Finder"),
            QStringLiteral("This program will help you find the IP address of one or more Orvane Gateways on a "
                           "network.")};
}

BoxMessage no_interfaces_box()
{
    return {QStringLiteral("No Interfaces Found"),
            QStringLiteral("No matching network interfaces found in the allowed subnets.")};
}

BoxMessage selection_canceled_box()
{
    return {QStringLiteral("Selection Canceled"), QStringLiteral("No network interface was selected. Exiting.")};
}

BoxMessage invalid_subnet_mask_box(const QString &ip, const QString &interface, const QString &netmask)
{
    return {QStringLiteral("Invalid Subnet Mask"),
            QStringLiteral("The address %1 of %2 has the subnet mask \"%3\", which does not form an IPv4 network, "
                           "so its subnet cannot be scanned. Exiting.")
                .arg(ip, interface, netmask)};
}

// macOS shows its alert only the first time; after Don't Allow it refuses
// without a word, so the text holds either way.
BoxMessage local_network_access_box()
{
    return {QStringLiteral("Local Network Access"),
            QStringLiteral("The scan needs to reach devices on the local network.\n\nIf macOS asks whether Orvane "
                           "Gateway Finder may reach devices on the local network, choose Allow. Then press OK.")};
}

BoxMessage local_network_not_allowed_yet_box()
{
    return {QStringLiteral("Local Network Access Not Allowed Yet"),
            QStringLiteral("macOS has not allowed Orvane Gateway Finder to reach devices on the local network "
                           "yet.\n\nIf macOS asks, choose Allow, and the scan starts. Once you have answered, press "
                           "Try Again.")};
}

QStringList try_again_buttons()
{
    return {QStringLiteral("Try Again"), cancel_button()};
}

BoxMessage local_network_denied_box()
{
    return {QStringLiteral("Local Network Access Denied"),
            QStringLiteral("macOS does not allow Orvane Gateway Finder to reach devices on the local network, so the "
                           "subnet cannot be scanned.\n\nOnce Don't Allow has been chosen, macOS does not ask again. "
                           "You can allow it in System Settings \u203a Privacy & Security \u203a Local Network, then "
                           "start the program again. Exiting.")};
}

BoxMessage scan_failed_box(const QString &reason)
{
    return {QStringLiteral("Scan Failed"), QStringLiteral("The network scan could not be completed.\n\n") + reason};
}

BoxMessage no_gateways_box()
{
    return {QStringLiteral("No Orvane Gateways"), QStringLiteral("No Orvane Gateways were detected on the network.")};
}

QString gateways_found_title()
{
    return QStringLiteral("Orvane Gateways Found");
}

QString gateways_found_head()
{
    return QStringLiteral("The following Orvane Gateways were detected:");
}

QString gateway_line(const QString &ip_address, const QString &mac_address)
{
    return QStringLiteral("IP: %1 - MAC: %2").arg(ip_address, mac_address);
}

QString cache_not_cleared_note()
{
    return QStringLiteral("The ARP cache could not be cleared, so some of these addresses may be out of date.");
}

QString table_full_note()
{
    return QStringLiteral("The system's neighbour table was full, so some Orvane Gateways may be missing.");
}

QString table_may_be_full_note()
{
    return QStringLiteral("The system's neighbour table may have been full, so some Orvane Gateways may be missing.");
}

QString some_not_pinged_note()
{
    return QStringLiteral("Some addresses could not be pinged, so Orvane Gateways among them may be missing.");
}

QString link_lost_note()
{
    return QStringLiteral("The network link was lost during the scan, so the rest of the subnet was not reached.");
}

QString link_returned_note()
{
    return QStringLiteral("The network link was lost for a moment during the scan; the addresses pinged meanwhile "
                          "were pinged again, but an Orvane Gateway that did not answer again may be missing.");
}

QString no_display_line(const QString &qt_said)
{
    return QStringLiteral("orvane-gateway-finder: no display to show windows on: %1").arg(qt_said);
}
