#include "commands.h"

#include <QFile>
#include <QHostAddress>

#include <algorithm>

namespace {

// 00:08:00:4A:0b:2f -> 0:8:0:4a:b:2f, the form the BSD listing writes.
QString bsd_hardware_address(const QString &lladdr)
{
    QStringList octets = lladdr.toLower().split(u':');
    for (QString &octet : octets) {
        qsizetype zeros = 0;
        while (zeros + 1 < octet.size() && octet[zeros] == u'0')
            ++zeros;
        octet.remove(0, zeros);
    }
    return octets.join(u':');
}

// The whole number a file holds (decimal, or hexadecimal after "0x"), where
// it holds one of 0 or more.
std::optional<qint64> read_number(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool is_number = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&is_number, 0);
    return is_number && value >= 0 ? std::optional(value) : std::nullopt;
}

// A count the kernel keeps: a number of 0 or more.
std::optional<quint64> read_count(const QString &path)
{
    const std::optional<qint64> count = read_number(path);
    return count ? std::optional(quint64(*count)) : std::nullopt;
}

// A setting: a number above 0.
std::optional<qint64> read_setting(const QString &path)
{
    const std::optional<qint64> value = read_number(path);
    return value && *value > 0 ? value : std::nullopt;
}

// A file of the interface's own folder under dir; none where there is no
// folder, or for a name that is not plain, which could lead the path
// elsewhere.
QString interface_file(const QString &dir, const QString &interface, const QString &name)
{
    return !dir.isEmpty() && is_plain_interface_name(interface) ? dir + interface + u'/' + name : QString();
}

// The interface a listing line names after "dev", or none.
QString listed_interface(const QStringList &fields)
{
    const qsizetype dev = fields.indexOf(QStringLiteral("dev"));
    return dev >= 1 && dev + 1 < fields.size() ? fields[dev + 1] : QString();
}

// "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE": the address,
// the hardware address in the BSD form, where the line has one (an entry
// still being resolved, or failed, has none), and the interface, by which
// the kernel keys its table with the address.
NeighbourEntry linux_neighbour(const QStringList &fields)
{
    const qsizetype lladdr = fields.indexOf(QStringLiteral("lladdr"));
    const bool resolved = lladdr >= 1 && lladdr + 1 < fields.size();
    return {fields.value(0), resolved ? bsd_hardware_address(fields[lladdr + 1]) : QString(),
            listed_interface(fields)};
}

} // namespace

CommandSet linux_commands(const QString &clear_arp_cache, const LinuxSettings &settings)
{
    return {
        .flush = [clear_arp_cache](const QString &interface, const FlushRights &rights) -> std::optional<QStringList> {
            // -4: the ARP cache alone, as the BSD arp -d clears it, and not
            // the interface's IPv6 neighbours.
            const QStringList flush{QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("neigh"),
                                    QStringLiteral("flush"), QStringLiteral("dev"), interface};
            if (rights.running_as_root)
                return flush;
            if (rights.at_foreground_terminal && !rights.sudo_missing)
                return QStringList{QStringLiteral("sudo")} + flush;
            if (clear_arp_cache.isEmpty() || !is_plain_interface_name(interface))
                return std::nullopt;
            // With no graphical agent, pkexec would ask on the terminal, which
            // stops a program started with "&" and waits where nobody looks:
            // it refuses at once instead.
            return QStringList{QStringLiteral("pkexec"), QStringLiteral("--disable-internal-agent"),
                               clear_arp_cache, interface};
        },
        // iputils ping's -W counts seconds; 0.001 is the BSD -W 1. With a
        // count of 1 it ends once its reply wait is over, whatever -i says:
        // one pace, which nothing refuses.
        .ping = [](const QString &address, int) {
            return QStringList{QStringLiteral("ping"), QStringLiteral("-n"), QStringLiteral("-c"),
                               QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("0.001"),
                               address};
        },
        .paces = 1,
        .pace_refused = [](const CommandResult &) { return false; },
        // iputils: 0 a reply, 1 none, 2 an error (the request never left).
        // A local firewall's reject ends it with 1 all the same, and only
        // "ping: sendmsg: Operation not permitted" tells.
        .ping_failure = [](const CommandResult &ping) {
            return ping_failure(ping, {QStringLiteral("sendmsg"), QStringLiteral("connect")}, {0, 1});
        },
        // nud all: also the entries that need no resolution (NOARP), which
        // the plain listing leaves out.
        .listing = {QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("neigh"),
                    QStringLiteral("show"), QStringLiteral("nud"), QStringLiteral("all")},
        .read_listing = read_linux_listing,
        // netlink's own events, each written and flushed as it comes; -4:
        // the ARP table's. label: "[NEIGH]" or "[LINK]" before each, so that
        // the two kinds are told apart.
        .monitor = {QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("monitor"), QStringLiteral("label"),
                    QStringLiteral("neigh"), QStringLiteral("link")},
        .read_monitor = read_linux_monitor,
        .neighbour_table_limit = [settings]() -> std::optional<NeighbourLimit> {
            return linux_neighbour_table_limit(settings.neighbour_settings + QStringLiteral("default/gc_thresh3"));
        },
        .longest_listing_interval = [settings](const QString &interface) -> std::optional<std::chrono::milliseconds> {
            return linux_longest_listing_interval(
                interface_file(settings.neighbour_settings, interface, QStringLiteral("base_reachable_time_ms")));
        },
        .table_shows_requests = [settings](const QString &interface) {
            return linux_interface_resolves_addresses(
                interface_file(settings.interfaces, interface, QStringLiteral("flags")));
        },
        .addresses_listed = linux_addresses_listed,
        .route = [](const QString &address) {
            return QStringList{QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("route"),
                               QStringLiteral("get"), address};
        },
        .read_route = read_linux_route,
        .frames_sent = [settings](const QString &interface) {
            return read_count(interface_file(settings.interfaces, interface, QStringLiteral("statistics/tx_packets")));
        },
        .carrier_changes = [settings](const QString &interface) {
            return read_count(interface_file(settings.interfaces, interface, QStringLiteral("carrier_changes")));
        },
        .resolves_nothing = [settings](const QString &interface) {
            return linux_interface_resolves_nothing(interface_file(settings.interfaces, interface, QStringLiteral("flags")));
        },
    };
}

