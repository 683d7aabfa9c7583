#include "discovery/command_runner.h"
#include "discovery/interfaces.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTest>

// macOS only: the program's carrier test on this machine's own interfaces,
// which it only reads. Each must agree with what ifconfig says of the same
// media status ("status: inactive" is no carrier; no status line, as for
// lo0, says nothing against one), with the interface up; lo0 carries.
class TestSystemLinks : public QObject {
    Q_OBJECT

private slots:
    void links_agree_with_ifconfig()
    {
        static const QRegularExpression status(QStringLiteral(R"(^\tstatus: (\S+)$)"),
                                               QRegularExpression::MultilineOption);
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        QVERIFY(!interfaces.isEmpty());
        bool saw_loopback = false;
        for (const QNetworkInterface &interface : interfaces) {
            const QString name = interface.name();
            const CommandResult ifconfig = run_command({QStringLiteral("ifconfig"), name}, Output::Capture);
            QVERIFY2(ifconfig.started && !ifconfig.failed, qPrintable(name + ": " + ifconfig.standard_error));
            const QRegularExpressionMatch said = status.match(ifconfig.standard_output);
            const bool up = interface.flags().testFlag(QNetworkInterface::IsUp);
            const bool expected = up && !(said.hasMatch() && said.captured(1) == QStringLiteral("inactive"));
            const MediaStatus media = media_status(name);
            qInfo("%s: up %d, media %d, status known %d, active %d; ifconfig: %s", qPrintable(name), up,
                  media.has_media, media.status_known, media.active,
                  said.hasMatch() ? qPrintable(said.captured(1)) : "no status");
            QCOMPARE(link_is_up(name), expected);
            if (name == QStringLiteral("lo0")) {
                saw_loopback = true;
                QVERIFY(link_is_up(name));
            }
        }
        QVERIFY(saw_loopback);
    }
};

QTEST_GUILESS_MAIN(TestSystemLinks)
#include "test_system_links.moc"
