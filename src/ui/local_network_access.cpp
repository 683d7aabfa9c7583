#include "local_network_access.h"

#include "event_loops.h"
#include "message_boxes.h"

#include <chrono>

namespace {

// macOS gives no word when its own question is answered: the boxes that
// wait for it send the check again this often.
constexpr std::chrono::milliseconds CHECKED_AGAIN_EVERY{500};

} // namespace

LocalNetworkAccess local_network_allowed(const InterfaceEntry &interface, QWidget *root,
                                         const LocalNetworkCheck &check)
{
    const std::optional<quint32> address = local_network_check_address(interface);
    // Only a refusal stops the scan: any other outcome of the probe is left to
    // the sweep, which the probe must never keep from running.
    const auto allowed = [&] { return check(*address) != LocalNetworkProbe::Refused; };
    if (!check || !address || allowed())
        return LocalNetworkAccess::Allowed;
    const BoxOptions waiting{.wait_over = allowed, .interval = CHECKED_AGAIN_EVERY};
    // macOS shows its question only the first time; after Don't Allow it
    // refuses without a word, so the text holds either way.
    const BoxEnd asked = show_message_box(root, QMessageBox::Information, QStringLiteral("Local Network Access"),
                                          QStringLiteral("The scan needs to reach devices on the local network.\n\nIf "
                                                         "macOS asks whether Orvane Gateway Finder may reach devices "
                                                         "on the local network, choose Allow. Then press OK."),
                                          waiting);
    if (quit_requested())
        return LocalNetworkAccess::Canceled;
    if (asked == BoxEnd::ByItself || allowed())
        return LocalNetworkAccess::Allowed;
    // OK may come before macOS's own question is answered: nothing is known
    // to be denied yet.
    BoxOptions trying = waiting;
    trying.buttons = {QStringLiteral("Try Again"), QStringLiteral("Cancel")};
    const BoxEnd tried = show_message_box(root, QMessageBox::Information, QStringLiteral("Local Network Access Not Allowed Yet"),
                                          QStringLiteral("macOS has not allowed Orvane Gateway Finder to reach devices "
                                                         "on the local network yet.\n\nIf macOS asks, choose Allow, "
                                                         "and the scan starts. Once you have answered, press Try "
                                                         "Again."),
                                          trying);
    if (quit_requested() || tried == BoxEnd::Rejected)
        return LocalNetworkAccess::Canceled;
    if (tried == BoxEnd::ByItself || allowed())
        return LocalNetworkAccess::Allowed;
    show_message_box(root, QMessageBox::Critical, QStringLiteral("Local Network Access Denied"),
                     QStringLiteral("macOS does not allow Orvane Gateway Finder to reach devices on the local "
                                    "network, so the subnet cannot be scanned.\n\nOnce Don't Allow has been chosen, "
                                    "macOS does not ask again. You can allow it in System Settings \u203a Privacy & "
                                    "Security \u203a Local Network, then start the program again. Exiting."));
    return LocalNetworkAccess::Denied;
}