std::chrono::milliseconds linux_longest_listing_interval(const QString &base_reachable_file)
{
    const std::optional<qint64> base = read_setting(base_reachable_file);
    return (base ? std::chrono::milliseconds(*base) : LINUX_DEFAULT_BASE_REACHABLE) / 2;
}

namespace {

// IFF_LOOPBACK, IFF_POINTOPOINT and IFF_NOARP of <net/if.h>, which Linux
// shows in the file as they are.
constexpr qint64 RESOLVES_NOTHING = 0x8 | 0x10 | 0x80;

} // namespace

bool linux_interface_resolves_addresses(const QString &flags_file)
{
    const std::optional<qint64> flags = read_setting(flags_file);
    return flags && !(*flags & RESOLVES_NOTHING);
}

bool linux_interface_resolves_nothing(const QString &flags_file)
{
    const std::optional<qint64> flags = read_setting(flags_file);
    return flags && (*flags & RESOLVES_NOTHING);
}

std::optional<Route> read_linux_route(const CommandResult &route)
{
    if (!route.started || route.failed)
        return std::nullopt;
    const QStringList fields = listing_fields(QStringView(route.standard_output).split(u'\n').first());
    // A route of any type but unicast names its type first.
    if (fields.isEmpty() || QHostAddress(fields[0]).protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    const QString interface = listed_interface(fields);
    if (interface.isEmpty())
        return std::nullopt;
    const qsizetype via = fields.indexOf(QStringLiteral("via"));
    return Route{interface, via >= 1 && via + 1 < fields.size() ? std::optional(fields[via + 1]) : std::nullopt};
}

QSet<QString> linux_addresses_listed(const QString &output, const QString &interface)
{
    QSet<QString> addresses;
    for (const QStringView line : QStringView(output).split(u'\n')) {
        const QStringList fields = listing_fields(line);
        if (!fields.isEmpty() && listed_interface(fields) == interface)
            addresses.insert(fields[0]);
    }
    return addresses;
}

NeighbourLimit linux_neighbour_table_limit(const QString &limit_file)
{
    const std::optional<qint64> limit = read_setting(limit_file);
    return limit ? NeighbourLimit{qsizetype(*limit), true} : NeighbourLimit{LINUX_DEFAULT_NEIGHBOUR_LIMIT, false};
}

// Entries without a hardware address are left out. Sorted by address, the
// order in which the BSD listing comes.
QList<NeighbourEntry> read_linux_listing(const QString &output)
{
    QList<std::pair<quint32, NeighbourEntry>> keyed;
    for (const QStringView line : QStringView(output).split(u'\n')) {
        NeighbourEntry neighbour = linux_neighbour(listing_fields(line));
        if (neighbour.mac_address.isEmpty())
            continue;
        const quint32 key = QHostAddress(neighbour.ip_address).toIPv4Address();
        keyed.append({key, std::move(neighbour)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<NeighbourEntry> entries;
    entries.reserve(keyed.size());
    for (auto &[key, entry] : keyed)
        entries.append(std::move(entry));
    return entries;
}

MonitorEvents read_linux_monitor(const QString &lines)
{
    const QString neigh = QStringLiteral("[NEIGH]");
    const QString link = QStringLiteral("[LINK]");
    MonitorEvents events;
    for (QStringView line : QStringView(lines).split(u'\n')) {
        const bool is_neighbour = line.startsWith(neigh);
        if (!is_neighbour && !line.startsWith(link))
            continue;
        QStringList fields = listing_fields(line.sliced(is_neighbour ? neigh.size() : link.size()));
        // ip writes "Deleted" before an entry or a link that went.
        const bool is_deleted = fields.value(0).compare(QLatin1String("deleted"), Qt::CaseInsensitive) == 0;
        if (is_deleted)
            fields.removeFirst();
        if (is_neighbour) {
            // "miss ..." (an application's probe asked for) names no entry.
            if (QHostAddress(fields.value(0)).protocol() == QAbstractSocket::IPv4Protocol)
                events.neighbours.append({linux_neighbour(fields), is_deleted});
            continue;
        }
        // "2:", "en0@if7:" (the name, and after "@" the link it rides on),
        // "<BROADCAST,MULTICAST,UP,LOWER_UP>".
        if (fields.size() < 3 || !fields[1].endsWith(u':') || !fields[2].startsWith(u'<') ||
            !fields[2].endsWith(u'>'))
            continue;
        QString name = fields[1].chopped(1);
        if (const qsizetype at = name.lastIndexOf(u'@'); at > 0)
            name.truncate(at);
        const QStringList flags = fields[2].sliced(1, fields[2].size() - 2).split(u',');
        events.links.append({name, !is_deleted && flags.contains(QStringLiteral("UP")) &&
                                       flags.contains(QStringLiteral("LOWER_UP"))});
    }
    return events;
}
