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

// The reads of the table during the sweep take at most 1/50 (2%) of its
// time: each waits 50 times as long as the last one took, and never less
// than the shortest interval, nor more than the command set's longest.
// Before the first read its cost is unknown, and the shortest stands.
inline constexpr int READS_SHARE_DIVISOR = 50;
inline constexpr std::chrono::milliseconds SHORTEST_LISTING_INTERVAL{250};
std::chrono::steady_clock::duration listing_interval(std::optional<std::chrono::steady_clock::duration> last_read,
                                                     std::optional<std::chrono::milliseconds> longest);

// How often the sweep looks at the link of the interfaces it watches.
inline constexpr std::chrono::milliseconds LINK_CHECK_INTERVAL{100};
// A network card may count a frame only once it has gone out, which on a
// busy Wi-Fi can be long after ping has ended, and some refresh their
// counts from the card once a second: the count of frames sent is looked at
// again this often, for as long as the kernel goes on asking for the
// address by default (3 requests a second apart), before no frame counts
// as sent.
inline constexpr std::chrono::milliseconds FRAME_COUNT_LOOK{10};
inline constexpr std::chrono::milliseconds FRAME_COUNT_WAIT{3'000};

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
    // The interface whose link went during the sweep, which stopped there:
    // the system dropped its entries with it, and the rest of the subnet
    // was not reached. What the reads saw before is in watch.
    std::optional<QString> link_lost;
};


// Flushes the interface's ARP entries, then pings every host address of its
// scan network once, in ascending order, one after another, reading the
// neighbour table in between as listing_interval says. A failed
// flush and unanswered pings do not stop it; an entry whose network cannot
// be formed, or a ping that cannot be started, does; if no ping could send
// its request, that is the sweep's error. The link of the interface (and
// of the one the system sends the subnet out of), where it was up at the
// start, is watched: once it goes, the sweep stops.
//
// Where the table shows requests, it is read before the first ping, and
// the first ping to an address that is not the machine's own and that it
// did not hold is checked where the system sends it: on a running link
// that resolves addresses, an unanswered ping with no entry for the address
// there afterwards sent no request (a local firewall dropped it, saying
// nothing), nor one after which the link's count of frames sent stands
// still (the address was never asked for); the sweep stops there. An
// answer, or a route anywhere else, tells that nothing is amiss.
Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system);
