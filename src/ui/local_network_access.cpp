#include "local_network_access.h"

#include "window_tools.h"

bool local_network_allowed(const ScanNetwork &network, QWidget *root, const LocalNetworkCheck &check)
{
    // Only a refusal stops the scan: any other outcome of the probe is left to
    // the sweep, which the probe must never keep from running.
    if (!check || check(network) != LocalNetworkProbe::Refused)
        return true;
    show_message_box(root, QMessageBox::Information, QStringLiteral("Local Network Access"),
                     QStringLiteral("macOS is asking whether Orvane Gateway Finder may reach devices on the local "
                                    "network, which the scan needs.\n\nChoose Allow in the system's message, then "
                                    "press OK."));
    if (check(network) != LocalNetworkProbe::Refused)
        return true;
    show_message_box(root, QMessageBox::Critical, QStringLiteral("Local Network Access Denied"),
                     QStringLiteral("macOS does not allow Orvane Gateway Finder to reach devices on the local "
                                    "network, so the subnet cannot be scanned.\n\nYou can allow it in System Settings "
                                    "\u203a Privacy & Security \u203a Local Network, then start the program again. "
                                    "Exiting."));
    return false;
}
