#include "discovery/gateways.h"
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
        expected << "pause: 2000" << "run: " + commands.ping("10.20.30.41").join(u' ')
                 << "run: " + commands.ping("10.20.30.42").join(u' ') << "pause: 3000";
        QCOMPARE(fake.log->events, expected);
        if (!flush.isEmpty())
            QCOMPARE(fake.log->commands.first(), flush);
    }

    void ping_commands()
    {
        QCOMPARE(bsd_commands().ping("10.0.0.1"), (QStringList{"ping", "-c", "1", "-W", "1", "10.0.0.1"}));
        QCOMPARE(linux_commands(QString()).ping("10.0.0.1"),
                 (QStringList{"ping", "-n", "-c", "1", "-W", "0.001", "10.0.0.1"}));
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
            expected << commands.ping("10.0.0.1");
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
        for (const QStringList &argv : fake.log->commands.mid(1))
            addresses << argv.last();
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
                 (QStringList{"pause: 2000", "run: " + commands.ping("10.20.30.41").join(u' '),
                              "run: " + commands.ping("10.20.30.42").join(u' '), "pause: 3000"}));
    }

    // What the table held between pings is kept, as the kernel keys it, by
    // interface and address: a gateway seen resolved and gone by the end is
    // reported with the hardware address last seen for it, in the listing's
    // order, also where another interface lists its address at the end; a
    // full table seen at any read is told.
    void reads_during_the_sweep_data()
    {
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
        QTest::newRow("seen early, gone at the end")
            << QStringList{first, first, second} << Entries{first_gateway, second_gateway} << false;
        QTest::newRow("another hardware address later")
            << QStringList{first, linux_line("10.20.30.41", "00:08:00:4c:00:99"), ""}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99", "en0"}} << false;
        QTest::newRow("the final read's hardware address")
            << QStringList{first, "", linux_line("10.20.30.41", "00:08:00:4c:00:99")}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99", "en0"}} << false;
        QTest::newRow("never resolved") << QStringList{failed, failed, failed} << Entries{} << false;
        QTest::newRow("in every read") << QStringList{first, first, first} << Entries{first_gateway} << false;
        QTest::newRow("in the final read only")
            << QStringList{"", "", second + first} << Entries{first_gateway, second_gateway} << false;
        // Gone from en0 at the end, while en1 lists its address with
        // another hardware address: both are reported.
        QTest::newRow("gone on one interface, listed on another")
            << QStringList{first, "", first_on_en1} << Entries{on_en1, first_gateway} << false;
        // One read lists one address on two interfaces: both lines are kept.
        QTest::newRow("one address on two interfaces in one read")
            << QStringList{first + first_on_en1, "", ""} << Entries{first_gateway, on_en1} << false;
        // The table held its limit of 3 during the sweep, and shrank after.
        QTest::newRow("full during the sweep only")
            << QStringList{first + second + failed, "", second} << Entries{first_gateway, second_gateway} << true;
    }

    void reads_during_the_sweep()
    {
        QFETCH(QStringList, reads);
        QFETCH(Entries, gateways);
        QFETCH(bool, table_full);
        FakeSystem fake;
        const auto answered = std::make_shared<int>(0);
        fake.answer = [reads, answered](const QStringList &argv) {
            return argv.contains("show") ? printed(reads.value((*answered)++)) : exited(1);
        };
        CommandSet commands = linux_commands(QString());
        // A read before each of the /30's two pings, then the final one.
        commands.longest_listing_interval = [](const QString &) { return std::optional(std::chrono::milliseconds(0)); };
        commands.neighbour_table_limit = [] { return std::optional<qsizetype>(3); };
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
        const Sweep sweep = ping_subnet(slash30, fake.system(commands));
        QCOMPARE(sweep.pings_not_sent, quint64(failure.isEmpty() ? 0 : 2));
        QCOMPARE(sweep.error.value_or(QString()),
                 failure.isEmpty() ? QString()
                                   : "No address of the subnet could be pinged.\nA ping could not send its request:\n\n" +
                                         failure);
        // A sweep that sent nothing skips the pause before the read.
        QCOMPARE(fake.log->events.last() == "pause: 3000", failure.isEmpty());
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
        const Sweep sweep = ping_subnet(slash30, fake.system(bsd_commands()));
        QCOMPARE(sweep.pings_not_sent, quint64(1));
        QVERIFY(!sweep.error);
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
        // No carrier: nothing leaves it, firewall or not.
        QTest::newRow("a container bridge without containers")
            << slash29 << QStringList{"10.0.0.1"} << QStringList{"en0=0x1003", "br-1=0x1003"} << QStringList{"br-1"}
            << to_bridge << empty << Pings{} << empty << 0
            << QStringList{read, ping("1"), ping("2"), route("3")} + all.mid(2) << "";
        QTest::newRow("a VPN's policy route: a tunnel")
            << slash29 << QStringList{} << QStringList{"en0=0x1003", "tun0=0x10d1"} << QStringList{}
            << Routes{{"10.0.0.1", printed("10.0.0.1 dev tun0 table 100 src 10.8.0.2 uid 0\n    cache \n")}} << empty
            << Pings{} << empty << -1 << route_tells_nothing << "";
        QTest::newRow("through a gateway")
            << slash29 << QStringList{} << en0 << QStringList{} << Routes{{"10.0.0.1", printed("10.0.0.1 via 10.0.0.6 dev en0 src 10.0.0.2 uid 0\n")}}
            << empty << Pings{} << empty << -1 << route_tells_nothing << "";
        QTest::newRow("the subnet's addresses on lo: local")
            << slash29 << QStringList{} << en0 << QStringList{}
            << Routes{{"10.0.0.1", printed("local 10.0.0.1 dev lo table local src 10.0.0.2 uid 0\n    cache <local> \n")}}
            << empty << Pings{} << empty << -1 << route_tells_nothing << "";
        QTest::newRow("routed out of lo")
            << slash29 << QStringList{} << QStringList{"en0=0x1003", "lo=0x9"} << QStringList{}
            << Routes{{"10.0.0.1", printed("10.0.0.1 dev lo src 10.0.0.2 uid 0\n    cache \n")}} << empty << Pings{} << empty
            << -1 << route_tells_nothing << "";
        QTest::newRow("no route") << slash29 << QStringList{} << en0 << QStringList{}
                                  << Routes{{"10.0.0.1", exited(2, "RTNETLINK answers: Network is unreachable\n")}} << empty
                                  << Pings{} << empty << -1 << route_tells_nothing << "";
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
        QTest::newRow("an interface that resolves no addresses")
            << slash29 << QStringList{} << QStringList{"en0=0x10d1"} << QStringList{} << Routes{} << empty << Pings{}
            << empty << -1 << all << "";
        QTest::newRow("the loopback interface")
            << InterfaceEntry{"lo", "10.0.0.2", "255.255.255.248"} << QStringList{} << QStringList{"lo=0x9"}
            << QStringList{} << Routes{} << empty << Pings{} << empty << -1 << all << "";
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
        fake.link_up = [down](const QString &interface) { return !down.contains(interface); };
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
        const Sweep sweep = ping_subnet(entry, fake.system(linux_commands(QString(), folders.settings())));
        QStringList events = fake.log->events.filter(QRegularExpression("^run: "));
        QCOMPARE(events, expected);
        QCOMPARE(sweep.error.value_or(QString()), error);
        QCOMPARE(fake.log->events.last() == "pause: 3000", error.isEmpty());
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

    // The link of the interface, and of the one the system sends the subnet
    // out of, is looked at every tenth of a second; once it goes (the
    // carrier lost, the interface taken down or gone), the sweep stops and
    // says which, with no pause after, and the gateway that a read saw
    // before it stays found though the system dropped its entry with the
    // link. A link already down at the start is left to the pings' words.
    void link_lost_during_the_sweep_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<InterfaceEntry>("entry");
        QTest::addColumn<QString>("goes");
        QTest::addColumn<int>("after_pings");
        QTest::addColumn<int>("pings");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("found");
        const InterfaceEntry en0{"en0", "10.0.0.1", "255.255.255.240"};
        // The laptop's Wi-Fi chosen, while the system sends through its cable.
        const InterfaceEntry wifi{"en1", "10.0.0.1", "255.255.255.240"};
        QTest::newRow("linux, the chosen link goes") << false << en0 << "en0" << 6 << 6 << "en0" << true;
        QTest::newRow("bsd, the chosen link goes") << true << en0 << "en0" << 6 << 6 << "en0" << true;
        QTest::newRow("linux, the link the subnet is sent out of goes")
            << false << wifi << "en0" << 6 << 6 << "en0" << true;
        QTest::newRow("linux, the link goes after the last ping") << false << en0 << "en0" << 14 << 14 << "en0" << true;
        QTest::newRow("linux, another link goes") << false << en0 << "en2" << 3 << 14 << "" << true;
        QTest::newRow("linux, the chosen Wi-Fi goes while the cable carries the subnet")
            << false << wifi << "en1" << 3 << 14 << "" << true;
    }

    void link_lost_during_the_sweep()
    {
        QFETCH(bool, bsd);
        QFETCH(InterfaceEntry, entry);
        QFETCH(QString, goes);
        QFETCH(int, after_pings);
        QFETCH(int, pings);
        QFETCH(QString, lost);
        QFETCH(bool, found);
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        folders.write("net", "en1", "flags", "0x1003\n");
        const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString(), folders.settings());
        const QString gateway = bsd ? "? (10.0.0.9) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n"
                                    : linux_line("10.0.0.9", "00:08:00:4a:1c:2f");
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        const auto pinged = std::make_shared<int>(0);
        fake.link_up = [=](const QString &interface) { return interface != goes || *pinged < after_pings; };
        fake.answer = [=](const QStringList &argv) {
            if (argv.first() == "ping")
                return ++*pinged, exited(1);
            if (argv.contains("route"))
                return printed(argv.last() + " dev en0 src 10.0.0.3 uid 0\n");
            // An entry for each address pinged; the system drops en0's
            // entries with its link.
            if (argv == commands.listing) {
                QString listing = gateway;
                for (int host = 1; host <= *pinged; ++host)
                    listing += QString("10.0.0.%1 dev en0 INCOMPLETE\n").arg(host);
                return printed(fake.link_up("en0") ? listing : QString());
            }
            return exited(0);
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(entry, system);
        QVERIFY(!sweep.error);
        QCOMPARE(*pinged, pings);
        QCOMPARE(sweep.link_lost.value_or(QString()), lost);
        QCOMPARE(fake.log->events.contains("pause: 3000"), lost.isEmpty());
        const GatewaySearch search = find_orvane_gateways(system, sweep.watch);
        const Entries expected = found ? Entries{{"10.0.0.9", "0:8:0:4a:1c:2f", bsd ? "" : "en0"}} : Entries{};
        QCOMPARE(search.gateways, expected);
    }

    // Where the table's monitor tells, what it told is what the sweep saw,
    // with no read on the clock: a gateway resolved and deleted between
    // two reads is reported. Where it loses events, ends or cannot start,
    // the table is read at once and on the clock from then on, and a
    // gateway it could not tell of is seen there. A link it tells has lost
    // its carrier is lost, even where a look finds it up again.
    void table_stream_data()
    {
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("listed_during_the_sweep");
        QTest::addColumn<bool>("read_on_the_clock");
        QTest::addColumn<QString>("lost");
        const QString resolved = "[NEIGH]10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
        const QString deleted = "[NEIGH]Deleted 10.0.0.9 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE \n";
        const QString other = "[NEIGH]10.0.0.3 dev en0 lladdr 02:00:5e:00:00:42 REACHABLE \n";
        QTest::newRow("told, then deleted")
            << QStringList{"", resolved, other, "", deleted} << "" << false << false << false << "";
        QTest::newRow("told during the last pause")
            << QStringList(14, "") + QStringList{resolved + deleted} << "" << false << false << false << "";
        QTest::newRow("overrun") << QStringList{other} << "netlink receive error No buffer space available (105)\n"
                                 << false << true << true << "";
        QTest::newRow("ended") << QStringList{other} << "" << true << true << true << "";
        QTest::newRow("cannot start") << QStringList{} << "execvp: No such file or directory" << true << true << true
                                      << "";
        const QString down = "[LINK]2: en0: <NO-CARRIER,BROADCAST,MULTICAST,UP> mtu 1500 state DOWN \n";
        const QString up = "[LINK]2: en0: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 state UP \n";
        QTest::newRow("the link's carrier gone and back between two looks")
            << QStringList{resolved, "", down + up} << "" << false << false << false << "en0";
        QTest::newRow("another link's carrier gone")
            << QStringList{resolved, QString(down).replace("en0", "en2")} << "" << false << false << false << "";
    }

    void table_stream()
    {
        QFETCH(QStringList, takes);
        QFETCH(QString, errors);
        QFETCH(bool, ends);
        QFETCH(bool, listed_during_the_sweep);
        QFETCH(bool, read_on_the_clock);
        QFETCH(QString, lost);
        const InterfaceEntry entry{"en0", "10.0.0.1", "255.255.255.240"};
        const CommandSet commands = linux_commands(QString());
        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(100);
        fake.link_up = [](const QString &) { return true; };
        const auto paused_after_pings = std::make_shared<bool>(false);
        fake.meanwhile = [=](std::chrono::milliseconds) { *paused_after_pings = fake.log->events.last() == "pause: 3000"; };
        fake.answer = [=](const QStringList &argv) {
            if (argv == commands.listing) {
                const bool listed = listed_during_the_sweep && !*paused_after_pings;
                return printed(listed ? linux_line("10.0.0.9", "00:08:00:4a:1c:2f") : QString());
            }
            return argv.first() == "ping" ? exited(1) : exited(0);
        };
        // The stream's takes in turn; its errors and its end come with the
        // last one.
        const auto taken = std::make_shared<qsizetype>(0);
        fake.stream = [=](std::chrono::milliseconds) {
            const qsizetype take = (*taken)++;
            const bool last = take + 1 >= takes.size();
            return StreamText{.output = takes.value(take), .errors = last ? errors : QString(), .ended = last && ends};
        };
        const ScanSystem system = fake.system(commands);
        const Sweep sweep = ping_subnet(entry, system);
        QVERIFY(!sweep.error);
        QCOMPARE(sweep.link_lost.value_or(QString()), lost);
        const GatewaySearch search = find_orvane_gateways(system, sweep.watch);
        QCOMPARE(search.gateways, (Entries{{"10.0.0.9", "0:8:0:4a:1c:2f", "en0"}}));
        const QStringList &events = fake.log->events;
        const QString monitor = "stream: ip -4 monitor label neigh link";
        // Started before the pause after the flush, ended with the sweep,
        // before the final read.
        QCOMPARE(events.indexOf(monitor), events.indexOf("pause: 2000") - 1);
        QCOMPARE(events.count("stream ended"), 1);
        QVERIFY(events.indexOf("stream ended") < events.lastIndexOf("run: ip -4 neigh show nud all"));
        // Read once as the pings start, and once at the end, unless the
        // clock took over.
        QCOMPARE(fake.log->commands.count(commands.listing) > 2, read_on_the_clock);
    }

    // A link down from the start (the carrier gone, the address kept),
    // where ping says nothing, reaches nobody: never "none found". Where
    // every ping said why, its words tell; a link that comes up meanwhile
    // is the sweep's as usual.
    void link_down_from_the_start_data()
    {
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<int>("up_after_pings");
        QTest::addColumn<QString>("ping_words");
        QTest::addColumn<QString>("error");
        const QString down = "The link of en0 was down throughout the scan, so no device of the subnet could be reached.";
        QTest::newRow("linux, ping silent") << false << -1 << "" << down;
        QTest::newRow("bsd, ping silent") << true << -1 << "" << down;
        QTest::newRow("linux, ping tells") << false << -1 << "ping: sendmsg: Network is down\n"
                                           << "No address of the subnet could be pinged.\nA ping could not send its "
                                              "request:\n\nping: sendmsg: Network is down";
        QTest::newRow("linux, up during the sweep") << false << 3 << "" << "";
    }

    void link_down_from_the_start()
    {
        QFETCH(bool, bsd);
        QFETCH(int, up_after_pings);
        QFETCH(QString, ping_words);
        QFETCH(QString, error);
        LinuxFolders folders;
        folders.write("net", "en0", "flags", "0x1003\n");
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        fake.link_up = [=](const QString &) { return up_after_pings >= 0 && *pinged >= up_after_pings; };
        fake.answer = [=](const QStringList &argv) {
            if (argv.first() == "ping")
                // Without a reply iputils ends 1, BSD ping 2.
                return ++*pinged, exited(ping_words.isEmpty() && !bsd ? 1 : 2, ping_words);
            return exited(0);
        };
        const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString(), folders.settings());
        const Sweep sweep = ping_subnet({"en0", "10.0.0.1", "255.255.255.240"}, fake.system(commands));
        QCOMPARE(*pinged, 14);
        QCOMPARE(sweep.error.value_or(QString()), error);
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
        QCOMPARE(fake.log->events, (QStringList{"run: sudo arp -d -i en0 -a", "pause: 2000",
                                                "run: ping -c 1 -W 1 192.168.1.1"}));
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
