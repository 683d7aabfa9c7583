#include "local_network_access.h"

#include "event_loops.h"
#include "message_boxes.h"
#include "texts.h"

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
    const BoxEnd asked = show_message_box(root, QMessageBox::Information, local_network_access_box(), waiting);
    if (quit_requested())
        return LocalNetworkAccess::Canceled;
    if (asked == BoxEnd::ByItself || allowed())
        return LocalNetworkAccess::Allowed;
    // OK may come before macOS's own question is answered: nothing is known
    // to be denied yet.
    BoxOptions trying = waiting;
    trying.buttons = try_again_buttons();
    const BoxEnd tried = show_message_box(root, QMessageBox::Information, local_network_not_allowed_yet_box(), trying);
    if (quit_requested() || tried == BoxEnd::Rejected)
        return LocalNetworkAccess::Canceled;
    if (tried == BoxEnd::ByItself || allowed())
        return LocalNetworkAccess::Allowed;
    show_message_box(root, QMessageBox::Critical, local_network_denied_box());
    return LocalNetworkAccess::Denied;
}
