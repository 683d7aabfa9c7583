#include "sweep.h"

#include "ping_pace.h"
#include "scan_failures.h"
#include "scan_network.h"

#include <QHostAddress>
#include <QSet>

#include <algorithm>

bool clear_arp_cache(const QString &interface, const ScanSystem &system)
{
    const std::optional<QStringList> flush = system.commands.flush(interface, system.flush_rights());
    if (!flush)
        return false;
    const CommandResult result = system.run(*flush, Output::Discard);
    return result.started && !result.failed;
}

namespace {

// Where the sweep is in the subnet, and where it goes back to when the link
// returns.
struct Progress {
    quint64 next = 0;
    // The first address pinged after the last read.
    quint64 read_at = 0;
    // The first address pinged after the last read that a look at the link
    // found held after: the entries of every address from here on may have
    // gone with the link.
    quint64 held_from = 0;
};

std::optional<LinkState> look_at(const QString &interface, const ScanSystem &system)
{
    return system.link_state ? system.link_state(interface) : std::nullopt;
}

// Pauses for the duration, looking at the link every LINK_CHECK_INTERVAL
// and taking what the table's monitor told as often; false once the link
// was not held.
bool pause_holding_link(std::chrono::milliseconds duration, LinkWatch &link, TableLook &table, NeighbourWatch &watch,
                        const ScanSystem &system)
{
    if (!system.link_state && !table.stream) {
        system.pause(duration);
        return true;
    }
    for (auto left = duration; left > std::chrono::milliseconds(0); left -= LINK_CHECK_INTERVAL) {
        system.pause(std::min(left, LINK_CHECK_INTERVAL));
        if (take_what_the_monitor_told(table, watch, link.interface, system).carrier_lost)
            return false;
        if (system.link_state && !link_held(link, system.link_state(link.interface)))
            return false;
    }
    return true;
}

// Waits for a lost link, looking every LINK_CHECK_INTERVAL, for
// LINK_RETURN_WAIT at the most.
bool link_came_back(LinkWatch &link, const ScanSystem &system)
{
    const auto give_up = system.now() + LINK_RETURN_WAIT;
    while (system.now() < give_up) {
        system.pause(LINK_CHECK_INTERVAL);
        const std::optional<LinkState> state = system.link_state(link.interface);
        if (link_up(link, state)) {
            link.carrier_changes = state->carrier_changes;
            return true;
        }
    }
    return false;
}

// After a loss during the pings: once the link is back, the sweep goes back
// to the addresses whose entries it may have taken.
bool link_returned(Sweep &sweep, LinkWatch &link, Progress &at, const ScanSystem &system)
{
    if (sweep.link_returns == LINK_RETURNS_BOUND || !link_came_back(link, system))
        return false;
    ++sweep.link_returns;
    at.next = at.read_at = at.held_from;
    return true;
}

// The link did not come back: what the monitor told before it went is kept.
Sweep link_lost_for_good(Sweep &sweep, TableLook &table, const LinkWatch &link, const ScanSystem &system)
{
    take_what_the_monitor_told(table, sweep.watch, link.interface, system);
    sweep.link_lost = true;
    return sweep;
}

} // namespace

Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network)
        return {.error = no_network_reason(interface.ip, interface.netmask)};

    QSet<quint32> own = system.machine_addresses ? system.machine_addresses() : QSet<quint32>();
    own.insert(QHostAddress(interface.ip).toIPv4Address());
    const std::optional<Route> route = subnet_route(*network, own, system);
    const QString leaves_by = route ? route->interface : interface.interface;
    const std::optional<LinkState> at_start = look_at(leaves_by, system);
    if (const std::optional<QString> failure = route_failure(interface, *network, route, at_start))
        return {.error = failure, .link = leaves_by};

    Sweep sweep{.cache_cleared = clear_arp_cache(interface.interface, system), .link = leaves_by};
    // Its stale entries are what the listing would report.
    if (leaves_by != interface.interface) {
        const bool cleared = clear_arp_cache(leaves_by, system);
        sweep.cache_cleared = sweep.cache_cleared && cleared;
    }
    LinkWatch link = start_link_watch(leaves_by, *network, at_start);
    // Started before the pause, which gives it the time to listen before
    // the first ping; ended with the sweep, before the final read.
    TableLook table{start_table_stream(system), {}};
    // A link down from the start (no carrier, the address kept) reaches no
    // neighbour, and ping may say nothing of it: it is told before the
    // first ping.
    if (!pause_holding_link(PAUSE_AFTER_FLUSH, link, table, sweep.watch, system) && !link_came_back(link, system)) {
        sweep.link_down_at_start = true;
        return sweep;
    }

    std::optional<RequestCheck> check = start_request_check(interface, *network, own, system);
    start_table_reads(table, sweep.watch, system.commands.longest_listing_interval(interface.interface), system);
    auto last_look = system.now();
    Progress at;
    // The pace that the system took: it holds for the rest of the sweep.
    int pace = 0;
    const quint64 count = host_count(*network);
    while (true) {
        while (at.next < count) {
            // What the table showed comes first: a link that is lost for
            // good takes nothing that the table or its monitor told before.
            const TableTaken taken = take_what_the_table_showed(table, sweep.watch, link.interface, system);
            // The monitor tells of a flap that the looks may not see.
            bool lost = taken.carrier_lost;
            const bool look_due = system.link_state && system.now() - last_look >= LINK_CHECK_INTERVAL;
            if (!lost && look_due) {
                last_look = system.now();
                lost = !link_held(link, system.link_state(link.interface));
            }
            if (lost) {
                if (!link_returned(sweep, link, at, system))
                    return link_lost_for_good(sweep, table, link, system);
                last_look = system.now();
                continue;
            }
            if (taken.taken)
                at.read_at = at.next;
            if (look_due)
                at.held_from = at.read_at;
            const quint32 address = host_address(*network, at.next);
            const std::optional<Probe> probe = check ? probe_before_ping(*check, address, system) : std::nullopt;
            const CommandResult result = ping_once(ipv4_text(address), pace, system);
            if (!result.started) {
                sweep.error = not_started_reason(system.commands.ping(ipv4_text(address), pace).first(), result.start_error);
                return sweep;
            }
            const std::optional<QString> failure = system.commands.ping_failure(result);
            tally_ping(sweep.tally, failure);
            if (probe && !failure) {
                const ProbeResult told = probe_after_ping(*check, *probe, address, result, system);
                if (told.read)
                    remember_neighbours(sweep.watch, *told.read);
                if ((sweep.error = told.failure))
                    return sweep;
            }
            ++at.next;
        }
        // A sweep that sent nothing has no reply to wait for.
        if (sweep.tally.not_sent == sweep.tally.pings ||
            pause_holding_link(PAUSE_AFTER_PINGS, link, table, sweep.watch, system))
            return sweep;
        if (!link_returned(sweep, link, at, system))
            return link_lost_for_good(sweep, table, link, system);
        last_look = system.now();
    }
}

