#pragma once

#include "interfaces.h"
#include "scan_system.h"

#include <QString>

#include <chrono>
#include <optional>

// Lets the flushed cache settle before the first ping, and the last replies
// reach the table before it is read.
inline constexpr std::chrono::seconds PAUSE_AFTER_FLUSH{2};
inline constexpr std::chrono::seconds PAUSE_AFTER_PINGS{3};

// Flushes the interface's ARP entries, then pings every host address of its
// scan network once, in ascending order, one after another. A refused flush
// and unanswered pings do not stop it; an entry whose network cannot be
// formed, or a ping that cannot be started, does: the text says why.
std::optional<QString> ping_subnet(const InterfaceEntry &interface, const ScanSystem &system);
