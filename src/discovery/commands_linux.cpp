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

// The whole number a settings file holds, where it holds one above 0.
std::optional<qint64> read_setting(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool is_number = false;
    const qint64 value = file.readAll().trimmed().toLongLong(&is_number);
    return is_number && value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace

CommandSet linux_commands(const QString &clear_arp_cache)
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
        // iputils ping's -W counts seconds; 0.001 is the BSD -W 1.
        .ping = [](const QString &address) {
            return QStringList{QStringLiteral("ping"), QStringLiteral("-n"), QStringLiteral("-c"),
                               QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("0.001"),
                               address};
        },
        // iputils: 0 a reply, 1 none, 2 an error (the request never left).
        .ping_sent = [](const CommandResult &ping) { return ping.exit_code == 0 || ping.exit_code == 1; },
        .listing = {QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("neigh"),
                    QStringLiteral("show")},
        .read_listing = read_linux_listing,
        .neighbour_table_limit = []() -> std::optional<qsizetype> {
            return linux_neighbour_table_limit(QString::fromLatin1(LINUX_NEIGHBOUR_LIMIT_FILE));
        },
        // A name that is not plain could lead the path elsewhere.
        .listing_interval = [](const QString &interface) -> std::optional<std::chrono::milliseconds> {
            return linux_listing_interval(is_plain_interface_name(interface)
                                              ? QString::fromLatin1(LINUX_NEIGHBOUR_SETTINGS_DIR) + interface +
                                                    QStringLiteral("/base_reachable_time_ms")
                                              : QString());
        },
    };
}

std::chrono::milliseconds linux_listing_interval(const QString &base_reachable_file)
{
    const std::optional<qint64> base = read_setting(base_reachable_file);
    return (base ? std::chrono::milliseconds(*base) : LINUX_DEFAULT_BASE_REACHABLE) / 2;
}

qsizetype linux_neighbour_table_limit(const QString &limit_file)
{
    return read_setting(limit_file).value_or(LINUX_DEFAULT_NEIGHBOUR_LIMIT);
}

// "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE"; entries still
// being resolved, or failed, carry no lladdr and are left out. Sorted by
// address, the order in which the BSD listing comes.
QList<NeighbourEntry> read_linux_listing(const QString &output)
{
    QList<std::pair<quint32, NeighbourEntry>> keyed;
    for (const QStringView line : QStringView(output).split(u'\n')) {
        const QStringList fields = listing_fields(line);
        const qsizetype lladdr = fields.indexOf(QStringLiteral("lladdr"));
        if (lladdr < 1 || lladdr + 1 >= fields.size())
            continue;
        const QString &address = fields[0];
        keyed.append({QHostAddress(address).toIPv4Address(),
                      {address, bsd_hardware_address(fields[lladdr + 1])}});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<NeighbourEntry> entries;
    entries.reserve(keyed.size());
    for (auto &[key, entry] : keyed)
        entries.append(std::move(entry));
    return entries;
}
