#include "discovery/neighbour_table.h"
#include "discovery/scan_failures.h"
#include "discovery/sweep.h"
#include "fake_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using Entries = QList<NeighbourEntry>;
// ip -4 route get's answer for an address.
using Routes = QHash<QString, CommandResult>;
Q_DECLARE_METATYPE(Routes)
Q_DECLARE_METATYPE(LinkState)
Q_DECLARE_METATYPE(std::optional<LinkState>)
Q_DECLARE_METATYPE(StreamText)

namespace {

const InterfaceEntry slash30{"en0", "10.20.30.41", "255.255.255.252"};

const QString helper = "/usr/libexec/orvane-gateway-finder/clear-arp-cache";

// The one script osascript is given, whatever the interface is called; its
// prompt names the program and says why.
const QString desktop_script = "on run argv\n"
                               "do shell script \"/usr/sbin/arp -d -i \" & quoted form of (item 1 of argv) & \" -a\" "
                               "with prompt \"Orvane Gateway Finder needs administrator rights to clear the ARP cache "
                               "of a network interface before the network scan.\" with administrator privileges\n"
                               "end run";

// A folder of Linux settings files, as /proc/sys/net/ipv4/neigh/ and
// /sys/class/net/ show them, holding only what a test writes.
class LinuxFolders {
public:
    LinuxSettings settings() const { return {dir_.filePath("neigh/"), dir_.filePath("net/")}; }

    // Writes text to neigh/<interface>/<name> or net/<interface>/<name>.
    void write(const QString &folder, const QString &interface, const QString &name, const QByteArray &text) const
    {
        const QString path = dir_.filePath(folder + "/" + interface + "/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(text) == text.size());
    }

private:
    QTemporaryDir dir_;
};

// How long the sweep paused after its last ping, in however many pauses,
// less the looks at a count of frames sent.
qint64 paused_after_pings(const QStringList &events)
{
    qint64 paused = 0;
    for (qsizetype event = events.size() - 1; event >= 0 && !events[event].contains(" ping "); --event) {
        if (events[event].startsWith("pause: ") && events[event] != QString("pause: %1").arg(FRAME_COUNT_LOOK.count()))
            paused += events[event].mid(7).toLongLong();
    }
    return paused;
}

// route -n get's answer as route.c prints it: "gateway:" for a route
// through a gateway alone (RTF_GATEWAY), then "interface:" and "flags:".
QString bsd_route(const QString &address, const QString &interface, const QString &gateway = {})
{
    QString answer = "   route to: " + address + "\ndestination: " + (gateway.isEmpty() ? "10.0.0.0" : "default") +
                     "\n       mask: " + (gateway.isEmpty() ? "255.255.255.248" : "default") + "\n";
    if (!gateway.isEmpty())
        answer += "    gateway: " + gateway + "\n";
    answer += "  interface: " + interface + "\n      flags: <UP," + (gateway.isEmpty() ? "" : "GATEWAY,") +
              "DONE,STATIC,PRCLONING>\n recvpipe  sendpipe  ssthresh  rtt,msec    rttvar  hopcount      mtu     "
              "expire\n       0         0         0         0         0         0      1500         0 \n";
    return answer;
}

// The scan's end, its final read made as the program makes it.
ScanResult concluded(const Sweep &sweep, const ScanSystem &system)
{
    return conclude(sweep, [&] { return find_orvane_gateways(system, sweep.watch); });
}

QString linux_line(const QString &address, const QString &lladdr, const QString &interface = "en0")
{
    return address + " dev " + interface + " lladdr " + lladdr + " STALE\n";
}

} // namespace

class TestSweep : public QObject {
    Q_OBJECT

private slots:
    void commands_in_order_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<ProcessState>("process");
        QTest::addColumn<QStringList>("flush");
        const ProcessState root{.effective_uid_is_root = true};
        const ProcessState root_at_terminal{.effective_uid_is_root = true, .standard_input_is_terminal = true,
                                            .terminal_foreground_group = 700, .process_group = 700};
        const ProcessState foreground{.standard_input_is_terminal = true, .terminal_foreground_group = 700,
                                      .process_group = 700};
        // Started with "&": the terminal's foreground is the shell's group.
        const ProcessState background{.standard_input_is_terminal = true, .terminal_foreground_group = 600,
                                      .process_group = 700};
        // A terminal, but not the controlling one, or none as standard input.
        const ProcessState other_terminal{.standard_input_is_terminal = true, .process_group = 700};
        const ProcessState input_elsewhere{.terminal_foreground_group = 700, .process_group = 700};
        const ProcessState desktop{.process_group = 700};
        const ProcessState foreground_without_sudo{.standard_input_is_terminal = true,
                                                   .terminal_foreground_group = 700, .process_group = 700,
                                                   .sudo_on_search_path = false};
        const QStringList osascript = {"osascript", "-e", desktop_script, "en0"};
        const QStringList sudo_arp = {"sudo", "arp", "-d", "-i", "en0", "-a"};
        const QStringList pkexec = {"pkexec", "--disable-internal-agent", helper, "en0"};
        const QStringList ip = {"ip", "-4", "neigh", "flush", "dev", "en0"};
        QTest::newRow("bsd, root") << bsd_commands() << root << QStringList{"arp", "-d", "-i", "en0", "-a"};
        QTest::newRow("bsd, root at a terminal")
            << bsd_commands() << root_at_terminal << QStringList{"arp", "-d", "-i", "en0", "-a"};
        QTest::newRow("bsd, terminal, foreground") << bsd_commands() << foreground << sudo_arp;
        QTest::newRow("bsd, terminal, background") << bsd_commands() << background << osascript;
        QTest::newRow("bsd, another terminal") << bsd_commands() << other_terminal << osascript;
        QTest::newRow("bsd, input not the terminal") << bsd_commands() << input_elsewhere << osascript;
        QTest::newRow("bsd, desktop") << bsd_commands() << desktop << osascript;
        // macOS always has sudo; its absence is read on Linux alone.
        QTest::newRow("bsd, terminal without sudo") << bsd_commands() << foreground_without_sudo << sudo_arp;
        QTest::newRow("linux, root") << linux_commands(helper) << root << ip;
        QTest::newRow("linux, root at a terminal") << linux_commands(helper) << root_at_terminal << ip;
        QTest::newRow("linux, terminal, foreground")
            << linux_commands(helper) << foreground << QStringList{"sudo"} + ip;
        QTest::newRow("linux, terminal, background") << linux_commands(helper) << background << pkexec;
        QTest::newRow("linux, another terminal") << linux_commands(helper) << other_terminal << pkexec;
        QTest::newRow("linux, input not the terminal") << linux_commands(helper) << input_elsewhere << pkexec;
        QTest::newRow("linux, desktop") << linux_commands(helper) << desktop << pkexec;
        QTest::newRow("linux, terminal without sudo") << linux_commands(helper) << foreground_without_sudo << pkexec;
        QTest::newRow("linux, desktop, no helper") << linux_commands(QString()) << desktop << QStringList{};
    }

    // The flush the rights allow (none at all where there is no helper),
    // then the pauses and the pings all the same.
    void commands_in_order()
    {
        QFETCH(CommandSet, commands);
        QFETCH(ProcessState, process);
        QFETCH(QStringList, flush);
        FakeSystem fake;
        fake.rights = flush_rights_of(process);
        QVERIFY(!ping_subnet(slash30, fake.system(commands)).error);
        QStringList expected;
        if (!flush.isEmpty())
            expected << "run: " + flush.join(u' ');
        expected << "pause: 2000" << "run: " + commands.ping("10.20.30.41", 0).join(u' ')
                 << "run: " + commands.ping("10.20.30.42", 0).join(u' ') << "pause: 3000";
        QCOMPARE(fake.log->events, expected);
        if (!flush.isEmpty())
            QCOMPARE(fake.log->commands.first(), flush);
    }