ScanResult conclude(const Sweep &sweep, const std::function<GatewaySearch()> &final_read)
{
    const ScanResult failed{.cache_cleared = sweep.cache_cleared};
    const auto failure = [&](const QString &reason) {
        ScanResult result = failed;
        result.error = reason;
        return result;
    };
    if (sweep.error)
        return failure(*sweep.error);
    if (sweep.link_down_at_start)
        return failure(link_down_reason(sweep.link));
    if (!sweep.link_lost && sweep.tally.not_sent == sweep.tally.pings)
        return failure(no_ping_sent_reason(sweep.tally.first_failure.value_or(QString())));
    const GatewaySearch search = final_read();
    if (search.error)
        return failure(*search.error);
    // With the link lost and nothing seen, "none found" would be no answer.
    if (sweep.link_lost && search.gateways.isEmpty())
        return failure(link_lost_reason(sweep.link));
    return {.gateways = search.gateways,
            .cache_cleared = sweep.cache_cleared,
            .neighbour_table_full = search.neighbour_table_full && search.neighbour_limit_read,
            .neighbour_table_may_be_full = search.neighbour_table_full && !search.neighbour_limit_read,
            .some_not_pinged = sweep.tally.not_sent > 0,
            .link_lost = sweep.link_lost,
            .link_returned = sweep.link_returns > 0};
}

ScanResult scan_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const Sweep sweep = ping_subnet(interface, system);
    return conclude(sweep, [&] { return find_orvane_gateways(system, sweep.watch); });
}
