#pragma once

#include "discovery/gateways.h"
#include "texts.h"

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
    // The neighbour table was full (at the limit read from the system), or
    // may have been (at the limit assumed where it is not shown), or some
    // pings could not be sent: the report says gateways may be missing.
    bool neighbour_table_full = false;
    bool neighbour_table_may_be_full = false;
    bool some_not_pinged = false;
    // The link went during the sweep: the rest of the subnet was not reached.
    bool link_lost = false;
    // The link went and came back: what it may have taken was pinged again.
    bool link_returned = false;
};

// "The following Orvane Gateways were detected:", a blank line, one
// "IP: ... - MAC: ..." line per entry in list order; then, each after a
// blank line, why some addresses may be out of date after a failed flush,
// and why some gateways may be missing after a full neighbour table,
// pings that could not be sent or a link lost during the sweep.
QString report_text(const ScanOutcome &outcome);

// The box of a scan that found no gateway: that none was found, and why
// some may be missing, each after a blank line.
BoxMessage no_gateways_report(const ScanOutcome &outcome);

// Shows what was found, or that nothing was, and returns once it is dismissed.
void display_orvane_results(const ScanOutcome &outcome, QWidget *root);
