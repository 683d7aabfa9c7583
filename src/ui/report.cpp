#include "report.h"

#include "window_tools.h"

QString report_text(const QList<GatewayEntry> &orvane_devices)
{
    QStringList lines;
    for (const GatewayEntry &device : orvane_devices)
        lines << QStringLiteral("IP: %1 - MAC: %2").arg(device.ip_address, device.mac_address);
    return QStringLiteral("The following Orvane Gateways were detected:\n\n") + lines.join(u'\n');
}

void display_orvane_results(const QList<GatewayEntry> &orvane_devices, QWidget *root)
{
    if (orvane_devices.isEmpty()) {
        show_message_box(root, QMessageBox::Information, QStringLiteral("No Orvane Gateways"),
                         QStringLiteral("No Orvane Gateways were detected on the network."));
        return;
    }
    show_message_box(root, QMessageBox::Information, QStringLiteral("Orvane Gateways Found"),
                     report_text(orvane_devices));
}
