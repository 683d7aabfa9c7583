#pragma once

#include "discovery/sweep.h"
#include "texts.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

// What a scan hands over: the gateways found and what the report must say
// of them, or why the scan could not be completed.
using ScanOutcome = ScanResult;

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
