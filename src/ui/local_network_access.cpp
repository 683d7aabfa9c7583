#include "local_network_access.h"

#include "event_loops.h"
#include "message_boxes.h"
#include "texts.h"

bool local_network_allowed(const InterfaceEntry &interface, QWidget *root, const LocalNetworkCheck &check)
{
    const std::optional<quint32> address = local_network_check_address(interface);
    // Only a refusal stops the scan: any other outcome of the probe is left to
    // the sweep, which the probe must never keep from running.
    if (!check || !address || check(*address) != LocalNetworkProbe::Refused)
        return true;
    show_message_box(root, QMessageBox::Information, local_network_access_box());
    if (quit_requested())
        return false;
    if (check(*address) != LocalNetworkProbe::Refused)
        return true;
    show_message_box(root, QMessageBox::Critical, local_network_denied_box());
    return false;
}
