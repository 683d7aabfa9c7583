#include "local_network_access.h"

#include "event_loops.h"
#include "message_boxes.h"

bool local_network_allowed(const InterfaceEntry &interface, QWidget *root, const LocalNetworkCheck &check)
{
    const std::optional<quint32> address = local_network_check_address(interface);
    // Only a refusal stops the scan: any other outcome of the probe is left to
    // the sweep, which the probe must never keep from running.
    if (!check || !address || check(*address) != LocalNetworkProbe::Refused)
        return true;
    // macOS shows its alert only the first time; after Don't Allow it refuses
    // without a word, so the text holds either way.
    show_message_box(root, QMessageBox::Information, QStringLiteral("Local Network Access"),
                     QStringLiteral("The scan needs to reach devices on the local network.\n\nIf macOS asks whether "
                                    "Orvane Gateway Finder may reach devices on the local network, choose Allow. "
                                    "Then press OK."));
    if (quit_requested())
        return false;
    if (check(*address) != LocalNetworkProbe::Refused)
        return true;
    show_message_box(root, QMessageBox::Critical, QStringLiteral("Local Network Access Denied"),
                     QStringLiteral("macOS does not allow Orvane Gateway Finder to reach devices on the local "
                                    "network, so the subnet cannot be scanned.\n\nOnce Don't Allow has been chosen, "
                                    "macOS does not ask again. You can allow it in System Settings \u203a Privacy & "
                                    "Security \u203a Local Network, then start the program again. Exiting."));
    return false;
}
