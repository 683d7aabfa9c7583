#pragma once

#include "discovery/gateways.h"

#include <QList>
#include <QString>

class QWidget;

// "The following Orvane Gateways were detected:", a blank line, and one
// "IP: ... - MAC: ..." line per entry in list order.
QString report_text(const QList<GatewayEntry> &orvane_devices);

// Shows what was found, or that nothing was, and returns once it is dismissed.
void display_orvane_results(const QList<GatewayEntry> &orvane_devices, QWidget *root);
