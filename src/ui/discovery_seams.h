#pragma once

#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

#include <functional>

// What the front end takes from the discovery core and the machine: the
// platform's interface list and the system a scan runs on. Tests hand in
// their own.
struct DiscoverySeams {
    std::function<QList<PlatformInterface>()> interfaces;
    ScanSystem scan;
};
