#pragma once

#include "discovery/local_network.h"

class QWidget;

// Before anything is flushed or pinged: whether the system lets the program
// reach the entry's scan network. A refusal can make macOS ask the user; the
// program tells the user to allow it and tries once more after OK, and if it
// is still refused says where the setting is and answers false, as it does
// after Quit. With no check (empty), or none to make, true.
bool local_network_allowed(const InterfaceEntry &interface, QWidget *root, const LocalNetworkCheck &check);
