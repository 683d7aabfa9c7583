#pragma once

#include "discovery/local_network.h"

class QWidget;

// Before anything is flushed or pinged: whether the system lets the program
// reach the scan network. A refusal makes macOS ask the user; the program
// says so and tries once more after OK, and if it is still refused says
// where the setting is and answers false. With no check (empty), true.
bool local_network_allowed(const ScanNetwork &network, QWidget *root, const LocalNetworkCheck &check);
