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
        .listing = {QStringLiteral("ip"), QStringLiteral("-4"), QStringLiteral("neigh"),
                    QStringLiteral("show")},
        .read_listing = read_linux_listing,
        .neighbour_table_limit = []() -> std::optional<qsizetype> {
            return linux_neighbour_table_limit(QString::fromLatin1(LINUX_NEIGHBOUR_LIMIT_FILE));
        },
    };
}

qsizetype linux_neighbour_table_limit(const QString &limit_file)
{
    QFile file(limit_file);
    if (!file.open(QIODevice::ReadOnly))
        return LINUX_DEFAULT_NEIGHBOUR_LIMIT;
    bool is_number = false;
    const qsizetype limit = file.readAll().trimmed().toLongLong(&is_number);
    return is_number && limit > 0 ? limit : LINUX_DEFAULT_NEIGHBOUR_LIMIT;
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
