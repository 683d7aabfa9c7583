#pragma once

#include "discovery/gateways.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

// What a scan hands over: the gateways found and what the report must say
// of them, or why the scan could not be completed.
struct ScanOutcome {
    QList<GatewayEntry> gateways;
    std::optional<QString> error;
    // Whether the flush succeeded; when not, the table also held its older
    // entries, and the report says so.
    bool cache_cleared = false;
};

// "The following Orvane Gateways were detected:", a blank line, one
// "IP: ... - MAC: ..." line per entry in list order, and after a failed
// flush a blank line and why some addresses may be out of date.
QString report_text(const ScanOutcome &outcome);

// Shows what was found, or that nothing was, and returns once it is dismissed.
void display_orvane_results(const ScanOutcome &outcome, QWidget *root);
