#include "discovery/sweep.h"
#include "fake_system.h"

#include <QHostAddress>
#include <QTest>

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
            return argv.first() == "ping" ? CommandResult{.started = true, .failed = true} : flush;
        };
        const CommandSet commands = linux_commands(QString());
        const Sweep sweep = ping_subnet(slash30, fake.system(commands));
        QCOMPARE(sweep.cache_cleared, cleared);
        QVERIFY(!sweep.error);
        QCOMPARE(fake.log->events.mid(fake.log->events.indexOf("pause: 2000")),
                 (QStringList{"pause: 2000", "run: " + commands.ping("10.20.30.41").join(u' '),
                              "run: " + commands.ping("10.20.30.42").join(u' '), "pause: 3000"}));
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
