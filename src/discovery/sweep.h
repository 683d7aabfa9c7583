#pragma once

#include "interfaces.h"
#include "neighbour_table.h"
#include "scan_system.h"

#include <QString>

#include <chrono>
#include <optional>

// Lets the flushed cache settle before the first ping, and the last replies
// reach the table before it is read.
inline constexpr std::chrono::seconds PAUSE_AFTER_FLUSH{2};
inline constexpr std::chrono::seconds PAUSE_AFTER_PINGS{3};

// Deletes every ARP entry of the interface with the rights the program has.
// True only when the flush ran and ended with status 0, which it also does
// with nothing to clear; false when no command could be formed, it could not
// start, or it was refused or failed: the table then still holds its older
// entries.
bool clear_arp_cache(const QString &interface, const ScanSystem &system);

struct Sweep {
    bool cache_cleared = false;
    // Why the sweep failed: it stopped short, no ping sent its request, or
    // the table shows that the system sent none.
    std::optional<QString> error;
    // Pings that ran but could not send their request, by their own words
    // or status (no route, the interface down, a local firewall's reject):
    // those addresses were never asked for.
    quint64 pings_not_sent = 0;
    // What the neighbour table held while the sweep ran.
    NeighbourWatch watch;
};

// Flushes the interface's ARP entries, then pings every host address of its
// scan network once, in ascending order, one after another, reading the
// neighbour table in between as often as the command set asks. A failed
// flush and unanswered pings do not stop it; an entry whose network cannot
// be formed, or a ping that cannot be started, does; if no ping could send
// its request, that is the sweep's error. Where the table shows requests,
// it is read before the first ping and after the first one to an address it
// did not hold: with no entry for that address then, no request went out
// (a local firewall dropped it, saying nothing), and the sweep stops there.
Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system);
