#pragma once

#include "gateways.h"
#include "interfaces.h"
#include "neighbour_table.h"
#include "scan_system.h"
#include "sweep_pieces.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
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
    // Why the sweep stopped: no network, a route that reaches no device of
    // the subnet, a ping that could not start, or the table shows that the
    // system sent no request.
    std::optional<QString> error;
    Tally tally;
    // What the neighbour table held while the sweep ran.
    NeighbourWatch watch;
    // The link the requests leave by, which the sweep watched.
    QString link;
    // It went and did not come back: the sweep stopped there, the system
    // dropped its entries with it, and the rest of the subnet was not
    // reached. What the reads saw before is in watch.
    bool link_lost = false;
    // It was down when the pings were to begin and did not come up: no
    // address was pinged.
    bool link_down_at_start = false;
    // How often it went and came back; the addresses whose entries it may
    // have taken were pinged again each time.
    int link_returns = 0;
};

// Asks where the subnet's requests leave, and stops there if they reach no
// device of it; flushes the chosen interface's ARP entries (and those of
// the one the requests leave by), then pings every host address of its
// scan network once, in ascending order, one after another, reading the
// neighbour table in between as listing_interval says, and watching the
// link the requests leave by from the flush to the end of the last pause.
// A lost link is waited for; once back, the addresses pinged since the
// last read it held for are pinged again. A failed flush and unanswered
// pings do not stop it.
//
// Where the table shows requests, it is read before the first ping, and
// the first ping to an address that is not the machine's own, that its
// route sends out of a carried link that resolves addresses and that the
// table did not hold is checked: an unanswered ping with no entry for the
// address there afterwards sent no request (a local firewall dropped it,
// saying nothing), nor one after which the link's count of frames sent
// stands still (the address was never asked for); the sweep stops there.
Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system);

// What a scan ends with: the gateways and the notes under them, or why it
// could not be completed.
struct ScanResult {
    QList<GatewayEntry> gateways;
    std::optional<QString> error;
    bool cache_cleared = false;
    // A read was at the neighbour table's limit, read from the system or
    // assumed.
    bool neighbour_table_full = false;
    bool neighbour_limit_read = false;
    bool some_not_pinged = false;
    // The link went and did not come back: the rest of the subnet was not
    // reached.
    bool link_lost = false;
    // The link went and came back: what answered meanwhile was pinged again.
    bool link_returned = false;
};

// The end rules, in their order: the sweep's own stop; a link down from
// the start; no ping that could send (unless the link was lost); the final
// read (made only where the rules before leave the scan open) and its
// failure; a lost link with no gateway seen, where "none found" would be
// no answer. Otherwise the gateways, with the notes that hold.
ScanResult conclude(const Sweep &sweep, const std::function<GatewaySearch()> &final_read);

// The whole scan: the sweep, the final read, and their end.
ScanResult scan_subnet(const InterfaceEntry &interface, const ScanSystem &system);
