#pragma once

#include "discovery/local_network.h"

class QWidget;

// How the question of local network access ended.
enum class LocalNetworkAccess { Allowed, Denied, Canceled };

// Before anything is flushed or pinged: whether the system lets the program
// reach the entry's scan network. A refusal can make macOS ask the user; the
// program tells the user to allow it, checks again every half second while
// its box is up, and goes on by itself once it is allowed. After OK with no
// answer yet it says that macOS has not allowed it yet and offers to try
// again (or Cancel); only when a try after that is still refused does it say
// that access is denied and where the setting is. With no check (empty), or
// none to make, Allowed; after Quit, Canceled.
LocalNetworkAccess local_network_allowed(const InterfaceEntry &interface, QWidget *root,
                                         const LocalNetworkCheck &check);
