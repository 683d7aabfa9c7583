#include "report.h"

#include "window_tools.h"

namespace {

const QString TABLE_FULL = QStringLiteral(
    "The system's neighbour table was full, so Orvane Gateways further along the range may be missing.");

ListedText gateway_listing(const ScanOutcome &outcome)
{
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    QStringList notes;
    if (!outcome.cache_cleared)
        notes << QStringLiteral("The ARP cache could not be cleared, so some of these addresses may be out of date.");
    if (outcome.neighbour_table_full)
        notes << TABLE_FULL;
    return {QStringLiteral("The following Orvane Gateways were detected:"), lines,
            notes.join(QStringLiteral("\n\n"))};
}

} // namespace

QString report_text(const ScanOutcome &outcome)
{
    return plain_text(gateway_listing(outcome));
}

void display_orvane_results(const ScanOutcome &outcome, QWidget *root)
{
    if (outcome.gateways.isEmpty()) {
        QString text = QStringLiteral("No Orvane Gateways were detected on the network.");
        if (outcome.neighbour_table_full)
            text += QStringLiteral("\n\n") + TABLE_FULL;
        show_message_box(root, QMessageBox::Information, QStringLiteral("No Orvane Gateways"), text);
        return;
    }
    show_listing_box(root, QStringLiteral("Orvane Gateways Found"), gateway_listing(outcome));
}
