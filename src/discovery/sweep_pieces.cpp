#include "sweep_pieces.h"

#include "scan_failures.h"

#include <QHostAddress>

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
