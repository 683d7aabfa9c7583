#pragma once

// The sweep: where the subnet's requests leave, the link they leave by, when
// the table is read and what it showed, the check that requests leave at
// all, the tally of the pings and their pace, each a small piece over a
// small value; ping_subnet puts them together, and conclude holds the end
// rules.

#include "command_runner.h"
#include "commands.h"
#include "interfaces.h"
#include "neighbour_table.h"
#include "scan_network.h"
#include "scan_system.h"

#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// How often the sweep looks at the link the requests leave by.
inline constexpr std::chrono::milliseconds LINK_CHECK_INTERVAL{100};
// How long a lost link is waited for: a cable plugged back or a switch port
// that renegotiates comes back within 2 to 3 s, a Wi-Fi that reassociates
// with its access point within 5 to 8; a link gone longer is taken as gone.
inline constexpr std::chrono::seconds LINK_RETURN_WAIT{10};
// How often a lost link may come back before the sweep gives up on it: each
// return pings again what it may have missed, and a link that drops more
// often than that is not one a sweep can cross.
inline constexpr int LINK_RETURNS_BOUND = 10;

// --- Where the requests leave

// Why the subnet's requests reach no device of it, by its route and a look
// at the interface they leave by (the chosen one where no route is
// known): through a gateway, out of an interface that resolves no
// addresses, or out of one that holds no address of the subnet. None
// where nothing says so.
std::optional<QString> route_failure(const InterfaceEntry &entry, const ScanNetwork &network,
                                     const std::optional<Route> &route, const std::optional<LinkState> &state);

// The subnet's route: the one the system gives both its lowest and its
// highest host address that is not the machine's own. A narrower route
// inside the subnet (a container bridge's) lies in one half of it and
// takes at most one of the two; where they differ, the route tells
// nothing. None where fewer than two hosts are not the machine's own.
std::optional<Route> subnet_route(const ScanNetwork &network, const QSet<quint32> &own, const ScanSystem &system);

// --- The link the requests leave by

struct LinkWatch {
    QString interface;
    // Its addresses in the subnet at the start: one gone is a lost link
    // (macOS drops a DHCP address with the cable); none where it held none.
    QSet<quint32> addresses;
    // The carrier's count of changes at the last look that found it held.
    std::optional<quint64> carrier_changes;
};

LinkWatch start_link_watch(const QString &interface, const ScanNetwork &network, const std::optional<LinkState> &state);

// Whether the link is up: there, carried, and still holding one of the
// addresses it held.
bool link_up(const LinkWatch &watch, const std::optional<LinkState> &state);

// Whether the link was held since the last look: up, and its carrier's
// count unchanged, so that a flap between two looks counts as a loss. A
// link held (or back) takes the new count as the one to compare with.
bool link_held(LinkWatch &watch, const std::optional<LinkState> &state);

// --- When the table is read

// The reads of the table during the sweep take at most 1/50 (2%) of its
// time: each waits 50 times as long as the last one took, and never less
// than the shortest interval, nor more than the command set's longest.
// Before the first read its cost is unknown, and the shortest stands.
inline constexpr int READS_SHARE_DIVISOR = 50;
inline constexpr std::chrono::milliseconds SHORTEST_LISTING_INTERVAL{250};
std::chrono::steady_clock::duration listing_interval(std::optional<std::chrono::steady_clock::duration> last_read,
                                                     std::optional<std::chrono::milliseconds> longest);

struct ReadClock {
    std::chrono::steady_clock::time_point last_read;
    std::optional<std::chrono::steady_clock::duration> cost;
    std::optional<std::chrono::milliseconds> longest;
};

bool read_due(const ReadClock &clock, std::chrono::steady_clock::time_point now);
void note_read(ReadClock &clock, std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end);

// --- The table's watch

// What the table showed is taken from its monitor, where it tells (Linux);
// otherwise, and once it has stopped telling, by reads on the clock.
struct TableLook {
    std::optional<TableStream> stream;
    ReadClock clock;
};

// As the pings start: the clock's reads begin, and where the monitor runs
// (started right after the flush), the table is read once, since the
// monitor tells changes only.
void start_table_reads(TableLook &table, NeighbourWatch &watch, std::optional<std::chrono::milliseconds> longest,
                       const ScanSystem &system);

// What a take of the table gave: whether the watch now holds what the
// table showed up to here, and whether the monitor told that the link lost
// its carrier since the last take (a flap shorter than a look included).
struct TableTaken {
    bool taken = false;
    bool carrier_lost = false;
};