    // One echo request with the millisecond's reply wait: macOS's at the
    // shortest interval an ordinary user may set since network_cmds 696
    // (2 ms), then at the one before it (100 ms); Linux's at its one pace.
    void ping_commands_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QList<QStringList>>("paces");
        QTest::newRow("bsd") << bsd_commands()
                             << QList<QStringList>{{"ping", "-c", "1", "-i", "0.002", "-W", "1", "10.0.0.1"},
                                                   {"ping", "-c", "1", "-i", "0.1", "-W", "1", "10.0.0.1"}};
        QTest::newRow("linux") << linux_commands(QString())
                               << QList<QStringList>{{"ping", "-n", "-c", "1", "-W", "0.001", "10.0.0.1"}};
    }

    void ping_commands()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QList<QStringList>, paces);
        QCOMPARE(commands.paces, paces.size());
        for (int pace = 0; pace < commands.paces; ++pace)
            QCOMPARE(commands.ping("10.0.0.1", pace), paces[pace]);
    }

    // What each set takes for a pace refused: macOS's words for an interval
    // too short, with its status, and nothing else.
    void pace_refusals_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<CommandResult>("ping");
        QTest::addColumn<bool>("refused");
        const CommandSet bsd = bsd_commands();
        const QString too_short = "ping: -i interval too short: Operation not permitted\n";
        QTest::newRow("bsd, interval too short") << bsd << exited(77, too_short) << true;
        QTest::newRow("bsd, by ping's path") << bsd << exited(77, "/sbin/ping: -i interval too short: Operation not permitted\n")
                                             << true;
        QTest::newRow("bsd, another refusal of status 77") << bsd << exited(77, "ping: -f flag: Operation not permitted\n")
                                                           << false;
        QTest::newRow("bsd, the words with another status") << bsd << exited(2, too_short) << false;
        QTest::newRow("bsd, no reply") << bsd << exited(2) << false;
        QTest::newRow("bsd, a reply") << bsd << exited(0) << false;
        QTest::newRow("bsd, request not sent") << bsd << exited(2, "ping: sendto: Host is down\n") << false;
        QTest::newRow("linux, the same words") << linux_commands(QString()) << exited(77, too_short) << false;
    }

    void pace_refusals()
    {
        QFETCH(CommandSet, commands);
        QFETCH(CommandResult, ping);
        QFETCH(bool, refused);
        QCOMPARE(commands.pace_refused(ping), refused);
    }

    // macOS before network_cmds 696 refuses the 2 ms interval before sending
    // anything: the first address is pinged again at once at 100 ms, and so
    // is every one after it, with no further refusal; macOS 15 and later
    // take 2 ms for the whole sweep. Each address gets one ping that sends,
    // in order. Where even the longest pace is refused, that refusal is a
    // ping that sent nothing, told in ping's words.
    void refused_pace_falls_back_for_the_rest_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("pings");
        QTest::addColumn<bool>("failed");
        QTest::newRow("macOS 15 and later")
            << QStringList{} << QStringList{"0.002 10.0.0.5", "0.002 10.0.0.6"} << false;
        QTest::newRow("macOS 13 and 14")
            << QStringList{"0.002"} << QStringList{"0.002 10.0.0.5", "0.1 10.0.0.5", "0.1 10.0.0.6"} << false;
        QTest::newRow("every pace refused")
            << QStringList{"0.002", "0.1"} << QStringList{"0.002 10.0.0.5", "0.1 10.0.0.5", "0.1 10.0.0.6"} << true;
    }

    void refused_pace_falls_back_for_the_rest()
    {
        QFETCH(QStringList, refused);
        QFETCH(QStringList, pings);
        QFETCH(bool, failed);
        const QString too_short = "ping: -i interval too short: Operation not permitted";
        FakeSystem fake;
        fake.answer = [refused, too_short](const QStringList &argv) {
            if (argv.first() != "ping")
                return exited(0);
            return refused.contains(argv[argv.indexOf("-i") + 1]) ? exited(77, too_short + "\n") : exited(2);
        };
        const Sweep sweep = ping_subnet({"en0", "10.0.0.5", "255.255.255.252"}, fake.system(bsd_commands()));
        QStringList pinged;
        for (const QStringList &argv : fake.log->commands) {
            if (argv.first() == "ping")
                pinged << argv[argv.indexOf("-i") + 1] + " " + argv.last();
        }
        QCOMPARE(pinged, pings);
        QCOMPARE(sweep.tally.not_sent, quint64(failed ? 2 : 0));
        QCOMPARE(conclude(sweep, [] { return GatewaySearch{}; }).error,
                 failed ? std::optional(no_ping_sent_reason(too_short, false)) : std::optional<QString>());
    }

    // From the desktop only a plain name reaches the administrator dialog, and
    // only ever as an argument of its own; any other name gets no privileged
    // command, and the sweep goes on.
    void desktop_flush_takes_plain_names_only_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("en0") << "en0" << true;
        QTest::newRow("dots, dashes, underscores") << "br-1a2b.100_x" << true;
        QTest::newRow("quote") << "en0'" << false;
        QTest::newRow("double quote") << "en0\"" << false;
        QTest::newRow("space") << "en 0" << false;
        QTest::newRow("semicolon") << "en0;reboot" << false;
        QTest::newRow("command substitution") << "$(reboot)" << false;
        QTest::newRow("backquote") << "`reboot`" << false;
        QTest::newRow("leading dash") << "-a" << false;
        QTest::newRow("alias colon") << "en0:x" << false;
        QTest::newRow("trailing space") << "en0 " << false;
        QTest::newRow("slash") << "en/0" << false;
        QTest::newRow("15 bytes") << QString(15, u'e') << true;
        QTest::newRow("16 bytes") << QString(16, u'e') << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("énø0") << false;
        QTest::newRow("line feed") << "en0\nx" << false;
        QTest::newRow("empty") << "" << false;
        // No system names an interface so, and a path would take it for a folder.
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dots in a name") << "a..b" << true;
    }

    void desktop_flush_takes_plain_names_only()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        const QList<std::pair<CommandSet, QStringList>> sets = {
            {bsd_commands(), {"osascript", "-e", desktop_script, name}},
            {linux_commands(helper), {"pkexec", "--disable-internal-agent", helper, name}},
        };
        for (const auto &[commands, flush] : sets) {
            FakeSystem fake;
            fake.rights = {};
            QVERIFY(!ping_subnet({name, "10.0.0.1", "255.255.255.255"}, fake.system(commands)).error);
            QList<QStringList> expected;
            if (plain)
                expected << flush;
            expected << commands.ping("10.0.0.1", 0);
            QCOMPARE(fake.log->commands, expected);
        }
    }

    // Each word reaches the command as one argument, however the name reads.
    void interface_name_is_one_argument()
    {
        FakeSystem fake;
        const QString name = QStringLiteral("en 0; rm -rf $(x)");
        ping_subnet({name, "10.0.0.1", "255.255.255.255"}, fake.system(bsd_commands()));
        QCOMPARE(fake.log->commands.first(), (QStringList{"sudo", "arp", "-d", "-i", name, "-a"}));
    }

    void one_ping_per_host_ascending_data()
    {
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<int>("pings");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("/24, own address among them")
            << InterfaceEntry{"en0", "192.168.1.37", "255.255.255.0"} << 254 << "192.168.1.1" << "192.168.1.254";
        QTest::newRow("/23") << InterfaceEntry{"en0", "192.168.5.7", "255.255.254.0"} << 510 << "192.168.4.1"
                             << "192.168.5.254";
        QTest::newRow("/31") << InterfaceEntry{"en0", "10.0.0.1", "255.255.255.254"} << 2 << "10.0.0.0"
                             << "10.0.0.1";
        QTest::newRow("/32") << InterfaceEntry{"en0", "10.8.0.6", "255.255.255.255"} << 1 << "10.8.0.6"
                             << "10.8.0.6";
    }

    void one_ping_per_host_ascending()
    {
        QFETCH(InterfaceEntry, entry);
        QFETCH(int, pings);
        QFETCH(QString, first);
        QFETCH(QString, last);
        FakeSystem fake;
        ping_subnet(entry, fake.system(bsd_commands()));
        QStringList addresses;
        for (const QStringList &argv : std::as_const(fake.log->commands)) {
            if (argv.first() == "ping")
                addresses << argv.last();
        }
        QCOMPARE(addresses.size(), pings);
        QCOMPARE(addresses.first(), first);
        QCOMPARE(addresses.last(), last);
        QStringList sorted = addresses;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QHostAddress(a).toIPv4Address() < QHostAddress(b).toIPv4Address();
        });
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        QCOMPARE(addresses, sorted);
    }

    // A flush that fails in any way, or none to be had, and unanswered pings
    // change nothing in the sweep; only a flush that ran and ended with
    // status 0 counts as the cache cleared.
    void flush_outcome_data()
    {
        QTest::addColumn<FlushRights>("rights");
        QTest::addColumn<CommandResult>("flush");
        QTest::addColumn<bool>("cleared");
        const FlushRights terminal{.at_foreground_terminal = true};
        QTest::newRow("succeeded") << terminal << CommandResult{.started = true} << true;
        QTest::newRow("refused") << terminal << CommandResult{.started = true, .failed = true} << false;
        QTest::newRow("not started") << terminal << not_started() << false;
        // From the desktop with no helper: no command can be formed.
        QTest::newRow("not formed") << FlushRights{} << CommandResult{.started = true} << false;
    }

    void flush_outcome()
    {
        QFETCH(FlushRights, rights);
        QFETCH(CommandResult, flush);
        QFETCH(bool, cleared);
        FakeSystem fake;
        fake.rights = rights;
        fake.answer = [flush](const QStringList &argv) {
            return argv.first() == "ping" ? exited(1) : flush;
        };
        const CommandSet commands = linux_commands(QString());
        const Sweep sweep = ping_subnet(slash30, fake.system(commands));
        QCOMPARE(sweep.cache_cleared, cleared);
        QVERIFY(!sweep.error);
        QCOMPARE(fake.log->events.mid(fake.log->events.indexOf("pause: 2000")),
                 (QStringList{"pause: 2000", "run: " + commands.ping("10.20.30.41", 0).join(u' '),
                              "run: " + commands.ping("10.20.30.42", 0).join(u' '), "pause: 3000"}));
    }

    // What the table held between pings is kept, as the kernel keys it, by
    // interface and address: a gateway seen resolved and gone by the end is
    // reported with the hardware address last seen for it, in the listing's
    // order, also where another interface lists its address at the end; a
    // full table seen at any read is told.
    void reads_during_the_sweep_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<Entries>("gateways");
        QTest::addColumn<bool>("table_full");
        const QString first = linux_line("10.20.30.41", "00:08:00:4a:1c:2f");
        const QString second = linux_line("10.20.30.42", "00:08:00:4b:20:11");
        const QString first_on_en1 = linux_line("10.20.30.41", "00:08:00:4c:00:01", "en1");
        const QString failed = "10.20.30.43 dev en0 FAILED\n";
        const NeighbourEntry first_gateway{"10.20.30.41", "0:8:0:4a:1c:2f", "en0"};
        const NeighbourEntry second_gateway{"10.20.30.42", "0:8:0:4b:20:11", "en0"};
        const NeighbourEntry on_en1{"10.20.30.41", "0:8:0:4c:0:1", "en1"};
        const CommandSet linux = linux_commands(QString());
        QTest::newRow("seen early, gone at the end")
            << linux << QStringList{first, first, second} << Entries{first_gateway, second_gateway} << false;
        QTest::newRow("another hardware address later")
            << linux << QStringList{first, linux_line("10.20.30.41", "00:08:00:4c:00:99"), ""}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99", "en0"}} << false;
        QTest::newRow("the final read's hardware address")
            << linux << QStringList{first, "", linux_line("10.20.30.41", "00:08:00:4c:00:99")}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99", "en0"}} << false;
        QTest::newRow("never resolved") << linux << QStringList{failed, failed, failed} << Entries{} << false;
        QTest::newRow("in every read") << linux << QStringList{first, first, first} << Entries{first_gateway} << false;
        QTest::newRow("in the final read only")
            << linux << QStringList{"", "", second + first} << Entries{first_gateway, second_gateway} << false;
        // Gone from en0 at the end, while en1 lists its address with
        // another hardware address: both are reported.
        QTest::newRow("gone on one interface, listed on another")
            << linux << QStringList{first, "", first_on_en1} << Entries{on_en1, first_gateway} << false;
        // One read lists one address on two interfaces: both lines are kept.
        QTest::newRow("one address on two interfaces in one read")
            << linux << QStringList{first + first_on_en1, "", ""} << Entries{first_gateway, on_en1} << false;
        // The table held its limit of 3 during the sweep, and shrank after.
        QTest::newRow("full during the sweep only")
            << linux << QStringList{first + second + failed, "", second} << Entries{first_gateway, second_gateway} << true;
        // The final read lists a gateway seen earlier without a hardware
        // address (arp's "(incomplete)", the kernel's INCOMPLETE or FAILED:
        // the system lost it and asks again): that line lists no neighbour,
        // and the gateway is reported, on either set.
        QTest::newRow("bsd, incomplete at the end")
            << bsd_commands()
            << QStringList{"? (10.20.30.41) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n", "",
                           "? (10.20.30.41) at (incomplete) on en0 ifscope [ethernet]\n"}
            << Entries{{"10.20.30.41", "0:8:0:4a:1c:2f"}} << false;
        QTest::newRow("incomplete at the end")
            << linux << QStringList{first, "", "10.20.30.41 dev en0 INCOMPLETE\n"} << Entries{first_gateway} << false;
        QTest::newRow("failed at the end")
            << linux << QStringList{first, "", "10.20.30.41 dev en0 FAILED\n"} << Entries{first_gateway} << false;
    }

    void reads_during_the_sweep()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QStringList, reads);
        QFETCH(Entries, gateways);
        QFETCH(bool, table_full);
        FakeSystem fake;
        const auto answered = std::make_shared<int>(0);
        // Every ping answered, which either set takes for a request sent.
        fake.answer = [reads, answered, listing = commands.listing](const QStringList &argv) {
            return argv == listing ? printed(reads.value((*answered)++)) : exited(0);
        };
        // A read before each of the /30's two pings, then the final one.
        commands.longest_listing_interval = [](const QString &) { return std::optional(std::chrono::milliseconds(0)); };
        commands.neighbour_table_limit = [] { return std::optional(NeighbourLimit{3, true}); };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(slash30, system);
        QVERIFY(!sweep.error);
        const GatewaySearch search = find_orvane_gateways(system, sweep.watch);
        QCOMPARE(*answered, 3);
        QVERIFY(!search.error);
        QCOMPARE(search.gateways, gateways);
        QCOMPARE(search.neighbour_table_full, table_full);
    }

    // What the sweep keeps of its reads are the gateways alone, however many
    // other neighbours answer; the largest count a read saw is kept all the
    // same.
    void watch_keeps_gateways_alone()
    {
        QString crowd;
        for (int host = 1; host <= 200; ++host)
            crowd += linux_line(QString("10.1.0.%1").arg(host), "02:00:5e:00:00:01");
        const QString gateway = linux_line("10.1.1.1", "00:08:00:4a:1c:2f");
        NeighbourWatch watch;
        remember_neighbours(watch, {.result = printed(crowd + gateway), .neighbours = read_linux_listing(crowd + gateway),
                                    .entries = 201});
        remember_neighbours(watch, {.result = printed(gateway), .neighbours = read_linux_listing(gateway), .entries = 1});
        QCOMPARE(watch.seen.values(), (Entries{{"10.1.1.1", "0:8:0:4a:1c:2f", "en0"}}));
        QCOMPARE(watch.largest_listing, qsizetype(201));
    }

    // On Linux the table is read at half the chosen interface's own
    // reachable time at the latest; the BSD set sets no such bound, since
    // macOS keeps an entry longer than a sweep takes.
    void longest_listing_interval_data()
    {
        QTest::addColumn<QByteArray>("en0");
        QTest::addColumn<int>("interval");
        QTest::newRow("4 s: 2 s") << QByteArray("4000\n") << 2000;
        QTest::newRow("2 s: 1 s") << QByteArray("2000\n") << 1000;
        // The setting's word, however often that reads.
        QTest::newRow("1 ms: 0 ms") << QByteArray("1\n") << 0;
        QTest::newRow("missing: the default's half") << QByteArray() << 15'000;
        QTest::newRow("no number: the default's half") << QByteArray("none\n") << 15'000;
    }

    void longest_listing_interval()
    {
        QFETCH(QByteArray, en0);
        QFETCH(int, interval);
        LinuxFolders folders;
        if (!en0.isEmpty())
            folders.write("neigh", "en0", "base_reachable_time_ms", en0);
        // The whole system's default and another interface's say otherwise.
        folders.write("neigh", "default", "base_reachable_time_ms", "60000\n");
        folders.write("neigh", "en1", "base_reachable_time_ms", "8000\n");
        QCOMPARE(linux_commands(QString(), folders.settings()).longest_listing_interval("en0"),
                 std::optional(std::chrono::milliseconds(interval)));
        // A name that is not plain never forms a path.
        folders.write("neigh", "..", "base_reachable_time_ms", "8000\n");
        QCOMPARE(linux_commands(QString(), folders.settings()).longest_listing_interval(".."),
                 std::optional(std::chrono::milliseconds(15'000)));
        QCOMPARE(bsd_commands().longest_listing_interval("en0"), std::nullopt);
    }

    // The reads take at most 2% of the sweep: each waits 50 times what the
    // last one took, a quarter of a second at the least (also before the
    // first, whose cost is not known), and never longer than the command
    // set allows.
    void listing_interval_data()
    {
        QTest::addColumn<int>("last_read");
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("interval");
        QTest::newRow("none yet") << -1 << -1 << 250;
        QTest::newRow("none yet, a longest below the shortest") << -1 << 100 << 100;
        QTest::newRow("a read of 2 ms: the shortest") << 2 << -1 << 250;
        QTest::newRow("a read of 5 ms: 250 ms") << 5 << -1 << 250;
        QTest::newRow("a read of 30 ms: 1.5 s") << 30 << -1 << 1500;
        QTest::newRow("a read of 30 ms, at most 1 s") << 30 << 1000 << 1000;
        QTest::newRow("a read of 1 s, at most 15 s") << 1000 << 15'000 << 15'000;
        QTest::newRow("a read of 1 s, no longest") << 1000 << -1 << 50'000;
    }

    void listing_interval()
    {
        QFETCH(int, last_read);
        QFETCH(int, longest);
        QFETCH(int, interval);
        using std::chrono::milliseconds;
        const auto optional_ms = [](int ms) { return ms < 0 ? std::nullopt : std::optional(milliseconds(ms)); };
        const std::optional<std::chrono::steady_clock::duration> cost =
            last_read < 0 ? std::nullopt : std::optional<std::chrono::steady_clock::duration>(milliseconds(last_read));
        QCOMPARE(::listing_interval(cost, optional_ms(longest)), std::chrono::steady_clock::duration(milliseconds(interval)));
    }

    // Reads on the clock, on both command sets: the first a quarter of a
    // second after the pause, the next at 50 times what a read took, or
    // sooner where the command set says so.
    void reads_on_the_clock_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<int>("command_time");
        QTest::addColumn<int>("longest");
        QTest::addColumn<QStringList>("shown");
        const CommandSet linux = linux_commands(QString());
        const CommandSet bsd = bsd_commands();
        // A /29: six pings, each taking command_time, as a read does.
        QTest::newRow("linux, commands of 1 s, at most 2.5 s")
            << linux << 1000 << 2500 << QStringList{"ping", "read", "ping", "ping", "ping", "read", "ping", "ping"};
        QTest::newRow("bsd, commands of 1 s") << bsd << 1000 << -1
                                              << QStringList{"ping", "read", "ping", "ping", "ping", "ping", "ping"};
        QTest::newRow("linux, commands of 100 ms, at most 15 s")
            << linux << 100 << 15'000 << QStringList{"ping", "ping", "ping", "read", "ping", "ping", "ping"};
        QTest::newRow("bsd, commands of 4 ms") << bsd << 4 << -1 << QStringList{"ping", "ping", "ping", "ping", "ping", "ping"};
    }

    void reads_on_the_clock()
    {
        QFETCH(CommandSet, commands);
        QFETCH(int, command_time);
        QFETCH(int, longest);
        QFETCH(QStringList, shown);
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(command_time);
        if (longest >= 0)
            commands.longest_listing_interval = [longest](const QString &) { return std::optional(std::chrono::milliseconds(longest)); };
        ping_subnet({"en0", "10.0.0.1", "255.255.255.248"}, fake.system(commands));
        QStringList events;
        for (const QString &event : std::as_const(fake.log->events)) {
            if (event.contains("ping"))
                events << "ping";
            else if (event.contains(command_text(commands.listing)))
                events << "read";
        }
        // The clock starts after the pause; a read takes its time too.
        QCOMPARE(events, shown);
    }

    // Whether a ping sent its request, from what each ping writes and its
    // status: a send failure in its error output means not sent, whatever
    // the status (BSD ping ends with 2 as for no reply; iputils with 1
    // behind a local firewall's reject). What the first one that was not
    // sent said is what a sweep where none was sent fails with.
    void ping_results_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("standard_error");
        QTest::addColumn<QString>("failure");
        const CommandSet linux = linux_commands(QString());
        const CommandSet bsd = bsd_commands();
        QTest::newRow("linux, reply") << linux << 0 << "" << "";
        QTest::newRow("linux, no reply") << linux << 1 << "" << "";
        // A firewall's reject is named as one, as its drop is.
        const QString firewall = "\n\nA firewall on this computer may be stopping them.";
        QTest::newRow("linux, firewall's reject") << linux << 1 << "ping: sendmsg: Operation not permitted\n"
                                                  << "ping: sendmsg: Operation not permitted" + firewall;
        QTest::newRow("linux, no route") << linux << 2 << "ping: connect: Network is unreachable\n"
                                         << "ping: connect: Network is unreachable";
        // iputils names itself by the path it was started by, as the runner starts it.
        QTest::newRow("linux, firewall's reject, by ping's path")
            << linux << 1 << "/usr/bin/ping: sendmsg: Operation not permitted\n"
            << "/usr/bin/ping: sendmsg: Operation not permitted" + firewall;
        QTest::newRow("linux, another program's words")
            << linux << 1 << "/usr/bin/oping: sendmsg: Operation not permitted\n" << "";
        QTest::newRow("linux, an error said before the failure")
            << linux << 2 << "ping: Warning: source address might be selected on device other than: en0\n"
                             "ping: connect: Network is unreachable\n"
            << "ping: connect: Network is unreachable";
        QTest::newRow("linux, status 2, nothing said") << linux << 2 << "" << "ping ended with status 2.";
        QTest::newRow("linux, other words, status 2")
            << linux << 2 << "ping: unknown iface: en9\n" << "ping: unknown iface: en9";
        QTest::newRow("linux, a signal") << linux << -1 << "" << "ping was ended by a signal.";
        // A ping without the right to open its socket is refused by no firewall.
        QTest::newRow("linux, no right to the socket") << linux << 2 << "ping: socket: Operation not permitted\n"
                                                       << "ping: socket: Operation not permitted";
        QTest::newRow("bsd, reply") << bsd << 0 << "" << "";
        QTest::newRow("bsd, no reply") << bsd << 2 << "" << "";
        QTest::newRow("bsd, network down") << bsd << 2 << "ping: sendto: Network is down\n"
                                           << "ping: sendto: Network is down";
        QTest::newRow("bsd, network unreachable") << bsd << 2 << "ping: sendto: Network is unreachable\n"
                                                  << "ping: sendto: Network is unreachable";
        QTest::newRow("bsd, no route") << bsd << 2 << "ping: sendto: No route to host\n"
                                       << "ping: sendto: No route to host";
        QTest::newRow("bsd, no such address") << bsd << 2 << "ping: sendto: Can't assign requested address\n"
                                              << "ping: sendto: Can't assign requested address";
        QTest::newRow("bsd, not permitted") << bsd << 2 << "ping: sendto: Operation not permitted\n"
                                            << "ping: sendto: Operation not permitted" + firewall;
        // macOS's answer for an address whose ARP went unanswered lately.
        QTest::newRow("bsd, host is down") << bsd << 2 << "ping: sendto: Host is down\n"
                                           << "ping: sendto: Host is down";
        QTest::newRow("bsd, an error of sysexits.h")
            << bsd << 68 << "ping: cannot resolve 10.0.0.1: Unknown host\n" << "ping: cannot resolve 10.0.0.1: Unknown host";
        QTest::newRow("bsd, a signal") << bsd << -1 << "" << "ping was ended by a signal.";
    }

    void ping_results()
    {
        QFETCH(CommandSet, commands);
        QFETCH(int, status);
        QFETCH(QString, standard_error);
        QFETCH(QString, failure);
        FakeSystem fake;
        fake.answer = [status, standard_error](const QStringList &argv) {
            return argv.first() == "ping" ? exited(status, standard_error) : exited(0);
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(slash30, system);
        QCOMPARE(sweep.tally.not_sent, quint64(failure.isEmpty() ? 0 : 2));
        QCOMPARE(concluded(sweep, system).error.value_or(QString()),
                 failure.isEmpty() ? QString()
                                   : "No address of the subnet could be pinged.\nA ping could not send its request:\n\n" +
                                         failure);
        // A sweep that sent nothing skips the pause before the read.
        QCOMPARE(paused_after_pings(fake.log->events) == 3000, failure.isEmpty());
    }

    // Pings that could not send are counted, the first one's words kept;
    // only where none could is the sweep a failure.
    void some_pings_not_sent()
    {
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        fake.answer = [pinged](const QStringList &argv) {
            if (argv.first() != "ping")
                return exited(0);
            return ++*pinged == 1 ? exited(2, "ping: sendto: Host is down\n") : exited(2);
        };
        const ScanSystem system = fake.system(bsd_commands());
        const Sweep sweep = ping_subnet(slash30, system);
        QCOMPARE(sweep.tally.not_sent, quint64(1));
        const ScanResult scan = concluded(sweep, system);
        QVERIFY(scan.some_not_pinged);
        QVERIFY(!scan.error);
    }

    // Where the table shows requests (Linux, on an interface that resolves
    // addresses), it is read before the first ping. The first ping to an
    // address that is neither the machine's own nor held already is
    // checked where the system sends it: with no entry for that address
    // there afterwards, or no frame sent there, the system sent no request
    // at all, as behind a local firewall's drop, and the sweep stops. An
    // answer, a route that leaves by no link that resolves addresses, or a
    // listing that cannot be had, tells that nothing is amiss.
    void requests_seen_in_the_table_data()
    {
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("down");
        QTest::addColumn<Routes>("routes");
        QTest::addColumn<CommandResult>("before");
        QTest::addColumn<QList<CommandResult>>("pings");
        QTest::addColumn<CommandResult>("after");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        const InterfaceEntry slash29{"en0", "10.0.0.2", "255.255.255.248"};
        const QString read = "run: ip -4 neigh show nud all";
        const auto route = [](const QString &host) { return "run: ip -4 route get 10.0.0." + host; };
        const auto ping = [](const QString &host) { return "run: ping -n -c 1 -W 0.001 10.0.0." + host; };
        QStringList all;
        for (const QString host : {"1", "2", "3", "4", "5", "6"})
            all << ping(host);
        const QString firewall = " A firewall on this computer may be stopping them.";
        const QString none_sent = "The system sent no request to the addresses of the subnet: after 10.0.0.1 was "
                                  "pinged, its neighbour table held no entry for it." + firewall;
        const QString no_frame = "The system sent no request to the addresses of the subnet: after 10.0.0.1 was "
                                 "pinged, no frame had left en0 to ask for its hardware address." + firewall;
        const QStringList en0{"en0=0x1003"};
        const CommandResult empty = printed("");
        const CommandResult resolving = printed("10.0.0.1 dev en0 INCOMPLETE\n");
        const QStringList first_checked = QStringList{read, route("1"), ping("1"), read} + all.mid(1);
        const QStringList third_checked = QStringList{read, route("1"), ping("1"), ping("2"), route("3"), ping("3"), read} + all.mid(3);
        const QStringList own_first = QStringList{read, ping("1"), ping("2"), route("3"), ping("3"), read} + all.mid(3);
        const QStringList route_tells_nothing = QStringList{read, route("1")} + all;
        const CommandResult netlink_refused = exited(1, "Cannot open netlink socket: Permission denied\n");
        using Pings = QList<CommandResult>;
        QTest::newRow("being resolved") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
                                        << resolving << -1 << first_checked << "";
        QTest::newRow("failed") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
                                << printed("10.0.0.1 dev en0 FAILED\n") << -1 << first_checked << "";
        QTest::newRow("resolved") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
                                  << printed(linux_line("10.0.0.1", "02:00:5e:00:00:01")) << -1 << first_checked << "";
        QTest::newRow("in state NOARP, which nud all lists")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
            << printed("10.0.0.1 dev en0 lladdr 02:00:5e:00:00:01 NOARP\n") << -1 << first_checked << "";
        QTest::newRow("no entry: none sent") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty
                                             << Pings{} << empty << -1 << QStringList{read, route("1"), ping("1"), read}
                                             << none_sent;
        // A laptop on one LAN by cable (en0) and by Wi-Fi (en1), the Wi-Fi
        // address chosen: the system sends through the cable.
        const Routes by_cable{{"10.0.0.1", printed("10.0.0.1 dev en0 src 10.0.0.3 uid 0\n    cache \n")}};
        const InterfaceEntry wifi{"en1", "10.0.0.2", "255.255.255.248"};
        QTest::newRow("dual-homed: sent out of the other interface, its entry there")
            << wifi << QStringList{"10.0.0.3"} << QStringList{"en0=0x1003", "en1=0x1003"} << QStringList{} << by_cable
            << empty << Pings{} << resolving << -1 << first_checked << "";
        QTest::newRow("dual-homed: no entry where it was sent")
            << wifi << QStringList{"10.0.0.3"} << QStringList{"en0=0x1003", "en1=0x1003"} << QStringList{} << by_cable
            << empty << Pings{} << printed("10.0.0.1 dev en1 INCOMPLETE\n") << -1
            << QStringList{read, route("1"), ping("1"), read} << none_sent;
        // Held already: its entry says nothing of this ping. The machine's
        // own address needs no request.
        QTest::newRow("the first held, the second the machine's own")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{}
            << printed(linux_line("10.0.0.1", "02:00:5e:00:00:01")) << Pings{} << printed("10.0.0.3 dev en0 INCOMPLETE\n")
            << -1 << third_checked << "";
        QTest::newRow("held on another interface only")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{}
            << printed(linux_line("10.0.0.1", "02:00:5e:00:00:01", "en1")) << Pings{} << resolving << -1
            << first_checked << "";
        // The machine has 10.0.0.1 too, on en0 or on a container bridge
        // whose /30 lies inside the LAN's /29, where the next address goes.
        QTest::newRow("a second address of the subnet")
            << slash29 << QStringList{"10.0.0.1"} << en0 << QStringList{} << Routes{} << empty << Pings{}
            << printed("10.0.0.3 dev en0 INCOMPLETE\n") << -1 << own_first << "";
        const Routes to_bridge{{"10.0.0.3", printed("10.0.0.3 dev br-1 src 10.0.0.1 uid 0\n    cache \n")}};
        QTest::newRow("a container bridge with a narrower subnet")
            << slash29 << QStringList{"10.0.0.1"} << QStringList{"en0=0x1003", "br-1=0x1003"} << QStringList{}
            << to_bridge << empty << Pings{} << printed("10.0.0.3 dev br-1 INCOMPLETE\n") << -1 << own_first << "";
        // No carrier: nothing leaves it, firewall or not; the next address
        // is checked instead, as for each address below whose own route
        // tells nothing.
        const CommandResult fourth_resolving = printed("10.0.0.4 dev en0 INCOMPLETE\n");
        QTest::newRow("a container bridge without containers")
            << slash29 << QStringList{"10.0.0.1"} << QStringList{"en0=0x1003", "br-1=0x1003"} << QStringList{"br-1"}
            << to_bridge << empty << Pings{} << fourth_resolving << 1
            << QStringList{read, ping("1"), ping("2"), route("3"), ping("3"), route("4"), ping("4"), read} + all.mid(4) << "";
        QTest::newRow("... and a firewall that drops every ping")
            << slash29 << QStringList{"10.0.0.1"} << QStringList{"en0=0x1003", "br-1=0x1003"} << QStringList{"br-1"}
            << to_bridge << empty << Pings{} << empty << -1
            << QStringList{read, ping("1"), ping("2"), route("3"), ping("3"), route("4"), ping("4"), read}
            << QString(none_sent).replace("10.0.0.1", "10.0.0.4");
        const CommandResult third_resolving = printed("10.0.0.3 dev en0 INCOMPLETE\n");
        QTest::newRow("a VPN's policy route: a tunnel")
            << slash29 << QStringList{} << QStringList{"en0=0x1003", "tun0=0x10d1"} << QStringList{}
            << Routes{{"10.0.0.1", printed("10.0.0.1 dev tun0 table 100 src 10.8.0.2 uid 0\n    cache \n")}} << empty
            << Pings{} << third_resolving << -1 << third_checked << "";
        QTest::newRow("through a gateway")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{{"10.0.0.1", printed("10.0.0.1 via 10.0.0.6 dev en0 src 10.0.0.2 uid 0\n")}}
            << empty << Pings{} << third_resolving << -1 << third_checked << "";
        QTest::newRow("the subnet's addresses on lo: local")
            << slash29 << QStringList{} << en0 << QStringList{}
            << Routes{{"10.0.0.1", printed("local 10.0.0.1 dev lo table local src 10.0.0.2 uid 0\n    cache <local> \n")}}
            << empty << Pings{} << third_resolving << -1 << third_checked << "";
        QTest::newRow("routed out of lo")
            << slash29 << QStringList{} << QStringList{"en0=0x1003", "lo=0x9"} << QStringList{}
            << Routes{{"10.0.0.1", printed("10.0.0.1 dev lo src 10.0.0.2 uid 0\n    cache \n")}} << empty << Pings{}
            << third_resolving << -1 << third_checked << "";
        QTest::newRow("no route") << slash29 << QStringList{} << en0 << QStringList{}
                                  << Routes{{"10.0.0.1", exited(2, "RTNETLINK answers: Network is unreachable\n")}} << empty
                                  << Pings{} << third_resolving << -1 << third_checked << "";
        // An answer came back: the request left, wherever its entry stands.
        QTest::newRow("answered, its entry under another interface")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{exited(0)}
            << printed(linux_line("10.0.0.1", "02:00:5e:00:00:01", "en1")) << -1 << route_tells_nothing << "";
        // The final read tells of it, in the command's own words.
        QTest::newRow("the listing fails before") << slash29 << QStringList{} << en0 << QStringList{} << Routes{}
                                                  << netlink_refused << Pings{} << empty << -1
                                                  << QStringList{read} + all << "";
        QTest::newRow("the listing fails after") << slash29 << QStringList{} << en0 << QStringList{} << Routes{}
                                                 << empty << Pings{} << netlink_refused << -1 << first_checked << "";
        QTest::newRow("the listing writes an error, status 0")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
            << CommandResult{.started = true, .standard_error = "Cannot open netlink socket: Permission denied\n"} << -1
            << first_checked << "";
        QTest::newRow("a frame sent") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty << Pings{}
                                      << resolving << 1 << first_checked << "";
        // An ARP output rule dropped the request for the address.
        QTest::newRow("no frame sent") << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty
                                       << Pings{} << resolving << 0 << QStringList{read, route("1"), ping("1"), read}
                                       << no_frame;
        // A ping that said it sent nothing tells the table nothing.
        QTest::newRow("the first not sent by its words")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{} << empty
            << Pings{exited(1, "ping: sendmsg: Operation not permitted\n")} << printed("10.0.0.3 dev en0 INCOMPLETE\n")
            << -1 << third_checked << "";
        // Nothing can be found where nothing is resolved: the scan fails
        // before anything is flushed or pinged.
        QTest::newRow("an interface that resolves no addresses")
            << slash29 << QStringList{} << QStringList{"en0=0x10d1"} << QStringList{} << Routes{} << empty << Pings{}
            << empty << -1 << QStringList{} << resolves_nothing_reason("en0", "en0");
        const CommandResult on_lo = printed("10.0.0.1 dev lo src 10.0.0.2 uid 0\n    cache \n");
        QTest::newRow("the loopback interface")
            << InterfaceEntry{"lo", "10.0.0.2", "255.255.255.248"} << QStringList{} << QStringList{"lo=0x9"}
            << QStringList{} << Routes{{"10.0.0.1", on_lo}, {"10.0.0.6", on_lo}} << empty << Pings{} << empty << -1
            << QStringList{} << resolves_nothing_reason("lo", "lo");
        QTest::newRow("a /32: the machine itself")
            << InterfaceEntry{"en0", "10.0.0.2", "255.255.255.255"} << QStringList{} << en0 << QStringList{}
            << Routes{} << empty << Pings{} << empty << -1 << QStringList{ping("2")} << "";
    }

    void requests_seen_in_the_table()
    {
        QFETCH(InterfaceEntry, entry);
        QFETCH(QStringList, own);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, down);
        QFETCH(Routes, routes);
        QFETCH(CommandResult, before);
        QFETCH(QList<CommandResult>, pings);
        QFETCH(CommandResult, after);
        QFETCH(int, frames);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        LinuxFolders folders;
        QStringList interfaces;
        for (const QString &pair : flags) {
            interfaces << pair.section('=', 0, 0);
            folders.write("net", interfaces.last(), "flags", pair.section('=', 1).toLatin1() + "\n");
        }
        // Each interface's count of frames sent, which each ping moves by frames.
        const auto count_frames = [&](int pinged) {
            for (const QString &interface : std::as_const(interfaces))
                folders.write("net", interface, "statistics/tx_packets", QByteArray::number(100 + frames * pinged) + "\n");
        };
        if (frames >= 0)
            count_frames(0);
        FakeSystem fake;
        fake.rights = {};
        for (const QString &address : own)
            fake.machine_addresses.insert(QHostAddress(address).toIPv4Address());
        const CommandSet commands = linux_commands(QString(), folders.settings());
        // Each interface holds the machine's addresses of the subnet.
        fake.link_state = [down, own, entry, commands](const QString &interface) {
            return std::optional(link(!down.contains(interface), own + QStringList{entry.ip}, {},
                                      !commands.resolves_nothing(interface)));
        };
        int reads = 0;
        int pinged = 0;
        fake.answer = [&](const QStringList &argv) {
            if (argv.first() == "ping") {
                if (frames >= 0)
                    count_frames(pinged + 1);
                return pings.value(pinged++, exited(1));
            }
            if (argv.contains("route"))
                return routes.value(argv.last(), printed(argv.last() + " dev en0 src 10.0.0.2 uid 0\n    cache \n"));
            return reads++ == 0 ? before : after;
        };
        const Sweep sweep = ping_subnet(entry, fake.system(commands));
        QStringList events = fake.log->events.filter(QRegularExpression("^run: "));
        // The routes of the subnet's outer hosts, asked before anything else,
        // are another test's.
        while (!events.isEmpty() && events.first().startsWith("run: ip -4 route get"))
            events.removeFirst();
        QCOMPARE(events, expected);
        QCOMPARE(sweep.error.value_or(QString()), error);
        QCOMPARE(paused_after_pings(fake.log->events) == 3000, error.isEmpty());
    }

    // Addresses whose own route tells nothing are passed over, up to
    // ROUTES_ASKED_BOUND routes asked: the one just within it is checked,
    // one past it is not, and no route is asked after.
    void routes_asked_bound_data()
    {
        QTest::addColumn<int>("on_the_bridge");
        QTest::addColumn<bool>("checked");
        QTest::newRow("the first after the bridge within the bound") << ROUTES_ASKED_BOUND - 1 << true;
        QTest::newRow("the bridge takes every route the bound allows") << ROUTES_ASKED_BOUND << false;
    }

    void routes_asked_bound()
    {
        QFETCH(int, on_the_bridge);
        QFETCH(bool, checked);
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        folders.write("net", "br-1", "flags", "0x1003\n");
        FakeSystem fake;
        fake.rights = {};
        // A stopped container's bridge, without a carrier, holds the
        // subnet's first addresses; the machine's own is its highest.
        fake.link_state = [](const QString &interface) { return std::optional(link(interface == "en0", {"10.0.0.254"})); };
        int reads = 0;
        fake.answer = [&](const QStringList &argv) {
            if (argv.first() == "ping")
                return exited(1);
            if (argv.contains("route")) {
                const int host = argv.last().section('.', 3).toInt();
                return printed(argv.last() + (host <= on_the_bridge ? " dev br-1" : " dev en0") + " src 10.0.0.254 uid 0\n");
            }
            return printed(reads++ == 0 ? QString() : QString("10.0.0.%1 dev en0 INCOMPLETE\n").arg(on_the_bridge + 1));
        };
        const Sweep sweep = ping_subnet({"en0", "10.0.0.254", "255.255.255.0"},
                                        fake.system(linux_commands(QString(), folders.settings())));
        QVERIFY(!sweep.error);
        // The routes of the subnet's outer hosts, then the check's.
        const qsizetype routes = fake.log->events.filter("route get").size() - 2;
        QCOMPARE(routes, qsizetype(std::min(on_the_bridge + 1, ROUTES_ASKED_BOUND)));
        // The listing before the pings, and after the one ping checked.
        QCOMPARE(reads, checked ? 2 : 1);
    }

    // A card may count the request's frame only once it has gone out, after
    // ping has ended: a count that moves within FRAME_COUNT_WAIT is a frame
    // sent, and only one that stands still past it tells of none.
    void late_frame_count_data()
    {
        QTest::addColumn<std::chrono::milliseconds>("late");
        QTest::addColumn<bool>("told");
        QTest::newRow("counted at once") << std::chrono::milliseconds(0) << false;
        QTest::newRow("counted within the wait") << FRAME_COUNT_WAIT / 2 << false;
        QTest::newRow("counted at the end of the wait") << FRAME_COUNT_WAIT << false;
        QTest::newRow("counted after the wait") << FRAME_COUNT_WAIT + 2 * FRAME_COUNT_LOOK << true;
    }

    void late_frame_count()
    {
        QFETCH(std::chrono::milliseconds, late);
        QFETCH(bool, told);
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        folders.write("net", "en0", "statistics/tx_packets", "100\n");
        FakeSystem fake;
        fake.rights = {};
        std::optional<std::chrono::milliseconds> counted_at;
        const auto count = [&](std::chrono::milliseconds now) {
            if (counted_at && now >= *counted_at)
                folders.write("net", "en0", "statistics/tx_packets", "101\n");
        };
        fake.meanwhile = count;
        int reads = 0;
        fake.answer = [&](const QStringList &argv) {
            if (argv.first() == "ping") {
                if (!counted_at) {
                    counted_at = fake.log->elapsed + late;
                    count(fake.log->elapsed);
                }
                return exited(1);
            }
            if (argv.contains("route"))
                return printed(argv.last() + " dev en0 src 10.0.0.2 uid 0\n");
            return printed(reads++ == 0 ? "" : "10.0.0.1 dev en0 INCOMPLETE\n");
        };
        const Sweep sweep = ping_subnet({"en0", "10.0.0.2", "255.255.255.248"},
                                        fake.system(linux_commands(QString(), folders.settings())));
        QCOMPARE(sweep.error.has_value(), told);
        if (told)
            QVERIFY(sweep.error->contains("no frame had left en0"));
    }

    // A listing that fails is told in its own words by the read after the
    // sweep, and the check before it takes it for no firewall.
    void failing_listing_is_no_firewall()
    {
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        FakeSystem fake;
        fake.rights = {};
        fake.answer = [](const QStringList &argv) {
            if (argv.first() == "ping")
                return exited(1);
            if (argv.contains("route"))
                return printed(argv.last() + " dev en0 src 10.0.0.2 uid 0\n");
            return exited(1, "Cannot open netlink socket: Permission denied\n");
        };
        const ScanSystem system = fake.system(linux_commands(QString(), folders.settings()));
        const Sweep sweep = ping_subnet({"en0", "10.0.0.2", "255.255.255.248"}, system);
        QVERIFY(!sweep.error);
        QCOMPARE(find_orvane_gateways(system, sweep.watch).error.value_or(QString()),
                 QString("The command \"ip -4 neigh show nud all\" failed.\n\nCannot open netlink socket: Permission denied"));
    }

    // The link the requests leave by is watched from the flush to the end
    // of the last pause, every tenth of a second. When it goes (the carrier
    // lost, the interface gone, its address gone, or a flap between two
    // looks that only its count of carrier changes shows), it is waited
    // for: back within the wait, the addresses pinged since the last read
    // it held for are pinged again and the sweep goes on; not back, the
    // sweep stops there, with no pause after, and the gateway a read saw
    // before stays found though the system dropped its entry with the link.
    // A link the requests do not leave by takes nothing from the sweep.
    void link_lost_during_the_sweep_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<QString>("goes");
        QTest::addColumn<int>("after_pings");
        // How long after it went it comes back; never where -1, and at
        // once, its carrier counted twice, where 0.
        QTest::addColumn<int>("back_after");
        QTest::addColumn<bool>("address_goes");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("pinged_again");
        const InterfaceEntry en0{"en0", "10.0.0.1", "255.255.255.240"};
        // The laptop's Wi-Fi chosen, while the system sends through its cable.
        const InterfaceEntry wifi{"en1", "10.0.0.1", "255.255.255.240"};
        QTest::newRow("linux, the link goes for good") << false << en0 << "en0" << 6 << -1 << false << true << false;
        QTest::newRow("bsd, the link goes for good") << true << en0 << "en0" << 6 << -1 << false << true << false;
        QTest::newRow("linux, the link the subnet is sent out of goes")
            << false << wifi << "en0" << 6 << -1 << false << true << false;
        QTest::newRow("linux, the link goes after the last ping")
            << false << en0 << "en0" << 14 << -1 << false << true << false;
        QTest::newRow("linux, the address goes with the cable") << false << en0 << "en0" << 6 << -1 << true << true << false;
        QTest::newRow("linux, another link goes") << false << en0 << "en2" << 3 << -1 << false << false << false;
        QTest::newRow("linux, the chosen Wi-Fi goes while the cable carries the subnet")
            << false << wifi << "en1" << 3 << -1 << false << false << false;
        QTest::newRow("linux, a blip mid-sweep") << false << en0 << "en0" << 6 << 300 << false << false << true;
        QTest::newRow("bsd, a blip mid-sweep") << true << en0 << "en0" << 6 << 300 << false << false << true;
        QTest::newRow("linux, back just within the wait")
            << false << en0 << "en0" << 6 << int(std::chrono::milliseconds(LINK_RETURN_WAIT).count()) - 100 << false
            << false << true;
        QTest::newRow("linux, a blip after the last ping") << false << en0 << "en0" << 14 << 300 << false << false << true;
        QTest::newRow("linux, a flap between two looks") << false << en0 << "en0" << 6 << 0 << false << false << true;
        QTest::newRow("linux, a flap after the last ping") << false << en0 << "en0" << 14 << 0 << false << false << true;
    }

    void link_lost_during_the_sweep()
    {
        QFETCH(bool, bsd);
        QFETCH(InterfaceEntry, entry);
        QFETCH(QString, goes);
        QFETCH(int, after_pings);
        QFETCH(int, back_after);
        QFETCH(bool, address_goes);
        QFETCH(bool, lost);
        QFETCH(bool, pinged_again);
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        folders.write("net", "en1", "flags", "0x1003\n");
        const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString(), folders.settings());
        const QString gateway = bsd ? "? (10.0.0.9) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n"
                                    : linux_line("10.0.0.9", "00:08:00:4a:1c:2f");
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        const auto pinged = std::make_shared<QStringList>();
        const auto gone_at = std::make_shared<std::optional<std::chrono::milliseconds>>();
        const auto log = fake.log;
        const auto state_of = [=](const QString &interface) {
            const QStringList addresses{interface == "en0" ? "10.0.0.3" : "10.0.0.1"};
            if (interface != goes || !*gone_at)
                return link(true, addresses, 1);
            if (back_after == 0)
                return link(true, addresses, 3);
            if (back_after > 0 && log->elapsed >= **gone_at + std::chrono::milliseconds(back_after))
                return link(true, addresses, 3);
            return address_goes ? link(true, {}, 1) : link(false, addresses, 2);
        };
        fake.link_state = [=](const QString &interface) { return std::optional(state_of(interface)); };
        fake.answer = [=](const QStringList &argv) {
            if (argv.first() == "ping") {
                *pinged << argv.last();
                if (pinged->size() == after_pings && !*gone_at)
                    *gone_at = log->elapsed;
                // Without a reply iputils ends 1, BSD ping 2.
                return exited(bsd ? 2 : 1);
            }
            if (argv.contains("route"))
                return bsd ? printed(bsd_route(argv.last(), "en0")) : printed(argv.last() + " dev en0 src 10.0.0.3 uid 0\n");
            // An entry for each address pinged; the system drops en0's
            // entries with its link.
            if (argv == commands.listing) {
                if (*gone_at && back_after < 0)
                    return printed(QString());
                QString listing = gateway;
                for (const QString &address : std::as_const(*pinged))
                    listing += address + " dev en0 INCOMPLETE\n";
                return printed(listing);
            }
            return exited(0);
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(entry, system);
        QVERIFY(!sweep.error);
        QCOMPARE(sweep.link_lost, lost);
        QCOMPARE(sweep.link_returns > 0, pinged_again);
        QCOMPARE(paused_after_pings(log->events) == 3000, !lost);
        QStringList each = *pinged;
        each.removeDuplicates();
        if (lost) {
            // Seen at the next look: no more than one ping after it went.
            QVERIFY2(pinged->size() <= after_pings + 1, qPrintable(pinged->join(' ')));
        } else {
            QCOMPARE(each.size(), 14);
            QCOMPARE(pinged->size() > 14, pinged_again);
        }
        if (pinged_again) {
            // Pinged again from an address before the one after which it went.
            QVERIFY2(pinged->indexOf(pinged->at(after_pings - 1), after_pings) > 0, qPrintable(pinged->join(' ')));
        }
        const ScanResult scan = concluded(sweep, system);
        QVERIFY(!scan.error);
        QCOMPARE(scan.gateways, (Entries{{"10.0.0.9", "0:8:0:4a:1c:2f", bsd ? "" : "en0"}}));
        QCOMPARE(scan.link_lost, lost);
        QCOMPARE(scan.link_returned, pinged_again);
    }

    // With the link lost and nothing seen, "none found" would be no answer:
    // the scan failed, saying why.
    void link_lost_with_nothing_seen()
    {
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        fake.link_state = [pinged](const QString &) { return std::optional(link(*pinged < 3, {"10.0.0.1"})); };
        fake.answer = [pinged](const QStringList &argv) {
            return argv.first() == "ping" ? (++*pinged, exited(1)) : exited(0);
        };
        fake.command_time = std::chrono::milliseconds(100);
        const ScanResult scan = scan_subnet({"en0", "10.0.0.1", "255.255.255.240"}, fake.system(linux_commands(QString())));
        QCOMPARE(scan.error.value_or(QString()),
                 QString("The link of en0 was lost during the scan and did not come back, and no Orvane Gateway had "
                         "been seen yet, so the rest of the subnet was not reached."));
    }

    // A link that keeps dropping is given up on after LINK_RETURNS_BOUND
    // returns: the sweep ends.
    void link_that_keeps_dropping()
    {
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        const auto changes = std::make_shared<quint64>(0);
        // Each ping flaps the carrier once.
        fake.link_state = [changes](const QString &) { return std::optional(link(true, {"10.0.0.1"}, *changes)); };
        fake.answer = [changes](const QStringList &argv) {
            if (argv.first() == "ping")
                *changes += 2;
            return exited(argv.first() == "ping" ? 1 : 0);
        };
        const Sweep sweep = ping_subnet({"en0", "10.0.0.1", "255.255.255.0"}, fake.system(linux_commands(QString())));
        QCOMPARE(sweep.link_returns, LINK_RETURNS_BOUND);
        QVERIFY(sweep.link_lost);
    }

    // Where the table's monitor tells, what it told is what the sweep saw,
    // with no read on the clock: a gateway resolved and deleted between
    // two reads is reported. Where it loses events, ends or cannot start,
    // the table is read at once and on the clock from then on, and a
    // gateway it could not tell of is seen there. A link it tells has lost
    // its carrier went, even where the looks find it up and its count of
    // carrier changes is not shown: what was pinged since is pinged again.
    // The link lost for good right after a gateway answered: what the
    // monitor told of it before the link went is reported, with the note.
    void link_lost_after_the_monitor_told()
    {
        const InterfaceEntry entry{"en0", "10.0.0.1", "255.255.255.240"};
        const CommandSet commands = linux_commands(QString());
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        const auto pings = [log = fake.log] {
            return std::count_if(log->commands.cbegin(), log->commands.cend(),
                                 [](const QStringList &argv) { return argv.first() == "ping"; });
        };
        fake.link_state = [pings](const QString &) { return std::optional(link(pings() < 9, {"10.0.0.1"})); };
        fake.answer = [](const QStringList &argv) { return argv.first() == "ping" ? exited(1) : exited(0); };
        const auto told = std::make_shared<bool>(false);
        fake.stream = [pings, told](std::chrono::milliseconds) {
            StreamText text;
            if (pings() >= 9 && !std::exchange(*told, true))
                text.output = "[NEIGH]10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
            return text;
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(entry, system);
        QVERIFY(sweep.link_lost);
        QCOMPARE(fake.log->commands.count(commands.ping("10.0.0.10", 0)), 0);
        const ScanResult result = conclude(sweep, [&] { return find_orvane_gateways(system, sweep.watch); });
        QCOMPARE(result.error, std::optional<QString>());
        QCOMPARE(result.gateways, (QList<GatewayEntry>{{"10.0.0.9", "0:8:0:4a:1c:2f", "en0"}}));
        QVERIFY(result.link_lost);
    }

    void table_stream_data()
    {
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("listed_during_the_sweep");
        QTest::addColumn<bool>("read_on_the_clock");
        QTest::addColumn<int>("returns");
        const QString resolved = "[NEIGH]10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
        const QString deleted = "[NEIGH]Deleted 10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
        const QString other = "[NEIGH]10.0.0.3 dev en0 lladdr 02:00:5e:00:00:42 REACHABLE \n";
        QTest::newRow("told, then deleted")
            << QStringList{"", resolved, other, "", deleted} << "" << false << false << false << 0;
        QTest::newRow("told during the last pause")
            << QStringList(14, "") + QStringList{resolved + deleted} << "" << false << false << false << 0;
        QTest::newRow("overrun") << QStringList{other} << "netlink receive error No buffer space available (105)\n"
                                 << false << true << true << 0;
        QTest::newRow("ended") << QStringList{other} << "" << true << true << true << 0;
        QTest::newRow("cannot start") << QStringList{} << "execvp: No such file or directory" << true << true << true
                                      << 0;
        const QString down = "[LINK]2: en0: <NO-CARRIER,BROADCAST,MULTICAST,UP> mtu 1500 state DOWN \n";
        const QString up = "[LINK]2: en0: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 state UP \n";
        QTest::newRow("the link's carrier gone and back between two looks")
            << QStringList{resolved, "", down + up} << "" << false << false << false << 1;
        QTest::newRow("another link's carrier gone")
            << QStringList{resolved, QString(down).replace("en0", "en2")} << "" << false << false << false << 0;
    }

    void table_stream()
    {
        QFETCH(QStringList, takes);
        QFETCH(QString, errors);
        QFETCH(bool, ends);
        QFETCH(bool, listed_during_the_sweep);
        QFETCH(bool, read_on_the_clock);
        QFETCH(int, returns);
        const InterfaceEntry entry{"en0", "10.0.0.1", "255.255.255.240"};
        const CommandSet commands = linux_commands(QString());
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        fake.link_state = [](const QString &) { return std::optional(link(true, {"10.0.0.1"})); };
        // Once the last host was pinged, the table holds nothing more.
        const auto paused_after_pings = std::make_shared<bool>(false);
        fake.meanwhile = [=](std::chrono::milliseconds) {
            *paused_after_pings = *paused_after_pings || fake.log->commands.last() == commands.ping("10.0.0.14", 0);
        };
        fake.answer = [=](const QStringList &argv) {
            if (argv == commands.listing) {
                const bool listed = listed_during_the_sweep && !*paused_after_pings;
                return printed(listed ? linux_line("10.0.0.9", "00:08:00:4a:1c:2f") : QString());
            }
            return argv.first() == "ping" ? exited(1) : exited(0);
        };
        // What the stream writes once that many pings ran, in turn; its
        // errors and its end come with the last of it.
        const auto given = std::make_shared<qsizetype>(0);
        fake.stream = [=](std::chrono::milliseconds) {
            const qsizetype pings =
                std::count_if(fake.log->commands.cbegin(), fake.log->commands.cend(),
                              [](const QStringList &argv) { return argv.first() == "ping"; });
            StreamText text;
            for (; *given < takes.size() && *given <= pings; ++*given)
                text.output += takes[*given];
            if (*given == takes.size())
                text = {text.output, errors, ends};
            return text;
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(entry, system);
        QVERIFY(!sweep.error);
        QVERIFY(!sweep.link_lost);
        QCOMPARE(sweep.link_returns, returns);
        QCOMPARE(fake.log->commands.count(commands.ping("10.0.0.1", 0)), 1);
        QCOMPARE(fake.log->commands.count(commands.ping("10.0.0.2", 0)), 1 + returns);
        QCOMPARE(fake.log->commands.count(commands.ping("10.0.0.14", 0)), 1);
        const GatewaySearch search = find_orvane_gateways(system, sweep.watch);
        QCOMPARE(search.gateways, (Entries{{"10.0.0.9", "0:8:0:4a:1c:2f", "en0"}}));
        const QStringList &events = fake.log->events;
        const QString monitor = "stream: ip -4 monitor label neigh link";
        // Started after the flush, before the pause after it; ended with the
        // sweep, before the final read.
        QCOMPARE(events.indexOf(monitor), events.indexOf("run: sudo ip -4 neigh flush dev en0") + 1);
        QVERIFY(events.indexOf(monitor) < events.indexOf(QRegularExpression("pause: \\d+")));
        QCOMPARE(events.count("stream ended"), 1);
        QVERIFY(events.indexOf("stream ended") < events.lastIndexOf("run: ip -4 neigh show nud all"));
        // Read once as the pings start, and once at the end, unless the
        // clock took over.
        QCOMPARE(fake.log->commands.count(commands.listing) > 2, read_on_the_clock);
    }

    // A link down from the start (the carrier gone, the address kept),
    // where ping may say nothing, reaches nobody: it is told before any
    // ping, within the wait for it, however large the subnet. It is judged
    // by the link the requests leave by; one that comes up within the wait
    // is the sweep's as usual.
    void link_down_from_the_start_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<QStringList>("down");
        QTest::addColumn<int>("up_after");
        QTest::addColumn<QString>("error");
        const auto down = [](const QString &interface) {
            return "The link of " + interface + " was down when the scan began and did not come up, so no device "
                   "of the subnet could be reached.";
        };
        const InterfaceEntry slash28{"en0", "10.0.0.1", "255.255.255.240"};
        const InterfaceEntry wifi{"en1", "10.0.0.1", "255.255.255.240"};
        const InterfaceEntry slash16{"en0", "10.0.0.1", "255.255.0.0"};
        QTest::newRow("linux") << false << slash28 << QStringList{"en0"} << -1 << down("en0");
        QTest::newRow("bsd") << true << slash28 << QStringList{"en0"} << -1 << down("en0");
        QTest::newRow("linux, a /16") << false << slash16 << QStringList{"en0"} << -1 << down("en0");
        QTest::newRow("linux, up within the wait") << false << slash28 << QStringList{"en0"} << 3000 << "";
        // Wi-Fi without a carrier beside a working cable on the same LAN.
        QTest::newRow("linux, the chosen Wi-Fi down, the cable carries")
            << false << wifi << QStringList{"en1"} << -1 << "";
        QTest::newRow("bsd, the chosen Wi-Fi down, the cable carries") << true << wifi << QStringList{"en1"} << -1 << "";
        QTest::newRow("linux, the chosen one up, the route's down") << false << wifi << QStringList{"en0"} << -1 << down("en0");
    }

    void link_down_from_the_start()
    {
        QFETCH(bool, bsd);
        QFETCH(InterfaceEntry, entry);
        QFETCH(QStringList, down);
        QFETCH(int, up_after);
        QFETCH(QString, error);
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        const auto log = fake.log;
        fake.link_state = [=](const QString &interface) {
            const bool up = !down.contains(interface) || (up_after >= 0 && log->elapsed >= std::chrono::milliseconds(up_after));
            return std::optional(link(up, {interface == "en0" ? "10.0.0.3" : "10.0.0.1"}));
        };
        fake.answer = [=](const QStringList &argv) {
            if (argv.first() == "ping")
                // Without a reply iputils ends 1, BSD ping 2.
                return ++*pinged, exited(bsd ? 2 : 1);
            if (argv.contains("get"))
                return bsd ? printed(bsd_route(argv.last(), "en0")) : printed(argv.last() + " dev en0 src 10.0.0.3 uid 0\n");
            return exited(0);
        };
        const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString());
        const ScanResult scan = scan_subnet(entry, fake.system(commands));
        QCOMPARE(scan.error.value_or(QString()), error);
        if (!error.isEmpty()) {
            QCOMPARE(*pinged, 0);
            QVERIFY(fake.log->elapsed <= PAUSE_AFTER_FLUSH + LINK_RETURN_WAIT + LINK_CHECK_INTERVAL);
        } else {
            QCOMPARE(*pinged, 14);
        }
    }

    // Where the subnet's requests leave is asked before anything is
    // flushed or pinged, by the routes of its lowest and highest host that
    // is not the machine's own: through a gateway, out of an interface that
    // resolves no addresses, or out of one holding no address of the
    // subnet, the scan fails there, naming it and the chosen one. Where
    // they leave by another interface of the subnet, that one is flushed
    // too. Two answers that differ (a narrower route at one end) or none
    // tell nothing.
    void route_decides_first_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<CommandResult>("lowest");
        QTest::addColumn<CommandResult>("highest");
        QTest::addColumn<QStringList>("flushed");
        QTest::addColumn<QString>("error");
        const InterfaceEntry en0{"en0", "10.0.0.2", "255.255.255.248"};
        const InterfaceEntry wifi{"en1", "10.0.0.2", "255.255.255.248"};
        const auto linux = [](const QString &rest) { return printed("10.0.0.1 " + rest + " uid 0\n    cache \n"); };
        const auto bsd = [](const QString &interface, const QString &gateway = {}) {
            return printed(bsd_route("10.0.0.1", interface, gateway));
        };
        const CommandResult on_en0 = linux("dev en0 src 10.0.0.2");
        const CommandResult tunnel = linux("dev tun0 table 100 src 10.8.0.2");
        const QString by_tunnel = "The system sends the requests to the subnet's addresses out of tun0, which resolves no "
                                  "hardware addresses (a tunnel, a point-to-point link, the loopback, or ARP turned "
                                  "off), so no device of the network of en0 can be found.";
        const QString arp_off = "The system sends the requests to the subnet's addresses out of en0, which resolves no "
                                "hardware addresses (a tunnel, a point-to-point link, the loopback, or ARP turned "
                                "off), so no device of the network of en0 can be found.";
        const QString elsewhere = "The system sends the requests to the subnet's addresses out of en2, which holds no "
                                  "address of the subnet, not out of en0, so they do not reach its network. A VPN may "
                                  "have taken its addresses.";
        const QString gateway = "The system sends the requests to the subnet's addresses through the gateway 192.168.9.1 "
                                "on en2, not straight onto the network of en0, so they do not reach its devices. A VPN "
                                "or another route may have taken its addresses.";
        QTest::newRow("linux, on the link") << false << en0 << on_en0 << on_en0 << QStringList{"en0"} << "";
        // The cable (en0) and the Wi-Fi (en1) on one LAN, the Wi-Fi chosen.
        QTest::newRow("linux, out of the cable beside the chosen Wi-Fi")
            << false << wifi << on_en0 << on_en0 << QStringList{"en1", "en0"} << "";
        QTest::newRow("linux, a VPN's policy route") << false << en0 << tunnel << tunnel << QStringList{} << by_tunnel;
        QTest::newRow("linux, out of another network's interface")
            << false << en0 << linux("dev en2 src 192.168.9.2") << linux("dev en2 src 192.168.9.2") << QStringList{}
            << elsewhere;
        QTest::newRow("linux, through a gateway")
            << false << en0 << linux("via 192.168.9.1 dev en2 src 192.168.9.2")
            << linux("via 192.168.9.1 dev en2 src 192.168.9.2") << QStringList{} << gateway;
        QTest::newRow("linux, ARP off on the chosen one")
            << false << InterfaceEntry{"en0", "10.0.0.2", "255.255.255.248"} << linux("dev en0 src 10.0.0.2")
            << linux("dev en0 src 10.0.0.2") << QStringList{} << arp_off;
        // A container bridge's /30 holds the lowest host.
        QTest::newRow("linux, a narrower route at one end")
            << false << en0 << linux("dev br-1 src 10.0.0.1") << on_en0 << QStringList{"en0"} << "";
        QTest::newRow("linux, no route") << false << en0 << exited(2, "RTNETLINK answers: Network is unreachable\n")
                                         << exited(2, "RTNETLINK answers: Network is unreachable\n")
                                         << QStringList{"en0"} << "";
        QTest::newRow("bsd, on the link") << true << en0 << bsd("en0") << bsd("en0") << QStringList{"en0"} << "";
        QTest::newRow("bsd, out of the cable beside the chosen Wi-Fi")
            << true << wifi << bsd("en0") << bsd("en0") << QStringList{"en1", "en0"} << "";
        QTest::newRow("bsd, a VPN's tunnel") << true << en0 << bsd("tun0") << bsd("tun0") << QStringList{} << by_tunnel;
        QTest::newRow("bsd, through a gateway")
            << true << en0 << bsd("en2", "192.168.9.1") << bsd("en2", "192.168.9.1") << QStringList{} << gateway;
        // route says so on its error output, and ends with 0 all the same.
        const CommandResult not_in_table{.started = true,
                                         .standard_error = "route: writing to routing socket: not in table\n"};
        QTest::newRow("bsd, not in the table") << true << en0 << not_in_table << not_in_table << QStringList{"en0"} << "";
    }

    void route_decides_first()
    {
        QFETCH(bool, bsd);
        QFETCH(InterfaceEntry, entry);
        QFETCH(CommandResult, lowest);
        QFETCH(CommandResult, highest);
        QFETCH(QStringList, flushed);
        QFETCH(QString, error);
        FakeSystem fake;
        fake.rights = {.running_as_root = true};
        // en0 and en1 on the subnet, en2 on another network, tun0 a tunnel;
        // ARP off on en0 in its row.
        const bool arp_off = QString(QTest::currentDataTag()).contains("ARP off");
        fake.link_state = [arp_off](const QString &interface) {
            if (interface == "en0")
                return std::optional(link(true, {"10.0.0.2"}, {}, !arp_off));
            if (interface == "en1")
                return std::optional(link(true, {"10.0.0.3"}));
            if (interface == "en2")
                return std::optional(link(true, {"192.168.9.2"}));
            return std::optional(link(true, {"10.8.0.2"}, {}, false));
        };
        fake.answer = [=](const QStringList &argv) {
            if (argv.contains("get"))
                return argv.last() == "10.0.0.1" ? lowest : highest;
            // Without a reply iputils ends 1, BSD ping 2.
            return exited(argv.first() != "ping" ? 0 : bsd ? 2 : 1);
        };
        const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString());
        const ScanResult scan = scan_subnet(entry, fake.system(commands));
        QCOMPARE(scan.error.value_or(QString()), error);
        QStringList asked;
        QStringList cleared;
        int pings = 0;
        for (const QStringList &argv : std::as_const(fake.log->commands)) {
            if (argv.contains("get") && pings == 0 && cleared.isEmpty())
                asked << argv.last();
            else if (argv.first() == "ping")
                ++pings;
            else if (argv == *commands.flush(argv.value(bsd ? 3 : 5), fake.rights))
                cleared << argv.value(bsd ? 3 : 5);
        }
        // The machine's own 10.0.0.2 is passed over.
        QCOMPARE(asked, (QStringList{"10.0.0.1", "10.0.0.6"}));
        QCOMPARE(cleared, flushed);
        QCOMPARE(pings, error.isEmpty() ? 6 : 0);
    }

    // Both systems' answers read: the interface and the gateway, none for
    // a route of another kind or an answer not had.
    void read_route_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<CommandResult>("answer");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("gateway");
        QTest::newRow("linux, on the link") << false << printed("10.0.0.5 dev en0 src 10.0.0.2 uid 0\n    cache \n")
                                            << "en0" << "";
        QTest::newRow("linux, through a gateway")
            << false << printed("8.8.8.8 via 10.0.0.1 dev en0 src 10.0.0.2 uid 0\n    cache \n") << "en0" << "10.0.0.1";
        QTest::newRow("linux, a policy route's table") << false << printed("10.0.0.5 dev tun0 table 100 src 10.8.0.2 uid 0\n")
                                                      << "tun0" << "";
        QTest::newRow("linux, local") << false << printed("local 10.0.0.2 dev lo table local src 10.0.0.2 uid 0\n")
                                      << "" << "";
        QTest::newRow("linux, unreachable") << false << printed("unreachable 10.0.0.5 table main uid 0\n") << "" << "";
        QTest::newRow("linux, failed") << false << exited(2, "RTNETLINK answers: Network is unreachable\n") << "" << "";
        QTest::newRow("bsd, on the link") << true << printed(bsd_route("10.0.0.5", "en0")) << "en0" << "";
        QTest::newRow("bsd, through a gateway") << true << printed(bsd_route("8.8.8.8", "en0", "10.0.0.1")) << "en0"
                                                << "10.0.0.1";
        QTest::newRow("bsd, not in the table")
            << true << CommandResult{.started = true, .standard_error = "route: writing to routing socket: not in table\n"}
            << "" << "";
        QString rejected = bsd_route("10.0.0.5", "lo0");
        rejected.replace("<UP,DONE", "<UP,REJECT,DONE");
        QTest::newRow("bsd, a reject route") << true << printed(rejected) << "" << "";
        QTest::newRow("bsd, not started") << true << not_started() << "" << "";
    }

    void read_route()
    {
        QFETCH(bool, bsd);
        QFETCH(CommandResult, answer);
        QFETCH(QString, interface);
        QFETCH(QString, gateway);
        const std::optional<Route> route = bsd ? read_bsd_route(answer) : read_linux_route(answer);
        QCOMPARE(route.has_value(), !interface.isEmpty());
        if (route) {
            QCOMPARE(route->interface, interface);
            QCOMPARE(route->gateway.value_or(QString()), gateway);
        }
    }

    // A look at the link: up while it is carried and holds one of the
    // subnet's addresses it held; held while its carrier's count stands
    // too; a count unknown on either side tells nothing of a flap.
    void link_looks_data()
    {
        QTest::addColumn<LinkState>("start");
        QTest::addColumn<std::optional<LinkState>>("now");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("held");
        const LinkState start = link(true, {"10.0.0.2", "192.168.9.2"}, 4);
        QTest::newRow("as it was") << start << std::optional(start) << true << true;
        QTest::newRow("gone") << start << std::optional<LinkState>() << false << false;
        QTest::newRow("no carrier") << start << std::optional(link(false, {"10.0.0.2"}, 5)) << false << false;
        QTest::newRow("a flap between looks") << start << std::optional(link(true, {"10.0.0.2"}, 6)) << true << false;
        QTest::newRow("no count now") << start << std::optional(link(true, {"10.0.0.2"})) << true << true;
        QTest::newRow("the subnet's address gone")
            << start << std::optional(link(true, {"192.168.9.2"}, 4)) << false << false;
        QTest::newRow("another address of the subnet instead")
            << start << std::optional(link(true, {"10.0.0.3"}, 4)) << false << false;
        QTest::newRow("no subnet address at the start")
            << link(true, {"192.168.9.2"}) << std::optional(link(true, {})) << true << true;
    }

    void link_looks()
    {
        QFETCH(LinkState, start);
        QFETCH(std::optional<LinkState>, now);
        QFETCH(bool, up);
        QFETCH(bool, held);
        const ScanNetwork network{0x0A000000, 29};
        LinkWatch watch = start_link_watch("en0", network, start);
        QCOMPARE(link_up(watch, now), up);
        QCOMPARE(link_held(watch, now), held);
        // A link held, or back, is compared with its new count from then on.
        if (now && up)
            QVERIFY(link_held(watch, now));
    }

    // Linux's count of carrier changes and its flags, read from each
    // interface's own folder.
    void linux_link_files()
    {
        LinuxFolders folders;
        folders.write("net", "en0", "carrier_changes", "7\n");
        folders.write("net", "en0", "flags", "0x1003\n");
        folders.write("net", "tun0", "flags", "0x10d1\n");
        const CommandSet commands = linux_commands(QString(), folders.settings());
        QCOMPARE(commands.carrier_changes("en0"), std::optional<quint64>(7));
        QCOMPARE(commands.carrier_changes("en1"), std::nullopt);
        QVERIFY(!commands.resolves_nothing("en0"));
        QVERIFY(commands.resolves_nothing("tun0"));
        // Flags that cannot be read tell nothing.
        QVERIFY(!commands.resolves_nothing("en1"));
        QCOMPARE(bsd_commands().carrier_changes("en0"), std::nullopt);
    }

    // The tally counts every ping and keeps the first failure's words.
    void tally_of_pings()
    {
        Tally tally;
        tally_ping(tally, std::nullopt);
        tally_ping(tally, QString("ping: sendto: Host is down"));
        tally_ping(tally, QString("ping: sendto: No route to host"));
        QCOMPARE(tally.pings, quint64(3));
        QCOMPARE(tally.not_sent, quint64(2));
        QCOMPARE(tally.first_failure.value_or(QString()), QString("ping: sendto: Host is down"));
    }

    // A read is due once its interval has passed since the last one.
    void read_clock()
    {
        using std::chrono::milliseconds;
        const std::chrono::steady_clock::time_point start{};
        ReadClock clock{start, std::nullopt, std::nullopt};
        QVERIFY(!read_due(clock, start + milliseconds(249)));
        QVERIFY(read_due(clock, start + milliseconds(250)));
        note_read(clock, start + milliseconds(250), start + milliseconds(270));
        QVERIFY(!read_due(clock, start + milliseconds(270) + milliseconds(999)));
        QVERIFY(read_due(clock, start + milliseconds(270) + milliseconds(1000)));
    }

    // The request check before a ping, alone: where to look, or that this
    // address tells nothing (the machine's own, held already, routed
    // through a gateway or out of a link that has no carrier or resolves
    // nothing), or that the check is done; a route is asked only where it
    // can tell.
    void request_check_before_a_ping_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<CommandResult>("route");
        QTest::addColumn<int>("routes_asked");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("looks_at");
        QTest::addColumn<int>("frames_before");
        QTest::addColumn<int>("commands");
        QTest::addColumn<bool>("done_after");
        QTest::addColumn<int>("routes_asked_after");
        // Each route's "%1" is the address asked.
        const auto out_of = [](const QString &interface) {
            return printed("%1 dev " + interface + " src 10.0.0.2 uid 0\n    cache \n");
        };
        QTest::newRow("out of the chosen link")
            << "10.0.0.1" << out_of("en0") << 0 << false << "en0" << 100 << 1 << false << 1;
        QTest::newRow("out of another link of the subnet")
            << "10.0.0.1" << out_of("en1") << 0 << false << "en1" << 200 << 1 << false << 1;
        QTest::newRow("the machine's own") << "10.0.0.2" << out_of("en0") << 0 << false << "" << -1 << 0 << false << 0;
        QTest::newRow("held already") << "10.0.0.3" << out_of("en0") << 0 << false << "" << -1 << 1 << false << 1;
        QTest::newRow("through a gateway") << "10.0.0.1" << printed("%1 via 10.0.0.6 dev en0 src 10.0.0.2 uid 0\n")
                                           << 0 << false << "" << -1 << 1 << false << 1;
        QTest::newRow("out of a link without carrier")
            << "10.0.0.1" << out_of("br-1") << 0 << false << "" << -1 << 1 << false << 1;
        QTest::newRow("out of a tunnel") << "10.0.0.1" << out_of("tun0") << 0 << false << "" << -1 << 1 << false << 1;
        QTest::newRow("no route") << "10.0.0.1" << exited(2, "RTNETLINK answers: Network is unreachable\n") << 0 << false
                                  << "" << -1 << 1 << false << 1;
        QTest::newRow("the last route the bound allows")
            << "10.0.0.1" << out_of("en0") << ROUTES_ASKED_BOUND - 1 << false << "en0" << 100 << 1 << false
            << ROUTES_ASKED_BOUND;
        QTest::newRow("past the bound")
            << "10.0.0.1" << out_of("en0") << ROUTES_ASKED_BOUND << false << "" << -1 << 0 << true << ROUTES_ASKED_BOUND;
        QTest::newRow("done") << "10.0.0.1" << out_of("en0") << 0 << true << "" << -1 << 0 << true << 0;
    }

    void request_check_before_a_ping()
    {
        QFETCH(QString, address);
        QFETCH(CommandResult, route);
        QFETCH(int, routes_asked);
        QFETCH(bool, done);
        QFETCH(QString, looks_at);
        QFETCH(int, frames_before);
        QFETCH(int, commands);
        QFETCH(bool, done_after);
        QFETCH(int, routes_asked_after);
        LinuxFolders folders;
        for (const QString interface : {"en0", "en1", "br-1"})
            folders.write("net", interface, "flags", "0x1003\n");
        folders.write("net", "tun0", "flags", "0x10d1\n");
        folders.write("net", "en0", "statistics/tx_packets", "100\n");
        folders.write("net", "en1", "statistics/tx_packets", "200\n");
        FakeSystem fake;
        fake.link_state = [](const QString &interface) { return std::optional(link(interface != "br-1")); };
        fake.answer = [&](const QStringList &argv) {
            CommandResult answer = route;
            answer.standard_output.replace("%1", argv.last());
            return answer;
        };
        const ScanSystem system = fake.system(linux_commands(QString(), folders.settings()));
        RequestCheck check{linux_line("10.0.0.3", "02:00:5e:00:00:03"), {QHostAddress("10.0.0.2").toIPv4Address()},
                           routes_asked, done};
        const std::optional<Probe> probe = probe_before_ping(check, QHostAddress(address).toIPv4Address(), system);
        QCOMPARE(probe ? probe->interface : QString(), looks_at);
        QCOMPARE(probe && probe->frames_before ? int(*probe->frames_before) : -1, frames_before);
        QCOMPARE(fake.log->commands.size(), qsizetype(commands));
        QCOMPARE(check.done, done_after);
        QCOMPARE(check.routes_asked, routes_asked_after);
    }

    // The request check after its ping, alone: done whatever the ping told;
    // an answer needs no read; an unanswered ping with no entry for its
    // address where it went out, or with no frame counted there within
    // FRAME_COUNT_WAIT, sent no request; the read made is returned for the
    // table's watch, and a read that cannot be had tells nothing.
    void request_check_after_a_ping_data()
    {
        QTest::addColumn<CommandResult>("ping");
        QTest::addColumn<CommandResult>("listing");
        QTest::addColumn<bool>("frames_known");
        QTest::addColumn<bool>("frame_counted");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("waited");
        // No frame counted in any row but one that needs it: only the
        // check of frames may wait for a count.
        const CommandResult resolving = printed("10.0.0.1 dev en0 INCOMPLETE\n");
        QTest::newRow("answered") << exited(0) << resolving << true << false << "" << false << 0 << false;
        QTest::newRow("unanswered, its entry there and a frame sent")
            << exited(1) << resolving << true << true << "" << true << 1 << false;
        QTest::newRow("unanswered, no entry") << exited(1) << printed("") << true << false
                                              << no_request_reason("10.0.0.1") << true << 1 << false;
        QTest::newRow("unanswered, its entry on another link only")
            << exited(1) << printed("10.0.0.1 dev en1 INCOMPLETE\n") << true << false << no_request_reason("10.0.0.1")
            << true << 1 << false;
        QTest::newRow("unanswered, no frame counted")
            << exited(1) << resolving << true << false << no_frame_reason("10.0.0.1", "en0") << true << 1 << true;
        QTest::newRow("unanswered, no count of frames to look at")
            << exited(1) << resolving << false << false << "" << true << 1 << false;
        QTest::newRow("the listing fails") << exited(1) << exited(1, "Cannot open netlink socket: Permission denied\n")
                                           << true << false << "" << false << 1 << false;
    }

    void request_check_after_a_ping()
    {
        QFETCH(CommandResult, ping);
        QFETCH(CommandResult, listing);
        QFETCH(bool, frames_known);
        QFETCH(bool, frame_counted);
        QFETCH(QString, failure);
        QFETCH(bool, read);
        QFETCH(int, reads);
        QFETCH(bool, waited);
        LinuxFolders folders;
        folders.write("net", "en0", "statistics/tx_packets", frame_counted ? "101\n" : "100\n");
        FakeSystem fake;
        fake.answer = [&](const QStringList &) { return listing; };
        const ScanSystem system = fake.system(linux_commands(QString(), folders.settings()));
        RequestCheck check{QString(), {}};
        const Probe probe{"en0", frames_known ? std::optional<quint64>(100) : std::nullopt};
        const ProbeResult told = probe_after_ping(check, probe, QHostAddress("10.0.0.1").toIPv4Address(), ping, system);
        QVERIFY(check.done);
        QCOMPARE(told.failure.value_or(QString()), failure);
        QCOMPARE(told.read.has_value(), read);
        QCOMPARE(fake.log->commands.size(), qsizetype(reads));
        // A count that stands still is looked at for the whole wait.
        QCOMPARE(fake.log->elapsed >= FRAME_COUNT_WAIT, waited);
    }

    // The table's watch, alone: the monitor's telling is taken with no read,
    // and a carrier lost on the link it watches (not another's) is told;
    // where the monitor has just stopped, the table is read at once; with
    // no monitor, a read is made once it is due and not before.
    void table_watch_data()
    {
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<StreamText>("told");
        QTest::addColumn<std::chrono::milliseconds>("since_last_read");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("carrier_lost");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("gateway_seen");
        const QString gateway = "[NEIGH]10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
        const QString down = "[LINK]2: en0: <NO-CARRIER,BROADCAST,MULTICAST,UP> mtu 1500 state DOWN \n";
        const std::chrono::milliseconds now{0};
        QTest::newRow("the monitor tells") << true << StreamText{gateway} << now << true << false << 0 << true;
        QTest::newRow("the monitor tells of the link's carrier lost")
            << true << StreamText{gateway + down} << now << true << true << 0 << true;
        QTest::newRow("another link's carrier lost")
            << true << StreamText{QString(down).replace("en0", "en2")} << now << true << false << 0 << false;
        QTest::newRow("the monitor overran")
            << true << StreamText{gateway, "netlink receive error No buffer space available (105)\n"} << now << true
            << false << 1 << true;
        QTest::newRow("the monitor ended") << true << StreamText{QString(), QString(), true} << now << true << false << 1
                                           << true;
        QTest::newRow("no monitor, no read due")
            << false << StreamText{} << SHORTEST_LISTING_INTERVAL - std::chrono::milliseconds(1) << false << false << 0
            << false;
        QTest::newRow("no monitor, a read due")
            << false << StreamText{} << SHORTEST_LISTING_INTERVAL << true << false << 1 << true;
    }

    void table_watch()
    {
        QFETCH(bool, monitor);
        QFETCH(StreamText, told);
        QFETCH(std::chrono::milliseconds, since_last_read);
        QFETCH(bool, taken);
        QFETCH(bool, carrier_lost);
        QFETCH(int, reads);
        QFETCH(bool, gateway_seen);
        const CommandSet commands = linux_commands(QString());
        FakeSystem fake;
        fake.link_state = [](const QString &) { return std::optional(link(true)); };
        fake.answer = [](const QStringList &) { return printed(linux_line("10.0.0.9", "00:08:00:4a:1c:2f")); };
        if (monitor)
            fake.stream = [told](std::chrono::milliseconds) { return told; };
        const ScanSystem system = fake.system(commands);
        fake.log->elapsed = since_last_read;
        const ReadClock clock{std::chrono::steady_clock::time_point{}, std::nullopt, std::nullopt};
        TableLook table{start_table_stream(system), clock};
        NeighbourWatch watch;
        const TableTaken took = take_what_the_table_showed(table, watch, "en0", system);
        QCOMPARE(took.taken, taken);
        QCOMPARE(took.carrier_lost, carrier_lost);
        QCOMPARE(fake.log->commands.count(commands.listing), qsizetype(reads));
        QCOMPARE(watch.seen.contains({"en0", "10.0.0.9"}), gateway_seen);
    }

    // The flags file tells whether the interface resolves addresses: not
    // with IFF_NOARP, IFF_POINTOPOINT or IFF_LOOPBACK (a tunnel, a
    // point-to-point link, lo), and not where it cannot be read.
    void interface_resolves_addresses_data()
    {
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("an Ethernet interface") << QByteArray("0x1003\n") << true;
        QTest::newRow("a tunnel: NOARP, point-to-point") << QByteArray("0x10d1\n") << false;
        QTest::newRow("NOARP alone") << QByteArray("0x1083\n") << false;
        QTest::newRow("point-to-point alone") << QByteArray("0x1011\n") << false;
        QTest::newRow("the loopback") << QByteArray("0x9\n") << false;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("no number") << QByteArray("up\n") << false;
    }

    void interface_resolves_addresses()
    {
        QFETCH(QByteArray, flags);
        QFETCH(bool, resolves);
        LinuxFolders folders;
        if (!flags.isEmpty())
            folders.write("net", "wg0", "flags", flags);
        QCOMPARE(linux_commands(QString(), folders.settings()).table_shows_requests("wg0"), resolves);
        QVERIFY(!bsd_commands().table_shows_requests("en0"));
    }

    // The administrator dialog gives the same reason on both systems: the
    // macOS prompt, which names the program, and the polkit action's
    // message, whose dialog names it itself. The script carries the prompt.
    void flush_prompt_gives_the_polkit_reason()
    {
        QFile policy(POLKIT_POLICY);
        QVERIFY(policy.open(QIODevice::ReadOnly));
        const QString message = QString::fromUtf8(policy.readAll()).section("<message>", 1).section("</message>", 0, 0);
        const QString polkit_start = "Authentication is required to ";
        QVERIFY2(message.startsWith(polkit_start), qPrintable(message));
        QCOMPARE(QString(BSD_FLUSH_PROMPT),
                 "Orvane Gateway Finder needs administrator rights to " + message.mid(polkit_start.size()) + ".");
        QVERIFY(bsd_desktop_flush_script().contains(QString("with prompt \"%1\"").arg(BSD_FLUSH_PROMPT)));
    }

    void missing_ping_stops_the_sweep()
    {
        FakeSystem fake;
        fake.answer = [](const QStringList &argv) {
            return argv.first() == "ping" ? not_started() : CommandResult{.started = true};
        };
        const std::optional<QString> error =
            ping_subnet({"en0", "192.168.1.37", "255.255.255.0"}, fake.system(bsd_commands())).error;
        QCOMPARE(error.value_or("(none)"), QString("The command \"ping\" could not be started: execvp: No such file or directory"));
        QCOMPARE(fake.log->events, (QStringList{"run: route -n get 192.168.1.1", "run: route -n get 192.168.1.254",
                                                "run: sudo arp -d -i en0 -a", "pause: 2000",
                                                "run: ping -c 1 -i 0.002 -W 1 192.168.1.1"}));
    }

    void invalid_netmask_runs_nothing()
    {
        FakeSystem fake;
        const std::optional<QString> error =
            ping_subnet({"en0", "192.168.1.37", "255.0.255.0"}, fake.system(bsd_commands())).error;
        QCOMPARE(error.value_or("(none)"), QString("The address 192.168.1.37 with subnet mask \"255.0.255.0\" does not form an "
                                "IPv4 network."));
        QVERIFY(fake.log->events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSweep)
#include "test_sweep.moc"
