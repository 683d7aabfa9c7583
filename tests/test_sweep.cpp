#include "discovery/gateways.h"
#include "discovery/sweep.h"
#include "fake_system.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>

using Entries = QList<NeighbourEntry>;

namespace {

const InterfaceEntry slash30{"en0", "10.20.30.41", "255.255.255.252"};

const QString helper = "/usr/libexec/orvane-gateway-finder/clear-arp-cache";

// The one script osascript is given, whatever the interface is called.
const QString desktop_script = "on run argv\n"
                               "do shell script \"/usr/sbin/arp -d -i \" & quoted form of (item 1 of argv) & \" -a\" "
                               "with administrator privileges\n"
                               "end run";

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

    // What the table held between pings is kept: a neighbour seen resolved
    // and gone by the end is reported with the hardware address last seen
    // for it, in the listing's order; a full table seen at any read is told.
    void reads_during_the_sweep_data()
    {
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<Entries>("gateways");
        QTest::addColumn<bool>("table_full");
        const auto line = [](const QString &address, const QString &lladdr) {
            return address + " dev en0 lladdr " + lladdr + " STALE\n";
        };
        const QString first = line("10.20.30.41", "00:08:00:4a:1c:2f");
        const QString second = line("10.20.30.42", "00:08:00:4b:20:11");
        const QString failed = "10.20.30.43 dev en0 FAILED\n";
        QTest::newRow("seen early, gone at the end")
            << QStringList{first, first, second} << Entries{{"10.20.30.41", "0:8:0:4a:1c:2f"}, {"10.20.30.42", "0:8:0:4b:20:11"}}
            << false;
        QTest::newRow("another hardware address later")
            << QStringList{first, line("10.20.30.41", "00:08:00:4c:00:99"), ""}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99"}} << false;
        QTest::newRow("the final read's hardware address")
            << QStringList{first, "", line("10.20.30.41", "00:08:00:4c:00:99")}
            << Entries{{"10.20.30.41", "0:8:0:4c:0:99"}} << false;
        QTest::newRow("never resolved") << QStringList{failed, failed, failed} << Entries{} << false;
        QTest::newRow("in every read") << QStringList{first, first, first} << Entries{{"10.20.30.41", "0:8:0:4a:1c:2f"}}
                                       << false;
        QTest::newRow("in the final read only")
            << QStringList{"", "", second + first} << Entries{{"10.20.30.41", "0:8:0:4a:1c:2f"}, {"10.20.30.42", "0:8:0:4b:20:11"}}
            << false;
        // The table held its limit of 3 during the sweep, and shrank after.
        QTest::newRow("full during the sweep only")
            << QStringList{first + second + failed, "", second} << Entries{{"10.20.30.41", "0:8:0:4a:1c:2f"}, {"10.20.30.42", "0:8:0:4b:20:11"}}
            << true;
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
        commands.listing_interval = [](const QString &) { return std::optional(std::chrono::milliseconds(0)); };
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

    // On Linux the table is read at half the interface's reachable time,
    // between pings; the BSD set reads it once, after the sweep.
    void reads_at_half_the_reachable_time()
    {
        QTemporaryDir settings;
        QFile base(settings.filePath("base_reachable_time_ms"));
        QVERIFY(base.open(QIODevice::WriteOnly) && base.write("4000\n") > 0);
        base.close();
        QCOMPARE(linux_listing_interval(base.fileName()), std::chrono::milliseconds(2000));
        QCOMPARE(linux_listing_interval(settings.filePath("missing")), std::chrono::milliseconds(15'000));
        QVERIFY(base.open(QIODevice::WriteOnly | QIODevice::Truncate) && base.write("none\n") > 0);
        base.close();
        QCOMPARE(linux_listing_interval(base.fileName()), std::chrono::milliseconds(15'000));
        QCOMPARE(bsd_commands().listing_interval("en0"), std::nullopt);

        FakeSystem fake;
        fake.command_time = std::chrono::milliseconds(1000);
        CommandSet commands = linux_commands(QString());
        commands.listing_interval = [](const QString &) { return std::optional(std::chrono::milliseconds(2500)); };
        // A /29: six pings of a second each.
        ping_subnet({"en0", "10.0.0.1", "255.255.255.248"}, fake.system(commands));
        QStringList shown;
        for (const QString &event : std::as_const(fake.log->events))
            shown << (event.contains("ping") ? "ping" : event.contains("show") ? "read" : event.section(' ', 0, 0));
        // The clock starts after the pause; a read takes its second too.
        QCOMPARE(shown, (QStringList{"run:", "pause:", "ping", "ping", "ping", "read", "ping", "ping", "ping", "pause:"}));
    }

    // Pings that ran but could not send their request are counted; where no
    // ping could, the sweep fails with what the first one said.
    void pings_not_sent_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<quint64>("not_sent");
        QTest::addColumn<QString>("error");
        const QString unreachable = "No address of the subnet could be pinged:\n\nping: connect: Network is unreachable";
        QTest::newRow("linux, answered and not") << linux_commands(QString()) << QList<int>{0, 1} << quint64(0) << "";
        QTest::newRow("linux, one not sent") << linux_commands(QString()) << QList<int>{2, 1} << quint64(1) << "";
        QTest::newRow("linux, none sent") << linux_commands(QString()) << QList<int>{2, 2} << quint64(2) << unreachable;
        QTest::newRow("linux, ended by a signal") << linux_commands(QString()) << QList<int>{-1, 0} << quint64(1) << "";
        QTest::newRow("bsd, answered and not") << bsd_commands() << QList<int>{0, 2} << quint64(0) << "";
        QTest::newRow("bsd, one not sent") << bsd_commands() << QList<int>{68, 0} << quint64(1) << "";
        QTest::newRow("bsd, none sent") << bsd_commands() << QList<int>{1, 68} << quint64(2) << unreachable;
    }

    void pings_not_sent()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QList<int>, statuses);
        QFETCH(quint64, not_sent);
        QFETCH(QString, error);
        FakeSystem fake;
        const auto pinged = std::make_shared<int>(0);
        fake.answer = [statuses, pinged](const QStringList &argv) {
            if (argv.first() != "ping")
                return exited(0);
            const int status = statuses.value((*pinged)++);
            return exited(status, "ping: connect: Network is unreachable\nsecond line\n");
        };
        const Sweep sweep = ping_subnet(slash30, fake.system(commands));
        QCOMPARE(sweep.pings_not_sent, not_sent);
        QCOMPARE(sweep.error.value_or(QString()), error);
        // A sweep that sent nothing skips the pause before the read.
        QCOMPARE(fake.log->events.last().startsWith("pause: 3000"), error.isEmpty());
    }

    // What a ping that said nothing is told by.
    void silent_ping_failure_is_told_by_its_status()
    {
        FakeSystem fake;
        fake.answer = [](const QStringList &argv) { return argv.first() == "ping" ? exited(2) : exited(0); };
        QCOMPARE(ping_subnet(slash30, fake.system(linux_commands(QString()))).error.value_or(QString()),
                 QString("No address of the subnet could be pinged:\n\nping ended with status 2."));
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
