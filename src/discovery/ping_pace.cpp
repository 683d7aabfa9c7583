#include "ping_pace.h"

CommandResult ping_once(const QString &address, int &pace, const ScanSystem &system)
{
    while (true) {
        const CommandResult result = system.run(system.commands.ping(address, pace), Output::CaptureErrors);
        if (!result.started || pace + 1 >= system.commands.paces || !system.commands.pace_refused(result))
            return result;
        ++pace;
    }
}