// Takes what the table showed into the watch: what the monitor told since
// the last take, where it tells; where it has just stopped (lost events,
// ended, never started), a read at once; otherwise a read where one is due.
TableTaken take_what_the_table_showed(TableLook &table, NeighbourWatch &watch, const QString &link,
                                      const ScanSystem &system);

// The same from the monitor alone, during a pause, where no read is made.
TableTaken take_what_the_monitor_told(TableLook &table, NeighbourWatch &watch, const QString &link,
                                      const ScanSystem &system);

// --- Whether requests leave

// A network card may count a frame only once it has gone out, which on a
// busy Wi-Fi can be long after ping has ended, and some refresh their
// counts from the card once a second: the count of frames sent is looked at
// again this often, for as long as the kernel goes on asking for the
// address by default (3 requests a second apart), before no frame counts
// as sent.
inline constexpr std::chrono::milliseconds FRAME_COUNT_LOOK{10};
inline constexpr std::chrono::milliseconds FRAME_COUNT_WAIT{3'000};
// How many addresses' routes the check asks before it gives up: a narrower
// route inside the subnet (a container bridge's /30 or /28) takes a few
// addresses, which tell nothing and are passed over; one ip route get
// costs a few milliseconds, and 64 pass beyond a /26 of them in well under
// a second.
inline constexpr int ROUTES_ASKED_BOUND = 64;

// The check that the system sends the pings' requests at all, where the
// table can show it: the listing before the first ping, and the machine's
// own addresses, which need no request; done once one ping has told.
struct RequestCheck {
    QString listed_before;
    QSet<quint32> own_addresses;
    int routes_asked = 0;
    bool done = false;
};

// One ping of the check: the interface the system sends it out of, and
// that interface's count of frames sent before it, where it has one.
struct Probe {
    QString interface;
    std::optional<quint64> frames_before;
};

// Whether the check can start: where the table shows requests on the
// chosen interface and the listing can be had.
std::optional<RequestCheck> start_request_check(const InterfaceEntry &interface, const ScanNetwork &network,
                                                const QSet<quint32> &own, const ScanSystem &system);

// Before the ping to address: where to look, if this ping can tell. An
// address whose route leaves by no carried link that resolves addresses,
// or that the table held already there, is passed over; past
// ROUTES_ASKED_BOUND routes asked the check is done.
std::optional<Probe> probe_before_ping(RequestCheck &check, quint32 address, const ScanSystem &system);

// After a ping of the check that went out: the check is done, and why no
// request left, if so, with the read it made, for the table's watch.
struct ProbeResult {
    std::optional<QString> failure;
    std::optional<TableRead> read;
};
ProbeResult probe_after_ping(RequestCheck &check, const Probe &probe, quint32 address, const CommandResult &ping,
                             const ScanSystem &system);

// --- The tally of the pings

struct Tally {
    quint64 pings = 0;
    // Pings that ran but could not send their request, by their own words
    // or status: those addresses were never asked for.
    quint64 not_sent = 0;
    std::optional<QString> first_failure;
};

void tally_ping(Tally &tally, const std::optional<QString> &failure);

// --- The pace of the pings

// Pings the address once at pace, the command set's interval that the sweep
// has come to. Where the system refuses that pace before sending anything,
// the same address is pinged again at once at the next, longer one, and
// pace keeps it for the rest of the sweep: so every address gets exactly one
// ping that sends, and which pace the system takes is read from what ping
// says, not guessed from its version. A refusal of the longest pace is
// returned as it is, a ping that sent nothing.
CommandResult ping_once(const QString &address, int &pace, const ScanSystem &system);

// --- The sweep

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

// What a scan ends with: the gateways and what the report must say of
// them, or why it could not be completed.
struct ScanResult {
    QList<GatewayEntry> gateways;
    std::optional<QString> error;
    // Whether the flush succeeded; when not, the table also held its older
    // entries, and the report says so.
    bool cache_cleared = false;
    // A read was at the neighbour table's limit: the limit read from the
    // system, or (may be full) the kernel's default, assumed where the
    // setting is not shown.
    bool neighbour_table_full = false;
    bool neighbour_table_may_be_full = false;
    // Some pings could not send their request.
    bool some_not_pinged = false;
    // The link went and did not come back: the rest of the subnet was not
    // reached.
    bool link_lost = false;
    // The link went and came back: what it may have taken was pinged again.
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
