#include "discovery/scan_network.h"

#include <QTest>

class TestScanNetwork : public QObject {
    Q_OBJECT

private slots:
    void networks_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("netmask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("/0") << "192.168.1.37" << "0.0.0.0" << "0.0.0.0/0" << quint64(4294967294)
                            << "0.0.0.1" << "255.255.255.254";
        QTest::newRow("/8 outside the private block") << "172.20.1.1" << "255.0.0.0" << "172.0.0.0/8"
                                                      << quint64(16777214) << "172.0.0.1" << "172.255.255.254";
        QTest::newRow("/23") << "192.168.5.7" << "255.255.254.0" << "192.168.4.0/23" << quint64(510)
                             << "192.168.4.1" << "192.168.5.254";
        QTest::newRow("/24") << "192.168.1.37" << "255.255.255.0" << "192.168.1.0/24" << quint64(254)
                             << "192.168.1.1" << "192.168.1.254";
        QTest::newRow("/25") << "10.0.0.9" << "255.255.255.128" << "10.0.0.0/25" << quint64(126) << "10.0.0.1"
                             << "10.0.0.126";
        QTest::newRow("/30") << "10.20.30.41" << "255.255.255.252" << "10.20.30.40/30" << quint64(2)
                             << "10.20.30.41" << "10.20.30.42";
        QTest::newRow("/31") << "10.0.0.1" << "255.255.255.254" << "10.0.0.0/31" << quint64(2) << "10.0.0.0"
                             << "10.0.0.1";
        QTest::newRow("/32") << "10.8.0.6" << "255.255.255.255" << "10.8.0.6/32" << quint64(1) << "10.8.0.6"
                             << "10.8.0.6";
        QTest::newRow("network address given") << "192.168.1.0" << "255.255.255.0" << "192.168.1.0/24"
                                               << quint64(254) << "192.168.1.1" << "192.168.1.254";
    }

    void networks()
    {
        QFETCH(QString, ip);
        QFETCH(QString, netmask);
        QFETCH(QString, text);
        QFETCH(quint64, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const std::optional<ScanNetwork> network = form_scan_network(ip, netmask);
        QVERIFY(network);
        QCOMPARE(scan_network_text(*network), text);
        QCOMPARE(host_count(*network), count);
        QCOMPARE(ipv4_text(host_address(*network, 0)), first);
        QCOMPARE(ipv4_text(host_address(*network, count - 1)), last);
    }

    void hosts_ascend_without_gaps()
    {
        const ScanNetwork network = *form_scan_network("10.1.2.200", "255.255.255.248");
        QStringList hosts;
        for (quint64 index = 0; index < host_count(network); ++index)
            hosts << ipv4_text(host_address(network, index));
        QCOMPARE(hosts, (QStringList{"10.1.2.201", "10.1.2.202", "10.1.2.203", "10.1.2.204", "10.1.2.205",
                                     "10.1.2.206"}));
    }

    void invalid_texts_form_no_network_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("netmask");
        QTest::newRow("missing mask") << "192.168.1.2" << QString();
        QTest::newRow("empty mask") << "192.168.1.2" << "";
        QTest::newRow("ones broken") << "192.168.1.2" << "255.255.0.255";
        QTest::newRow("ones from the bottom") << "192.168.1.2" << "0.0.0.255";
        QTest::newRow("octet out of range") << "192.168.1.2" << "256.255.255.0";
        QTest::newRow("three octets") << "192.168.1.2" << "255.255.255";
        QTest::newRow("five octets") << "192.168.1.2" << "255.255.255.0.0";
        QTest::newRow("prefix length, not a mask") << "192.168.1.2" << "24";
        QTest::newRow("leading zero") << "192.168.1.2" << "255.255.255.000";
        QTest::newRow("white space") << "192.168.1.2" << " 255.255.255.0";
        QTest::newRow("hexadecimal") << "192.168.1.2" << "0xff.255.255.0";
        QTest::newRow("IPv6 mask") << "192.168.1.2" << "ffff:ffff::";
        QTest::newRow("slash in mask") << "192.168.1.2" << "255.255.255.0/8";
        QTest::newRow("short address") << "192.168.1" << "255.255.255.0";
        QTest::newRow("empty address") << "" << "255.255.255.0";
    }

    void invalid_texts_form_no_network()
    {
        QFETCH(QString, ip);
        QFETCH(QString, netmask);
        QVERIFY(!form_scan_network(ip, netmask));
    }
};

QTEST_GUILESS_MAIN(TestScanNetwork)
#include "test_scan_network.moc"
