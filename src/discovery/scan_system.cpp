/*
 * Binds a scan to the platform's commands and a thread-blocking sleep.
 */
#include "scan_system.h"

#include <thread>

ScanSystem this_system()
{
    return {platform_commands(), run_command,
            [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }};
}
