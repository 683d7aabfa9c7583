#pragma once

#include "discovery/interfaces.h"
#include "discovery/scan_network.h"
#include "discovery_seams.h"

#include <QString>

class QWidget;

// The confirmation text: the subnet and the mask, and for any mask other
// than 255.255.255.0 the number of pings and a warning.
QString subnet_message(const InterfaceEntry &interface, const ScanNetwork &network);

// Shows the subnet about to be swept and waits for Cancel or Proceed; on
// Proceed checks local network access, then runs the event loop through the
// scan and the report, or until Quit. Returns the program's exit status.
int display_subnet_info(const InterfaceEntry &interface, QWidget *root, const DiscoverySeams &discovery);
