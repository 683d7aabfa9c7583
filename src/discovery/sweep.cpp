#include "sweep.h"

#include "scan_failures.h"

#include <QHostAddress>
#include <QSet>

#include <algorithm>

namespace {

QSet<quint32> subnet_addresses(const QSet<quint32> &addresses, const ScanNetwork &network)
{
    const quint32 mask = network.prefix_length == 0 ? 0 : ~quint32(0) << (32 - network.prefix_length);
    QSet<quint32> inside;
    for (const quint32 address : addresses) {
        if ((address & mask) == network.network)
            inside.insert(address);
    }
    return inside;
}

// A read that can tell what the table holds: one that started, ended with
// status 0 and wrote no error. Any other is told by the read after the
// sweep, in the command's own words.
bool read_tells(const TableRead &read)
{
    return read.result.started && !read.result.failed && read.result.standard_error.trimmed().isEmpty();
}

std::optional<Route> route_of(quint32 address, const ScanSystem &system)
{
    return system.commands.read_route(system.run(system.commands.route(ipv4_text(address)), Output::Capture));
}

// Whether the interface's link is carried; where links are not watched,
// taken as carried.
bool carried(const QString &interface, const ScanSystem &system)
{
    if (!system.link_state)
        return true;
    const std::optional<LinkState> state = system.link_state(interface);
    return state && state->carried;
}

// Whether the probe's interface has counted a frame sent since the probe
// began, waiting for a count that comes late; a count that cannot be read
// any more tells nothing, and counts as sent.
bool frame_counted(const Probe &probe, const ScanSystem &system)
{
    const auto give_up = system.now() + FRAME_COUNT_WAIT;
    while (true) {
        const std::optional<quint64> frames = system.commands.frames_sent(probe.interface);
        if (!frames || *frames != *probe.frames_before)
            return true;
        if (system.now() >= give_up)
            return false;
        system.pause(FRAME_COUNT_LOOK);
    }
}

} // namespace

std::optional<QString> route_failure(const InterfaceEntry &entry, const ScanNetwork &network,
                                     const std::optional<Route> &route, const std::optional<LinkState> &state)
{
    const QString leaves_by = route ? route->interface : entry.interface;
    if (route && route->gateway)
        return route_through_gateway_reason(*route->gateway, leaves_by, entry.interface);
    if (state && !state->resolves)
        return resolves_nothing_reason(leaves_by, entry.interface);
    // The chosen interface holds the chosen address, unless it lost it
    // since the choice, which the link watch tells.
    if (leaves_by != entry.interface && state && subnet_addresses(state->addresses, network).isEmpty())
        return route_elsewhere_reason(leaves_by, entry.interface);
    return std::nullopt;
}

std::optional<Route> subnet_route(const ScanNetwork &network, const QSet<quint32> &own, const ScanSystem &system)
{
    const quint64 count = host_count(network);
    if (!system.commands.route || count < 2)
        return std::nullopt;
    // The outer hosts that are not the machine's own; a machine holds few
    // addresses, so these steps are few.
    quint64 low = 0;
    quint64 high = count - 1;
    while (low < high && own.contains(host_address(network, low)))
        ++low;
    while (high > low && own.contains(host_address(network, high)))
        --high;
    if (low >= high)
        return std::nullopt;
    const std::optional<Route> lowest = route_of(host_address(network, low), system);
    const std::optional<Route> highest = route_of(host_address(network, high), system);
    return lowest == highest ? lowest : std::nullopt;
}

LinkWatch start_link_watch(const QString &interface, const ScanNetwork &network, const std::optional<LinkState> &state)
{
    if (!state)
        return {interface, {}, std::nullopt};
    return {interface, subnet_addresses(state->addresses, network), state->carrier_changes};
}

bool link_up(const LinkWatch &watch, const std::optional<LinkState> &state)
{
    if (!state || !state->carried)
        return false;
    return watch.addresses.isEmpty() || state->addresses.intersects(watch.addresses);
}

bool link_held(LinkWatch &watch, const std::optional<LinkState> &state)
{
    if (!link_up(watch, state))
        return false;
    const bool flapped = watch.carrier_changes && state->carrier_changes && *watch.carrier_changes != *state->carrier_changes;
    watch.carrier_changes = state->carrier_changes;
    return !flapped;
}

std::chrono::steady_clock::duration listing_interval(std::optional<std::chrono::steady_clock::duration> last_read,
                                                     std::optional<std::chrono::milliseconds> longest)
{
    std::chrono::steady_clock::duration interval = SHORTEST_LISTING_INTERVAL;
    if (last_read)
        interval = std::max(interval, *last_read * READS_SHARE_DIVISOR);
    return longest ? std::min<std::chrono::steady_clock::duration>(interval, *longest) : interval;
}

