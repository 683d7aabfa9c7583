#include "discovery/local_network.h"

#include <QTest>
#include <QUdpSocket>

class TestLocalNetwork : public QObject {
    Q_OBJECT

private slots:
    // On loopback only: the probe's one empty datagram goes to the discard
    // port of the network's first host address.
    void one_empty_datagram_to_the_first_host_data()
    {
        QTest::addColumn<QString>("netmask");
        QTest::addColumn<QString>("first_host");
        QTest::newRow("/8: the address after the network's") << "255.0.0.0" << "127.0.0.1";
        QTest::newRow("/31: the network's own address") << "255.255.255.254" << "127.0.0.2";
    }

    void one_empty_datagram_to_the_first_host()
    {
        QFETCH(QString, netmask);
        QFETCH(QString, first_host);
        QUdpSocket discard;
        if (!discard.bind(QHostAddress(first_host), 9))
            QSKIP("the discard port can only be listened on as root");
        const std::optional<ScanNetwork> network = form_scan_network("127.0.0.3", netmask);
        QVERIFY(network);
        QCOMPARE(probe_local_network(*network), LocalNetworkProbe::Sent);
        QVERIFY(discard.waitForReadyRead(5000));
        QCOMPARE(discard.pendingDatagramSize(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalNetwork)
#include "test_local_network.moc"
