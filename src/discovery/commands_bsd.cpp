#include "commands.h"

namespace {

// Strips any run of "(" and ")" from both ends; parentheses inside stay.
QString strip_parentheses(const QString &field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    const auto is_parenthesis = [](QChar c) { return c == u'(' || c == u')'; };
    while (begin < end && is_parenthesis(field[begin]))
        ++begin;
    while (end > begin && is_parenthesis(field[end - 1]))
        --end;
    return field.sliced(begin, end - begin);
}

} // namespace

QString bsd_desktop_flush_script()
{
    // The prompt holds no quote or backslash, so it stands in the
    // AppleScript string as it is.
    return QStringLiteral("on run argv\n"
                          "do shell script \"/usr/sbin/arp -d -i \" & quoted form of (item 1 of argv) & \" -a\" "
                          "with prompt \"%1\" with administrator privileges\n"
                          "end run")
        .arg(QLatin1String(BSD_FLUSH_PROMPT));
}

CommandSet bsd_commands()
{
    return {
        .flush = [](const QString &interface, const FlushRights &rights) -> std::optional<QStringList> {
            const QStringList flush{QStringLiteral("arp"), QStringLiteral("-d"), QStringLiteral("-i"), interface,
                                    QStringLiteral("-a")};
            if (rights.running_as_root)
                return flush;
            // sudo is part of macOS.
            if (rights.at_foreground_terminal)
                return QStringList{QStringLiteral("sudo")} + flush;
            if (!is_plain_interface_name(interface))
                return std::nullopt;
            return QStringList{QStringLiteral("osascript"), QStringLiteral("-e"), bsd_desktop_flush_script(),
                               interface};
        },
        // BSD ping's -W counts milliseconds.
        .ping = [](const QString &address) {
            return QStringList{QStringLiteral("ping"), QStringLiteral("-c"), QStringLiteral("1"),
                               QStringLiteral("-W"), QStringLiteral("1"), address};
        },
        // 0 a reply, 2 none; any other status is an error of sysexits.h. A
        // request that could not leave (no route, the interface down, the
        // local network refused, or a host whose ARP went unanswered in the
        // last 20 s) is told by "ping: sendto: ..." alone: it still counts
        // as transmitted, and ping ends with 2.
        .ping_failure = [](const CommandResult &ping) {
            return ping_failure(ping, {QStringLiteral("sendto")}, {0, 2});
        },
        // -n: "?" where a name would stand. Without it arp asks a name server
        // about every entry, which may lie outside the subnet, and waits for
        // each where one is configured but out of reach.
        .listing = {QStringLiteral("arp"), QStringLiteral("-an")},
        .read_listing = read_bsd_listing,
        // macOS sets no fixed number of entries.
        .neighbour_table_limit = []() -> std::optional<NeighbourLimit> { return std::nullopt; },
        // macOS keeps a resolved entry for 20 minutes (net.link.ether.inet.
        // max_age), longer than the sweep of a /16 takes.
        .longest_listing_interval = [](const QString &) -> std::optional<std::chrono::milliseconds> {
            return std::nullopt;
        },
        // arp -an lists no entry still being resolved in a form to rely on:
        // ping's words tell.
        .table_shows_requests = [](const QString &) { return false; },
        .addresses_listed = {},
        // -n: the addresses as numbers, without asking a name server.
        .route = [](const QString &address) {
            return QStringList{QStringLiteral("route"), QStringLiteral("-n"), QStringLiteral("get"), address};
        },
        .read_route = read_bsd_route,
        .frames_sent = [](const QString &) -> std::optional<quint64> { return std::nullopt; },
        .carrier_changes = [](const QString &) -> std::optional<quint64> { return std::nullopt; },
        // The platform's flags tell the loopback and point-to-point links;
        // macOS's interfaces with ARP off are untried.
        .resolves_nothing = [](const QString &) { return false; },
    };
}

// "  interface: en0", "    gateway: 192.168.1.1" (for a route with
// RTF_GATEWAY alone), "      flags: <UP,GATEWAY,DONE,STATIC,PRCLONING>".
std::optional<Route> read_bsd_route(const CommandResult &route)
{
    if (!route.started)
        return std::nullopt;
    Route read;
    for (const QStringView line : QStringView(route.standard_output).split(u'\n')) {
        const QStringList fields = listing_fields(line);
        if (fields.size() < 2)
            continue;
        if (fields[0] == QStringLiteral("interface:"))
            read.interface = fields[1];
        else if (fields[0] == QStringLiteral("gateway:"))
            read.gateway = fields[1];
        else if (fields[0] == QStringLiteral("flags:") &&
                 (fields[1].contains(QStringLiteral("REJECT")) || fields[1].contains(QStringLiteral("BLACKHOLE"))))
            return std::nullopt;
    }
    return read.interface.isEmpty() ? std::nullopt : std::optional(read);
}

// "? (192.168.1.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]": the second
// field is the address in parentheses, the fourth the hardware address.
QList<NeighbourEntry> read_bsd_listing(const QString &output)
{
    QList<NeighbourEntry> entries;
    for (const QStringView line : QStringView(output).split(u'\n')) {
        const QStringList fields = listing_fields(line);
        if (fields.size() < 4)
            continue;
        entries.append({strip_parentheses(fields[1]), fields[3]});
    }
    return entries;
}
