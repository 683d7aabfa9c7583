#include "discovery/command_runner.h"
#include "discovery/neighbour_table.h"
#include "discovery/sweep.h"
#include "fake_system.h"
#include "stand_ins.h"

#include <QTest>

namespace {

const FlushRights at_a_terminal{.at_foreground_terminal = true};

// Commands run as real processes, but the wait does nothing, so a sweep loses no time between
// steps. The rights function holds its own copy, because it can be called after this function has
// returned and the parameter is gone.
ScanSystem real_system(const CommandSet &commands, FlushRights rights = at_a_terminal)
{
    return {commands, run_command, [](std::chrono::milliseconds) {}, [rights] { return rights; }};
}

// A literal's bytes, NUL bytes inside it included.
template <qsizetype size>
QByteArray bytes(const char (&text)[size])
{
    // The array's size counts the NUL that ends the literal, hence size - 1. Without a length,
    // QByteArray would stop at the first NUL and cut the test line short.
    return QByteArray(text, size - 1);
}

// The argument vectors a stand-in recorded, in order.
QList<QStringList> recorded_commands(const QByteArray &log)
{
    // An empty word closes a command. For example "ping", NUL, "-n", NUL, NUL splits into "ping",
    // "-n", "", "": the first empty word stores the two-word command, the second finds nothing
    // collected and is skipped. An empty argument would read as the end of a command, and words
    // after the last empty one are dropped.
    QList<QStringList> commands;
    QStringList current;
    for (const QByteArray &word : log.split('\0')) {
        if (word.isEmpty()) {
            if (!current.isEmpty())
                commands.append(current);
            current.clear();
        } else {
            current.append(QString::fromUtf8(word));
        }
    }
    return commands;
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

private slots:
    void interface_name_is_one_unchanged_argument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "en 0 ";
        QTest::newRow("quotes") << "en'0\"";
        // If a shell read this name, the touch would leave a file behind, which the test looks for
        // at its end.
        QTest::newRow("semicolon") << "en0;touch /tmp/orvane-hostile";
        QTest::newRow("command substitution") << "$(touch /tmp/orvane-hostile)`id`";
        QTest::newRow("leading dash") << "-a";
        QTest::newRow("non-ASCII letters") << QString::fromUtf8("énø-ß0");
        QTest::newRow("glob") << "*";
    }

    void interface_name_is_one_unchanged_argument()
    {
        QFETCH(QString, name);
        StandIns stand_ins;
        for (const char *command : {"sudo", "ping"})
            stand_ins.add(command, record_arguments);
        QVERIFY(stand_ins.provides("sudo") && stand_ins.provides("ping"));
        const InterfaceEntry loopback{name, "127.0.0.1", "255.255.255.255"};
        for (const CommandSet &commands : {bsd_commands(), linux_commands(QString())}) {
            // The log outlives a run; left in place, it would show the second command set the
            // first one's two commands as well.
            QFile::remove(stand_ins.log_path());
            QVERIFY(!ping_subnet(loopback, real_system(commands)).error);
            const QList<QStringList> recorded = recorded_commands(stand_ins.log());
            QCOMPARE(recorded.size(), 2);
            QCOMPARE(recorded.first(), *commands.flush(name, at_a_terminal));
            QCOMPARE(recorded.last(), commands.ping("127.0.0.1", 0));
        }
        QVERIFY(!QFile::exists("/tmp/orvane-hostile"));
    }

