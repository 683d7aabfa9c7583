#pragma once

#include "discovery/interfaces.h"
#include "discovery/scan_system.h"

class QEventLoop;
class QWidget;

// Shows the progress window and starts the scan on its thread, then returns.
// When the scan ends the window is closed, the report or the error is shown,
// and loop is ended with the exit status. A scan that outlives loop (after
// Quit) is abandoned: its outcome is dropped.
void run_scan_with_progress(const InterfaceEntry &interface, QWidget *root, const ScanSystem &scan,
                            QEventLoop &loop);
