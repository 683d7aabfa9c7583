#pragma once

#include "discovery/interfaces.h"
#include "discovery/scan_system.h"
#include "report.h"

#include <functional>

class QObject;

// Sweeps the entry's subnet and reads the gateways on a background thread,
// then hands the outcome to on_done on the thread of context, if context
// still lives; once it is gone the outcome is dropped. The thread never
// keeps the program alive.
void start_scan_thread(const InterfaceEntry &interface, const ScanSystem &scan, QObject *context,
                       std::function<void(const ScanOutcome &)> on_done);

// Whether the last scan thread started has finished, Qt's own teardown of it
// included (true where none was started). One abandoned after Quit may not
// have.
bool scan_thread_finished();
