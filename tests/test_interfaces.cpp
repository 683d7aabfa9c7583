/*
 * Checks which interface addresses pass the private-network filter, and when macOS media status
 * counts as a carrier. Hand-made platform records go through get_filtered_interfaces, which
 * flattens them into a list with one entry for an address that qualifies: IPv4, with a netmask,
 * inside 10/8, 172.16/12 or 192.168/16. The machine's own interfaces are not read, so the results
 * are the same wherever the tests run.
 */
#include "discovery/interfaces.h"
#include "fake_system.h"

#include <QTest>

namespace {

// The netmask text is a fixed /64 one; the filter has to drop these records for their protocol.
AddressRecord ipv6(const QString &address)
{
    return {QAbstractSocket::IPv6Protocol, address, QStringLiteral("ffff:ffff:ffff:ffff::")};
}

} // namespace

class TestInterfaces : public QObject {
    Q_OBJECT

private slots:
    void address_blocks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("qualifies");
        QTest::newRow("loopback") << "127.0.0.1" << false;
        QTest::newRow("link-local") << "169.254.10.20" << false;
        QTest::newRow("172.16 block, first host") << "172.16.0.1" << true;
        QTest::newRow("172.16 block, last host") << "172.31.255.254" << true;
        // A /12 fixes the upper four bits of the second octet: 16 to 31 give 16 under the mask
        // 240, while 15 gives 0 and 32 gives 32, so both neighbours fall outside.
        QTest::newRow("just below 172.16/12") << "172.15.255.255" << false;
        QTest::newRow("just above 172.16/12") << "172.32.0.1" << false;
        // The first and last addresses of a block qualify like those between them, since the block
        // alone decides.
        QTest::newRow("192.168 network address") << "192.168.0.0" << true;
        QTest::newRow("192.168 last address") << "192.168.255.255" << true;
        QTest::newRow("10 broadcast address") << "10.255.255.255" << true;
        QTest::newRow("10 network address") << "10.0.0.0" << true;
        QTest::newRow("shared address space") << "100.64.0.1" << false;
        QTest::newRow("just above 192.168/16") << "192.169.0.1" << false;
        QTest::newRow("just below 192.168/16") << "192.167.255.255" << false;
        QTest::newRow("just above 10/8") << "11.0.0.0" << false;
        QTest::newRow("public") << "8.8.8.8" << false;
    }

    void address_blocks()
    {
        QFETCH(QString, address);
        QFETCH(bool, qualifies);
        const QList<InterfaceEntry> entries = get_filtered_interfaces({{"en0", {ipv4(address)}}});
        // A failed QCOMPARE returns from the slot, so first() is not reached on an empty list. The
        // netmask expected after it is the one ipv4 fills in when given an address alone.
        QCOMPARE(entries.size(), qualifies ? 1 : 0);
        if (qualifies)
            QCOMPARE(entries.first(), (InterfaceEntry{"en0", address, "255.255.255.0"}));
    }

    // Whole lists of interfaces as the platform gives them, through the
    // filter the program runs on the machine's own.
    void filters_platform_lists_data()
    {
        QTest::addColumn<QList<PlatformInterface>>("interfaces");
        QTest::addColumn<QList<InterfaceEntry>>("expected");
        QTest::newRow("platform order and texts kept")
            << QList<PlatformInterface>{
                   {"lo0", {ipv4("127.0.0.1", "255.0.0.0"), ipv6("::1")}},
                   {"en0", {ipv6("fe80::1"), ipv4("8.8.8.8"), ipv4("192.168.1.37"), ipv4("10.1.2.3", "255.255.0.0")}},
                   {"utun3", {ipv4("172.20.1.1", "255.0.0.0")}},
                   {"en5", {ipv6("fd00::5")}},
                   {"bridge0", {ipv4("192.168.7.1")}},
               }
            << QList<InterfaceEntry>{
                   {"en0", "192.168.1.37", "255.255.255.0"},
                   {"en0", "10.1.2.3", "255.255.0.0"},
                   {"utun3", "172.20.1.1", "255.0.0.0"},
                   {"bridge0", "192.168.7.1", "255.255.255.0"},
               };
        QTest::newRow("the 172.16/12 block's edges on one interface")
            << QList<PlatformInterface>{{"en0",
                                         {ipv4("172.0.0.1"), ipv4("172.15.255.255"), ipv4("172.16.0.0"),
                                          ipv4("172.31.255.255"), ipv4("172.32.0.0"), ipv4("172.255.0.1")}}}
            << QList<InterfaceEntry>{{"en0", "172.16.0.0", "255.255.255.0"},
                                     {"en0", "172.31.255.255", "255.255.255.0"}};
        // A null netmask drops that one record, not the interface: the next address of en0 is
        // still kept.
        QTest::newRow("a record without a netmask")
            << QList<PlatformInterface>{{"en0", {ipv4("192.168.1.2", QString()), ipv4("192.168.1.3")}}}
            << QList<InterfaceEntry>{{"en0", "192.168.1.3", "255.255.255.0"}};
        // The protocol field decides, not how the text looks.
        QTest::newRow("an IPv6 record that reads as private IPv4")
            << QList<PlatformInterface>{{"en0", {{QAbstractSocket::IPv6Protocol, "10.0.0.1", "255.0.0.0"}}}}
            << QList<InterfaceEntry>{};
        QTest::newRow("no qualifying address")
            << QList<PlatformInterface>{{"lo", {ipv4("127.0.0.1", "255.0.0.0")}}, {"eth0", {ipv4("203.0.113.5")}}}
            << QList<InterfaceEntry>{};
        QTest::newRow("no interface") << QList<PlatformInterface>{} << QList<InterfaceEntry>{};
    }

    void filters_platform_lists()
    {
        QFETCH(QList<PlatformInterface>, interfaces);
        QFETCH(QList<InterfaceEntry>, expected);
        QCOMPARE(get_filtered_interfaces(interfaces), expected);
    }

    // macOS's carrier, from what SIOCGIFMEDIA says: "status: inactive" (a
    // cable out, Wi-Fi not associated) alone is no carrier; the loopback, a
    // tunnel and any interface whose driver knows no status carry.
    void media_carries_data()
    {
        QTest::addColumn<bool>("has_media");
        QTest::addColumn<bool>("status_known");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("carries");
        QTest::newRow("no media support") << false << false << false << true;
        // The active bit counts for nothing until the status is known, so a carrier is assumed
        // with the bit clear or set.
        QTest::newRow("status unknown") << true << false << false << true;
        QTest::newRow("status unknown, active bit set") << true << false << true << true;
        QTest::newRow("inactive") << true << true << false << false;
        QTest::newRow("active") << true << true << true << true;
    }

    void media_carries()
    {
        QFETCH(bool, has_media);
        QFETCH(bool, status_known);
        QFETCH(bool, active);
        QFETCH(bool, carries);
        // The leading :: is needed because the slot of the same name hides the free function
        // inside the class.
        QCOMPARE(::media_carries({has_media, status_known, active}), carries);
    }
};

QTEST_GUILESS_MAIN(TestInterfaces)
#include "test_interfaces.moc"
