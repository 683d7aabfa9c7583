#include "report.h"

#include "window_tools.h"

QString report_text(const ScanOutcome &outcome)
{
    QStringList lines;
    for (const GatewayEntry &device : outcome.gateways)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    QString text = QStringLiteral("The following Orvane Gateways were detected:\n\n") + lines.join(u'\n');
    if (!outcome.cache_cleared)
        text += QStringLiteral("\n\nThe ARP cache could not be cleared, so some of these addresses may be out of date.");
    return text;
}

void display_orvane_results(const ScanOutcome &outcome, QWidget *root)
{
    if (outcome.gateways.isEmpty()) {
        show_message_box(root, QMessageBox::Information, QStringLiteral("No Orvane Gateways"),
                         QStringLiteral("No Orvane Gateways were detected on the network."));
        return;
    }
    show_message_box(root, QMessageBox::Information, QStringLiteral("Orvane Gateways Found"), report_text(outcome));
}
