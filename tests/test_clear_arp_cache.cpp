#include <QFile>
#include <QProcess>
#include <QTest>

// The flush helper, built to run a stand-in at STAND_IN_IP in place of ip:
// it runs as root, so all it may ever do is flush an interface that exists.
class TestClearArpCache : public QObject {
    Q_OBJECT

    const QString log_path = QStringLiteral(STAND_IN_IP ".log");

private slots:
    void initTestCase()
    {
        QFile stand_in(QStringLiteral(STAND_IN_IP));
        QVERIFY(stand_in.open(QIODevice::WriteOnly));
        stand_in.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" STAND_IN_IP ".log'\n");
        stand_in.close();
        QVERIFY(stand_in.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void runs_only_the_flush_of_an_existing_interface_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("ran");
        QTest::newRow("an interface that exists") << QStringList{"lo"} << 0 << "" << "-4 neigh flush dev lo\n";
        const QString usage = "usage: clear-arp-cache INTERFACE\n";
        const QString refused = "clear-arp-cache: refused: the argument names no network interface of this machine\n";
        QTest::newRow("no argument") << QStringList{} << 2 << usage << "";
        QTest::newRow("two arguments") << QStringList{"lo", "lo"} << 2 << usage << "";
        QTest::newRow("unknown interface") << QStringList{"nosuch0"} << 1 << refused << "";
        QTest::newRow("empty name") << QStringList{""} << 1 << refused << "";
        QTest::newRow("name with a command") << QStringList{"lo; reboot"} << 1 << refused << "";
        QTest::newRow("command substitution") << QStringList{"$(reboot)"} << 1 << refused << "";
        QTest::newRow("an option") << QStringList{"-all"} << 1 << refused << "";
        QTest::newRow("longer than a name can be") << QStringList{"lo" + QString(40, u'o')} << 1 << refused << "";
        QTest::newRow("16 bytes") << QStringList{"lo" + QString(14, u'o')} << 1 << refused << "";
        // The kernel would read each of these as lo.
        QTest::newRow("an alias of lo") << QStringList{"lo:x"} << 1 << refused << "";
        QTest::newRow("an alias with a command") << QStringList{"lo:$(id)"} << 1 << refused << "";
        QTest::newRow("an empty alias") << QStringList{"lo:"} << 1 << refused << "";
        QTest::newRow("a trailing space") << QStringList{"lo "} << 1 << refused << "";
        QTest::newRow("a slash") << QStringList{"lo/"} << 1 << refused << "";
        QTest::newRow("a plain name of no interface") << QStringList{"lo.7"} << 1 << refused << "";
    }

    void runs_only_the_flush_of_an_existing_interface()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, ran);
        QFile::remove(log_path);
        QProcess helper;
        helper.start(QStringLiteral(HELPER), arguments);
        QVERIFY(helper.waitForFinished());
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), status);
        QCOMPARE(QString::fromUtf8(helper.readAllStandardError()), message);
        QFile log(log_path);
        QCOMPARE(log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString(), ran);
    }
};

QTEST_GUILESS_MAIN(TestClearArpCache)
#include "test_clear_arp_cache.moc"
