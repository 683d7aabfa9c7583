#pragma once

#include "discovery/gateways.h"
#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

#include <functional>

class QObject;

// Sweeps the entry's subnet and reads the gateways on a background thread,
// then hands the outcome to on_done on the thread of context, if context
// still lives; once it is gone the outcome is dropped. The thread never
// keeps the program alive.
void start_scan_thread(const InterfaceEntry &interface, const ScanSystem &scan, QObject *context,
                       std::function<void(const GatewaySearch &)> on_done);

// Whether a scan thread still runs: one abandoned after Quit.
bool scan_still_running();
