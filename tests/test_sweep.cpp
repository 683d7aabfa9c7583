#include "discovery/sweep.h"
#include "fake_system.h"

#include <QHostAddress>
#include <QTest>

namespace {

const InterfaceEntry slash30{"en0", "10.20.30.41", "255.255.255.252"};

} // namespace

class TestSweep : public QObject {
    Q_OBJECT

private slots:
    void commands_in_order_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("bsd") << bsd_commands()
                             << QStringList{"run: sudo arp -d -i en0 -a", "pause: 2000",
                                            "run: ping -c 1 -W 1 10.20.30.41", "run: ping -c 1 -W 1 10.20.30.42",
                                            "pause: 3000"};
        QTest::newRow("linux, as root") << linux_commands(true)
                                        << QStringList{"run: ip neigh flush dev en0", "pause: 2000",
                                                       "run: ping -n -c 1 -W 0.001 10.20.30.41",
                                                       "run: ping -n -c 1 -W 0.001 10.20.30.42", "pause: 3000"};
        QTest::newRow("linux, as a user") << linux_commands(false)
                                          << QStringList{"run: sudo ip neigh flush dev en0", "pause: 2000",
                                                         "run: ping -n -c 1 -W 0.001 10.20.30.41",
                                                         "run: ping -n -c 1 -W 0.001 10.20.30.42", "pause: 3000"};
    }

    void commands_in_order()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QStringList, expected);
        FakeSystem fake;
        QVERIFY(!ping_subnet(slash30, fake.system(commands)));
        QCOMPARE(fake.log->events, expected);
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

    // A refused flush, or none to be had, and unanswered pings change nothing.
    void failing_commands_keep_the_sweep_going_data()
    {
        QTest::addColumn<CommandResult>("flush");
        QTest::newRow("flush refused") << CommandResult{.started = true, .failed = true};
        QTest::newRow("flush not started") << not_started();
    }

    void failing_commands_keep_the_sweep_going()
    {
        QFETCH(CommandResult, flush);
        FakeSystem fake;
        fake.answer = [flush](const QStringList &argv) {
            return argv.first() == "sudo" ? flush : CommandResult{.started = true, .failed = true};
        };
        QVERIFY(!ping_subnet(slash30, fake.system(bsd_commands())));
        QCOMPARE(fake.log->events, (QStringList{"run: sudo arp -d -i en0 -a", "pause: 2000",
                                                "run: ping -c 1 -W 1 10.20.30.41", "run: ping -c 1 -W 1 10.20.30.42",
                                                "pause: 3000"}));
    }

    void missing_ping_stops_the_sweep()
    {
        FakeSystem fake;
        fake.answer = [](const QStringList &argv) {
            return argv.first() == "ping" ? not_started() : CommandResult{.started = true};
        };
        const std::optional<QString> error =
            ping_subnet({"en0", "192.168.1.37", "255.255.255.0"}, fake.system(bsd_commands()));
        QCOMPARE(error.value_or("(none)"), QString("The command \"ping\" could not be started: execvp: No such file or directory"));
        QCOMPARE(fake.log->events, (QStringList{"run: sudo arp -d -i en0 -a", "pause: 2000",
                                                "run: ping -c 1 -W 1 192.168.1.1"}));
    }

    void invalid_netmask_runs_nothing()
    {
        FakeSystem fake;
        const std::optional<QString> error =
            ping_subnet({"en0", "192.168.1.37", "255.0.255.0"}, fake.system(bsd_commands()));
        QCOMPARE(error.value_or("(none)"), QString("The address 192.168.1.37 with subnet mask \"255.0.255.0\" does not form an "
                                "IPv4 network."));
        QVERIFY(fake.log->events.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSweep)
#include "test_sweep.moc"
