#include "sweep.h"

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

std::chrono::steady_clock::duration listing_interval(std::optional<std::chrono::steady_clock::duration> last_read,
                                                     std::optional<std::chrono::milliseconds> longest)
{
    std::chrono::steady_clock::duration interval = SHORTEST_LISTING_INTERVAL;
    if (last_read)
        interval = std::max(interval, *last_read * READS_SHARE_DIVISOR);
    return longest ? std::min<std::chrono::steady_clock::duration>(interval, *longest) : interval;
}

namespace {

// A read that can tell what the table holds: one that started, ended with
// status 0 and wrote no error. Any other is told by the read after the
// sweep, in the command's own words.
bool read_tells(const TableRead &read)
{
    return read.result.started && !read.result.failed && read.result.standard_error.trimmed().isEmpty();
}

// The check that the system sends the pings' requests at all, where the
// table can show it: the listing before the first ping, and the machine's
// own addresses, which need no request; done once one ping has told.
struct RequestCheck {
    QString listed_before;
    QSet<quint32> own_addresses;
    bool done = false;
};

// One ping of the check: the interface the system sends it out of, and
// that interface's count of frames sent before it, where it has one.
struct Probe {
    QString interface;
    std::optional<quint64> frames_before;
};

// The links watched, and when they were last looked at.
struct LinkWatch {
    QStringList interfaces;
    std::chrono::steady_clock::time_point last_look;
};

void watch_link(LinkWatch &links, const QString &interface, const ScanSystem &system)
{
    // A link that is down at the start is told after the pings.
    if (system.link_up && !links.interfaces.contains(interface) && system.link_up(interface))
        links.interfaces.append(interface);
}

// The first watched link that the table's monitor told had lost its carrier.
std::optional<QString> link_lost_told(const LinkWatch &links, const QList<LinkEvent> &told)
{
    for (const LinkEvent &link : told) {
        if (!link.carrier && links.interfaces.contains(link.interface))
            return link.interface;
    }
    return std::nullopt;
}

std::optional<QString> lost_link(LinkWatch &links, const ScanSystem &system)
{
    links.last_look = system.now();
    for (const QString &interface : std::as_const(links.interfaces)) {
        if (!system.link_up(interface))
            return interface;
    }
    return std::nullopt;
}

std::optional<RequestCheck> start_request_check(const InterfaceEntry &interface, const ScanNetwork &network,
                                                const ScanSystem &system)
{
    // A /32's one ping goes to the machine itself, which needs no request.
    if (network.prefix_length == 32 || !system.commands.route ||
        !system.commands.table_shows_requests(interface.interface))
        return std::nullopt;
    const TableRead read = read_neighbour_table(system);
    if (!read_tells(read))
        return std::nullopt;
    RequestCheck check{read.result.standard_output,
                       system.machine_addresses ? system.machine_addresses() : QSet<quint32>()};
    check.own_addresses.insert(QHostAddress(interface.ip).toIPv4Address());
    return check;
}

// Before the ping to address: whether it can tell, and where to look. An
// address whose route leaves the machine by no running link that resolves
// addresses tells nothing, and the check is done; one the table held
// already on that link says nothing of this ping, and the next is tried.
std::optional<Probe> start_probe(RequestCheck &check, quint32 address, LinkWatch &links, const ScanSystem &system)
{
    if (check.done || check.own_addresses.contains(address))
        return std::nullopt;
    const QString text = ipv4_text(address);
    const std::optional<QString> route =
        system.commands.read_route(system.run(system.commands.route(text), Output::Capture));
    // A link without a carrier sends no frame, firewall or not.
    if (!route || !system.commands.table_shows_requests(*route) || (system.link_up && !system.link_up(*route))) {
        check.done = true;
        return std::nullopt;
    }
    if (system.commands.addresses_listed(check.listed_before, *route).contains(text))
        return std::nullopt;
    // The subnet goes out of the route's link: a blip of the chosen one
    // (a laptop's Wi-Fi beside its cable) takes nothing from the sweep.
    if (system.link_up)
        links.interfaces = {*route};
    return Probe{*route, system.commands.frames_sent(*route)};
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

// After a ping of the check that went out: why no request left, if so.
std::optional<QString> no_request_left(RequestCheck &check, const Probe &probe, quint32 address,
                                       const CommandResult &ping, NeighbourWatch &watch, const ScanSystem &system)
{
    check.done = true;
    // Both pings end with 0 on a reply alone.
    if (ping.exit_code == 0)
        return std::nullopt;
    const TableRead read = read_neighbour_table(system);
    if (!read_tells(read))
        return std::nullopt;
    remember_neighbours(watch, read);
    const QString text = ipv4_text(address);
    if (!system.commands.addresses_listed(read.result.standard_output, probe.interface).contains(text))
        return no_request_reason(text);
    if (probe.frames_before && !frame_counted(probe, system))
        return no_frame_reason(text, probe.interface);
    return std::nullopt;
}

} // namespace

Sweep ping_subnet(const InterfaceEntry &interface, const ScanSystem &system)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network) {
        return {.error = no_network_reason(interface.ip, interface.netmask)};
    }

    Sweep sweep{.cache_cleared = clear_arp_cache(interface.interface, system)};
    // Started before the pause, which gives it the time to listen before
    // the first ping.
    std::optional<TableStream> table_stream = start_table_stream(system);
    system.pause(PAUSE_AFTER_FLUSH);

    LinkWatch links{{}, system.now()};
    watch_link(links, interface.interface, system);
    // A link down from the start (no carrier, the address kept) reaches no
    // neighbour, and ping may say nothing of it.
    const bool down_at_start = system.link_up && links.interfaces.isEmpty();
    std::optional<RequestCheck> request_check = start_request_check(interface, *network, system);
    const std::optional<std::chrono::milliseconds> longest_interval =
        system.commands.longest_listing_interval(interface.interface);
    std::optional<std::chrono::steady_clock::duration> read_cost;
    // The monitor tells changes only: what the table holds already is read.
    if (table_stream)
        remember_neighbours(sweep.watch, read_neighbour_table(system));
    auto last_read = system.now();
    std::optional<QString> first_ping_failure;
    const quint64 count = host_count(*network);
    for (quint64 index = 0; index < count; ++index) {
        if (system.now() - links.last_look >= LINK_CHECK_INTERVAL) {
            if ((sweep.link_lost = lost_link(links, system)))
                return sweep;
        }
        if (table_stream && table_stream->telling) {
            const QList<LinkEvent> links_told = take_table_stream(*table_stream, sweep.watch, system.commands);
            if ((sweep.link_lost = link_lost_told(links, links_told)))
                return sweep;
            // What it could not tell is read at once, and the clock takes
            // over from here.
            if (!table_stream->telling) {
                remember_neighbours(sweep.watch, read_neighbour_table(system));
                last_read = system.now();
            }
        } else if (system.now() - last_read >= listing_interval(read_cost, longest_interval)) {
            // A read that cannot be had is left to the one after the sweep,
            // which tells why.
            const auto start = system.now();
            remember_neighbours(sweep.watch, read_neighbour_table(system));
            last_read = system.now();
            read_cost = last_read - start;
        }
        const quint32 address = host_address(*network, index);
        const std::optional<Probe> probe =
            request_check ? start_probe(*request_check, address, links, system) : std::nullopt;
        const QStringList ping = system.commands.ping(ipv4_text(address));
        const CommandResult result = system.run(ping, Output::CaptureErrors);
        if (!result.started) {
            sweep.error = not_started_reason(ping.first(), result.start_error);
            return sweep;
        }
        if (const std::optional<QString> failure = system.commands.ping_failure(result)) {
            ++sweep.pings_not_sent;
            if (!first_ping_failure)
                first_ping_failure = failure;
        } else if (probe) {
            if ((sweep.error = no_request_left(*request_check, *probe, address, result, sweep.watch, system)))
                return sweep;
        }
    }
    if ((sweep.link_lost = lost_link(links, system)))
        return sweep;
    if (sweep.pings_not_sent == count) {
        sweep.error = no_ping_sent_reason(*first_ping_failure);
        return sweep;
    }
    if (down_at_start && !system.link_up(interface.interface)) {
        sweep.error = link_down_reason(interface.interface);
        return sweep;
    }

    system.pause(PAUSE_AFTER_PINGS);
    if (table_stream && table_stream->telling) {
        if ((sweep.link_lost = link_lost_told(links, take_table_stream(*table_stream, sweep.watch, system.commands))))
            return sweep;
    }
    sweep.link_lost = lost_link(links, system);
    return sweep;
}
