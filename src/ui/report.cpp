#include "report.h"

#include "message_boxes.h"

namespace {

// What may have kept gateways from being found, in either box.
QStringList missing_notes(const ScanOutcome &outcome)
{
    QStringList notes;
    if (outcome.neighbour_table_full)
        notes << QStringLiteral("The system's neighbour table was full, so some Orvane Gateways may be missing.");
    if (outcome.some_not_pinged)
        notes << QStringLiteral("Some addresses could not be pinged, so Orvane Gateways among them may be missing.");
    if (outcome.link_lost)
        notes << QStringLiteral("The network link was lost during the scan, so the rest of the subnet was not reached.");
    return notes;
}

ListedText gateway_listing(const ScanOutcome &outcome)
{
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    QStringList notes;
    if (!outcome.cache_cleared)
        notes << QStringLiteral("The ARP cache could not be cleared, so some of these addresses may be out of date.");
    notes << missing_notes(outcome);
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
        const QString text = (QStringList{QStringLiteral("No Orvane Gateways were detected on the network.")} +
                              missing_notes(outcome))
                                 .join(QStringLiteral("\n\n"));
        show_message_box(root, QMessageBox::Information, QStringLiteral("No Orvane Gateways"), text);
        return;
    }
    show_listing_box(root, QStringLiteral("Orvane Gateways Found"), gateway_listing(outcome));
}
