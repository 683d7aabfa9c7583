#include "discovery/local_network.h"
#include "discovery/scan_network.h"

#include <QTest>
#include <QUdpSocket>

#include <cerrno>

Q_DECLARE_METATYPE(LocalNetworkProbe)

class TestLocalNetwork : public QObject {
    Q_OBJECT

private slots:
    // Never the router at the first host, nor the machine itself.
    void check_address_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("netmask");
        QTest::addColumn<QString>("address");
        QTest::newRow("/24") << "192.168.1.37" << "255.255.255.0" << "192.168.1.255";
        QTest::newRow("/23") << "192.168.5.7" << "255.255.254.0" << "192.168.5.255";
        QTest::newRow("/25, upper half") << "10.0.0.200" << "255.255.255.128" << "10.0.0.255";
        QTest::newRow("/25, lower half") << "10.0.0.9" << "255.255.255.128" << "10.0.0.127";
        QTest::newRow("the machine at the first host") << "192.168.2.1" << "255.255.255.0" << "192.168.2.255";
        QTest::newRow("/30") << "10.20.30.41" << "255.255.255.252" << "10.20.30.43";
        QTest::newRow("/31, the lower end") << "10.0.0.0" << "255.255.255.254" << "10.0.0.1";
        QTest::newRow("/31, the upper end") << "10.0.0.1" << "255.255.255.254" << "10.0.0.0";
        QTest::newRow("/32: not checked") << "10.8.0.6" << "255.255.255.255" << "";
        QTest::newRow("no network: not checked") << "10.8.0.6" << "255.0.255.0" << "";
    }

    void check_address()
    {
        QFETCH(QString, ip);
        QFETCH(QString, netmask);
        QFETCH(QString, address);
        const std::optional<quint32> target = local_network_check_address({"en0", ip, netmask});
        QCOMPARE(target ? ipv4_text(*target) : QString(), address);
    }

    void outcome_data()
    {
        QTest::addColumn<int>("send_error");
        QTest::addColumn<LocalNetworkProbe>("outcome");
        QTest::newRow("sent") << 0 << LocalNetworkProbe::Sent;
        QTest::newRow("no route to host: refused") << EHOSTUNREACH << LocalNetworkProbe::Refused;
        QTest::newRow("network unreachable") << ENETUNREACH << LocalNetworkProbe::OtherError;
        QTest::newRow("not permitted") << EACCES << LocalNetworkProbe::OtherError;
        QTest::newRow("no buffer space") << ENOBUFS << LocalNetworkProbe::OtherError;
    }

    void outcome()
    {
        QFETCH(int, send_error);
        QFETCH(LocalNetworkProbe, outcome);
        QCOMPARE(probe_outcome(send_error), outcome);
    }

    // On loopback only, to a port of the test's own: one empty datagram, to
    // a host and to loopback's broadcast address, which a socket sends to
    // only with SO_BROADCAST set. Linux's lo has no IFF_BROADCAST flag, yet
    // routes 127.255.255.255 as its broadcast address; macOS's lo0 carries
    // 127.0.0.1 alone, and there the address cannot be bound.
    void one_empty_datagram_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a host") << "127.0.0.1";
        QTest::newRow("a broadcast address") << "127.255.255.255";
    }

    void one_empty_datagram()
    {
        QFETCH(QString, address);
        QUdpSocket receiver;
        if (!receiver.bind(QHostAddress(address), 0)) {
            if (receiver.error() == QAbstractSocket::SocketAddressNotAvailableError)
                QSKIP(qPrintable("loopback has no address " + address + " here: " + receiver.errorString()));
            QFAIL(qPrintable(receiver.errorString()));
        }
        QCOMPARE(probe_local_network(QHostAddress(address).toIPv4Address(), receiver.localPort()),
                 LocalNetworkProbe::Sent);
        QVERIFY(receiver.waitForReadyRead(5000));
        QCOMPARE(receiver.pendingDatagramSize(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalNetwork)
#include "test_local_network.moc"