    // Bytes invalid in the encoding, NUL bytes, very long lines and a million
    // lines: the good lines still give their entries.
    void hostile_listing_gives_the_good_lines()
    {
        QByteArray listing;
        listing += "? (10.0.0.1) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]\n";
        // The literal is split because a hexadecimal escape takes in all the hex digits that
        // follow it, and would swallow the 0.
        listing += "\xff\xfe? (10.0.0.2) at 0:8:0:4b:b:5 on en\xff" "0\n";
        listing += "? (10.0.0.3) at 0:8:0:4a:1\xff:2f on en0\n";
        listing += bytes("? (10.0.0.4) at 0:8:0:4c:1c:2f on en\0" "0\n");
        listing += bytes("? (10.0.0.5) at 0:8:0:4\0" "a:1c:2f on en0\n");
        listing += "? (10.0.0.6) at 0:8:0:4d:1c:2f " + QByteArray(4'000'000, 'y') + "\n";
        listing += QByteArray(2'000'000, ' ') + "? (10.0.0.7) at 0:8:0:4e:1c:2f\n";
        // These stop after "at", so they have no hardware address and add nothing but volume.
        for (int line = 0; line < 1'000'000; ++line)
            listing += "? (1.2.3.4) at\n";
        listing += "? (10.0.0.8) at 0:8:0:4f:1c:2f";

        StandIns stand_ins;
        QFile file(stand_ins.file_path("listing"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(listing);
        file.close();
        stand_ins.add("arp", "exec /bin/cat '" + file.fileName().toLocal8Bit() + "'");
        QVERIFY(stand_ins.provides("arp"));

        const GatewaySearch search = find_orvane_gateways(real_system(bsd_commands()), {});
        QVERIFY(!search.error);
        QCOMPARE(search.gateways, (QList<GatewayEntry>{{"10.0.0.1", "0:8:0:4a:1c:2f"},
                                                       {"10.0.0.2", "0:8:0:4b:b:5"},
                                                       {"10.0.0.4", "0:8:0:4c:1c:2f"},
                                                       {"10.0.0.6", "0:8:0:4d:1c:2f"},
                                                       {"10.0.0.7", "0:8:0:4e:1c:2f"},
                                                       {"10.0.0.8", "0:8:0:4f:1c:2f"}}));
    }

    void missing_commands_are_errors()
    {
        StandIns stand_ins;
        // With sudo present, ping is the first command of the sweep found missing.
        stand_ins.add("sudo", "exit 0");
        QVERIFY(!stand_ins.provides("ping") && !stand_ins.provides("arp"));
        const std::optional<QString> sweep =
            ping_subnet({"en0", "127.0.0.1", "255.255.255.255"}, real_system(bsd_commands())).error;
        QVERIFY(sweep && sweep->startsWith("The command \"ping\" could not be started: "));
        const GatewaySearch search = find_orvane_gateways(real_system(bsd_commands()), {});
        QVERIFY(search.error && search.error->startsWith("The command \"arp -an\" could not be started: "));
    }

    // Every way the rights can be refused, or the command to ask for them be
    // missing, leaves the flush undone, said as such, and the sweep going.
    void refused_flush_keeps_the_sweep_going_data()
    {
        QTest::addColumn<bool>("linux");
        QTest::addColumn<FlushRights>("rights");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("refusal");
        const FlushRights desktop{};
        QTest::newRow("sudo refuses") << true << at_a_terminal << "sudo"
                                      << QByteArray("echo 'sudo: 3 incorrect password attempts' >&2; exit 1");
        QTest::newRow("pkexec: dialog dismissed") << true << desktop << "pkexec"
                                                  << QByteArray("echo 'Error executing command as another user: Not "
                                                                "authorized' >&2; exit 126");
        QTest::newRow("pkexec: no polkit agent") << true << desktop << "pkexec"
                                                 << QByteArray("echo 'Error executing command as another user: No "
                                                               "authentication agent found.' >&2; exit 127");
        QTest::newRow("pkexec: the helper fails")
            << true << desktop << "pkexec" << QByteArray("[ \"$1\" = --disable-internal-agent ] && shift; exec \"$@\"");
        QTest::newRow("pkexec missing") << true << desktop << "pkexec" << QByteArray();
        QTest::newRow("osascript: dialog canceled") << false << desktop << "osascript"
                                                    << QByteArray("echo 'execution error: User canceled. (-128)' >&2; "
                                                                  "exit 1");
        QTest::newRow("osascript missing") << false << desktop << "osascript" << QByteArray();
    }

    void refused_flush_keeps_the_sweep_going()
    {
        QFETCH(bool, linux);
        QFETCH(FlushRights, rights);
        QFETCH(QString, command);
        QFETCH(QByteArray, refusal);
        StandIns stand_ins;
        // A helper that fails as the real one does for an unknown interface.
        stand_ins.add("clear-arp-cache", "echo 'clear-arp-cache: refused' >&2; exit 1");
        if (!refusal.isEmpty())
            stand_ins.add(command, refusal);
        stand_ins.add("ping", record_arguments);
        QCOMPARE(stand_ins.provides(command), !refusal.isEmpty());
        const CommandSet commands = linux ? linux_commands(stand_ins.file_path("clear-arp-cache")) : bsd_commands();
        // Makes sure these rights lead to the command the row is about; otherwise its refusal
        // would go untested.
        QCOMPARE(commands.flush("en0", rights)->first(), command);
        const Sweep sweep = ping_subnet({"en0", "127.0.0.1", "255.255.255.254"}, real_system(commands, rights));
        QVERIFY(!sweep.error);
        QVERIFY(!sweep.cache_cleared);
        QCOMPARE(recorded_commands(stand_ins.log()),
                 (QList<QStringList>{commands.ping("127.0.0.0", 0), commands.ping("127.0.0.1", 0)}));
    }
};

// The moc file has to be included because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestHostile)
#include "test_hostile.moc"