bool read_due(const ReadClock &clock, std::chrono::steady_clock::time_point now)
{
    return now - clock.last_read >= listing_interval(clock.cost, clock.longest);
}

void note_read(ReadClock &clock, std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end)
{
    clock.last_read = end;
    clock.cost = end - start;
}

void start_table_reads(TableLook &table, NeighbourWatch &watch, std::optional<std::chrono::milliseconds> longest,
                       const ScanSystem &system)
{
    table.clock = {system.now(), std::nullopt, longest};
    if (table.stream) {
        remember_neighbours(watch, read_neighbour_table(system));
        table.clock.last_read = system.now();
    }
}

TableTaken take_what_the_monitor_told(TableLook &table, NeighbourWatch &watch, const QString &link,
                                      const ScanSystem &system)
{
    if (!table.stream || !table.stream->telling)
        return {};
    TableTaken taken{.taken = true};
    for (const LinkEvent &event : take_table_stream(*table.stream, watch, system.commands))
        taken.carrier_lost = taken.carrier_lost || (system.link_state && event.interface == link && !event.carrier);
    return taken;
}

TableTaken take_what_the_table_showed(TableLook &table, NeighbourWatch &watch, const QString &link,
                                      const ScanSystem &system)
{
    const bool was_telling = table.stream && table.stream->telling;
    TableTaken taken = take_what_the_monitor_told(table, watch, link, system);
    if (table.stream && table.stream->telling)
        return taken;
    // What the monitor could not tell is read at once, and the clock takes
    // over from here. A read that cannot be had is left to the one after
    // the sweep, which tells why.
    if (was_telling || read_due(table.clock, system.now())) {
        const auto start = system.now();
        remember_neighbours(watch, read_neighbour_table(system));
        note_read(table.clock, start, system.now());
        taken.taken = true;
    }
    return taken;
}

std::optional<RequestCheck> start_request_check(const InterfaceEntry &interface, const ScanNetwork &network,
                                                const QSet<quint32> &own, const ScanSystem &system)
{
    // A /32's one ping goes to the machine itself, which needs no request.
    if (network.prefix_length == 32 || !system.commands.route ||
        !system.commands.table_shows_requests(interface.interface))
        return std::nullopt;
    const TableRead read = read_neighbour_table(system);
    if (!read_tells(read))
        return std::nullopt;
    return RequestCheck{read.result.standard_output, own};
}

std::optional<Probe> probe_before_ping(RequestCheck &check, quint32 address, const ScanSystem &system)
{
    if (check.done || check.own_addresses.contains(address))
        return std::nullopt;
    if (check.routes_asked >= ROUTES_ASKED_BOUND) {
        check.done = true;
        return std::nullopt;
    }
    ++check.routes_asked;
    const std::optional<Route> route = route_of(address, system);
    // A route through a gateway, or out of a link that resolves nothing or
    // has no carrier (a stopped container's bridge), sends no request that
    // the table could show, firewall or not: this address tells nothing.
    if (!route || route->gateway || !system.commands.table_shows_requests(route->interface) ||
        !carried(route->interface, system))
        return std::nullopt;
    if (system.commands.addresses_listed(check.listed_before, route->interface).contains(ipv4_text(address)))
        return std::nullopt;
    return Probe{route->interface, system.commands.frames_sent(route->interface)};
}

ProbeResult probe_after_ping(RequestCheck &check, const Probe &probe, quint32 address, const CommandResult &ping,
                             const ScanSystem &system)
{
    check.done = true;
    // Both pings end with 0 on a reply alone.
    if (ping.exit_code == 0)
        return {};
    const TableRead read = read_neighbour_table(system);
    if (!read_tells(read))
        return {};
    const QString text = ipv4_text(address);
    if (!system.commands.addresses_listed(read.result.standard_output, probe.interface).contains(text))
        return {no_request_reason(text), read};
    if (probe.frames_before && !frame_counted(probe, system))
        return {no_frame_reason(text, probe.interface), read};
    return {std::nullopt, read};
}

void tally_ping(Tally &tally, const std::optional<QString> &failure)
{
    ++tally.pings;
    if (!failure)
        return;
    ++tally.not_sent;
    if (!tally.first_failure)
        tally.first_failure = failure;
}

CommandResult ping_once(const QString &address, int &pace, const ScanSystem &system)
{
    while (true) {
        const CommandResult result = system.run(system.commands.ping(address, pace), Output::CaptureErrors);
        if (!result.started || pace + 1 >= system.commands.paces || !system.commands.pace_refused(result))
            return result;
        ++pace;
    }
}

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
    if (!sweep.link_lost && sweep.tally.not_sent == sweep.tally.pings) {
        const QString first = sweep.tally.first_failure.value_or(QString());
        return failure(no_ping_sent_reason(first, is_firewall_refusal(first)));
    }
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
