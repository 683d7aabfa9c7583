#pragma once

#include "discovery/interfaces.h"
#include "discovery/local_network.h"
#include "discovery/scan_system.h"

#include <functional>

// What the front end takes from the discovery core and the machine: the
// platform's interface list, the system a scan runs on, and the check of
// local network access made before it (none where empty). Tests hand in
// their own.
struct DiscoverySeams {
    std::function<QList<PlatformInterface>()> interfaces;
    ScanSystem scan;
    LocalNetworkCheck local_network;
};
