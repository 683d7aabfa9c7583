#include "scan_system.h"

#include <thread>

#include <unistd.h>

// Compiled into each program with the command set it is built for.
CommandSet platform_commands()
{
#if defined(ORVANE_COMMANDS_BSD)
    return bsd_commands();
#elif defined(ORVANE_COMMANDS_LINUX)
    return linux_commands(geteuid() == 0);
#else
#error "Build with ORVANE_COMMANDS set to bsd or linux"
#endif
}

ScanSystem this_system()
{
    return {platform_commands(), run_command,
            [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }};
}
