#pragma once

#include "command_runner.h"
#include "scan_system.h"

#include <QString>

// Pings the address once at pace, the command set's interval that the sweep
// has come to. Where the system refuses that pace before sending anything,
// the same address is pinged again at once at the next, longer one, and
// pace keeps it for the rest of the sweep: so every address gets exactly one
// ping that sends, and which pace the system takes is read from what ping
// says, not guessed from its version. A refusal of the longest pace is
// returned as it is, a ping that sent nothing.
CommandResult ping_once(const QString &address, int &pace, const ScanSystem &system);
