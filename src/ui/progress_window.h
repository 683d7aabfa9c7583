#pragma once

#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

#include <functional>

class QWidget;

// Shows the progress window and starts the scan on its thread, then returns.
// When the scan ends the window is closed, the report or the error is shown,
// and end_program is called with the exit status.
void run_scan_with_progress(const InterfaceEntry &interface, QWidget *root, const ScanSystem &scan,
                            const std::function<void(int status)> &end_program);
