/*
 * Checks how the text printed by arp and ip becomes neighbour entries, gateways and monitor
 * events, and how a failed listing or a full table is reported. The parsing tests call the readers
 * directly on literal text; the search tests put a FakeSystem behind find_orvane_gateways, whose
 * answer function returns a prepared CommandResult. Text goes from decoding to the reader for the
 * platform's format, and match_gateways then picks the gateways out of the entries. Hardware
 * addresses travel without padding zeros: the pattern refuses a padded prefix, and the Linux
 * reader strips the zeros.
 */
#include "discovery/neighbour_table.h"
#include "fake_system.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Entries = QList<NeighbourEntry>;

namespace {

// Ends in a line feed, so that several lines can be joined with + into one listing.
QString bsd_line(const QString &address, const QString &mac)
{
    return QStringLiteral("? (%1) at %2 on en0 ifscope [ethernet]\n").arg(address, mac);
}

GatewaySearch search_printing(const CommandSet &commands, const CommandResult &listing)
{
    FakeSystem fake;
    fake.answer = [listing](const QStringList &) { return listing; };
    return find_orvane_gateways(fake.system(commands), {});
}

} // namespace

class TestListings : public QObject {
    Q_OBJECT

private slots:
    void vendor_pattern_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<bool>("matches");
        QTest::newRow("plain") << "0:8:0:4a:1c:2f" << true;
        QTest::newRow("upper case") << "0:8:0:4A:1C:2F" << true;
        // The fourth octet must have two digits with 4 as the first, so 40 to 4f match while 3f,
        // 50 and a lone 4 do not.
        QTest::newRow("lowest fourth octet") << "0:8:0:40:ff:10" << true;
        QTest::newRow("highest fourth octet") << "0:8:0:4f:10:ff" << true;
        // The fifth and sixth octets may have one digit or two, as arp prints them without a
        // leading zero.
        QTest::newRow("fifth octet one digit") << "0:8:0:4a:b:2f" << true;
        QTest::newRow("sixth octet one digit") << "0:8:0:4a:1c:f" << true;
        QTest::newRow("both one digit") << "0:8:0:4a:0:0" << true;
        QTest::newRow("fourth octet above range") << "0:8:0:50:10:10" << false;
        QTest::newRow("fourth octet below range") << "0:8:0:3f:10:10" << false;
        QTest::newRow("fourth octet one digit") << "0:8:0:4:1c:2f" << false;
        // A padded prefix does not match, so a listing that pads, as ip's does, must be converted
        // before it is matched.
        QTest::newRow("zero padded") << "00:08:00:4a:1c:2f" << false;
        // One step off the prefix in each of its three octets.
        QTest::newRow("third octet 01") << "0:8:1:4a:1c:2f" << false;
        QTest::newRow("second octet 09") << "0:9:0:4a:1c:2f" << false;
        QTest::newRow("first octet 01") << "1:8:0:4a:1c:2f" << false;
        // The pattern is tied to the start of the text but not to its end: what follows the sixth
        // octet is ignored, while text before the first octet spoils the match.
        QTest::newRow("text after the address") << "0:8:0:4a:1c:2f0" << true;
        QTest::newRow("seventh octet") << "0:8:0:4a:1c:2f:99" << true;
        QTest::newRow("text before the address") << "x0:8:0:4a:1c:2f" << false;
        // A colon must come after at most two digits here, so the second c breaks the match; the
        // last octet has no such check.
        QTest::newRow("fifth octet three digits") << "0:8:0:4a:1cc:2f" << false;
        QTest::newRow("not hexadecimal") << "0:8:0:4g:1c:2f" << false;
        QTest::newRow("sixth octet missing") << "0:8:0:4a:1c:" << false;
        QTest::newRow("incomplete") << "(incomplete)" << false;
        QTest::newRow("other vendor") << "a4:83:e7:4a:1c:2f" << false;
        QTest::newRow("empty") << "" << false;
    }

    void vendor_pattern()
    {
        QFETCH(QString, mac);
        QFETCH(bool, matches);
        QCOMPARE(is_orvane_mac(mac), matches);
    }

    void bsd_listing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<Entries>("expected");
        // Fields are split at runs of white space, tabs included; the second gives the IP address
        // and the fourth the hardware address. Nothing is needed after the fourth, but a line with
        // three fields gives no entry.
        const Entries gateway{{"192.168.1.40", "0:8:0:4a:1c:2f"}};
        QTest::newRow("example line") << "? (192.168.1.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]" << gateway;
        QTest::newRow("white space") << " \t? \t(192.168.1.40)\tat  0:8:0:4a:1c:2f \t on en0 \t\n" << gateway;
        QTest::newRow("CRLF line ends") << "x\r\n? (192.168.1.40) at 0:8:0:4a:1c:2f on en0\r\n" << gateway;
        QTest::newRow("exactly four fields") << "? (192.168.1.40) at 0:8:0:4a:1c:2f" << gateway;
        QTest::newRow("three fields") << "? (192.168.1.40) 0:8:0:4a:1c:2f" << Entries{};
        // The hardware address stands in the first and fifth fields and x in the fourth, so
        // nothing is found.
        QTest::newRow("match in another field") << "0:8:0:4a:1c:2f (192.168.1.40) at x 0:8:0:4a:1c:2f"
                                                << Entries{};
        // Parentheses are stripped from both ends, however many and whichever way they face, but
        // stay where other characters enclose them, as in 192.(168).1.40.
        QTest::newRow("doubled parentheses") << "? ((192.168.1.40)) at 0:8:0:4a:1c:2f" << gateway;
        QTest::newRow("unbalanced parentheses") << "? (((192.168.1.40) at 0:8:0:4a:1c:2f" << gateway;
        QTest::newRow("reversed parentheses") << "? )(192.168.1.40)( at 0:8:0:4a:1c:2f" << gateway;
        QTest::newRow("parentheses inside stay") << "? (192.(168).1.40) at 0:8:0:4a:1c:2f"
                                                 << Entries{{"192.(168).1.40", "0:8:0:4a:1c:2f"}};
        // Stripping leaves an empty address, and the entry is kept all the same.
        QTest::newRow("parentheses alone") << "? (()) at 0:8:0:4a:1c:2f" << Entries{{"", "0:8:0:4a:1c:2f"}};
        // The field is passed on whole, with its case and, in the next row, the text after the
        // sixth octet, although the pattern matches less than that.
        QTest::newRow("case kept") << "? (10.0.0.2) at 0:8:0:4A:1C:2F on en0" << Entries{{"10.0.0.2", "0:8:0:4A:1C:2F"}};
        QTest::newRow("trailing text kept") << "? (10.0.0.2) at 0:8:0:4a:1c:2f:99 on en0"
                                            << Entries{{"10.0.0.2", "0:8:0:4a:1c:2f:99"}};
        QTest::newRow("one-digit octets found") << bsd_line("10.0.0.3", "0:8:0:4a:b:2f") + bsd_line("10.0.0.4", "0:8:0:4f:1c:0")
                                                << Entries{{"10.0.0.3", "0:8:0:4a:b:2f"}, {"10.0.0.4", "0:8:0:4f:1c:0"}};
        QTest::newRow("look-alikes and incomplete")
            << bsd_line("10.0.0.5", "0:8:0:50:1c:2f") + bsd_line("10.0.0.6", "0:8:0:3f:1c:2f") +
                   bsd_line("10.0.0.7", "(incomplete)") + bsd_line("10.0.0.8", "00:08:00:4a:1c:2f")
            << Entries{};
        // Duplicates stay and nothing is sorted here, in contrast to the Linux listing, which
        // comes out in address order.
        QTest::newRow("duplicates and other interfaces kept in order")
            << bsd_line("10.0.0.9", "0:8:0:4b:20:11") + "? (10.0.0.2) at 0:8:0:4a:1c:2f on en1 ifscope [ethernet]\n" +
                   bsd_line("10.0.0.9", "0:8:0:4b:20:11")
            << Entries{{"10.0.0.9", "0:8:0:4b:20:11"}, {"10.0.0.2", "0:8:0:4a:1c:2f"}, {"10.0.0.9", "0:8:0:4b:20:11"}};
        QTest::newRow("empty output") << "" << Entries{};
        QTest::newRow("blank lines") << "\n   \n\t\n" << Entries{};
    }

    // A line without a hardware address lists no neighbour: arp writes
    // "(incomplete)" for an entry being resolved or failed.
    void bsd_incomplete_lists_no_neighbour()
    {
        // The reader itself drops the incomplete line, before gateways are picked. The other
        // vendor's entry stays, since choosing by vendor is left to match_gateways.
        QCOMPARE(read_bsd_listing("? (10.0.0.7) at (incomplete) on en0 ifscope [ethernet]\n" +
                                  bsd_line("10.0.0.8", "a4:83:e7:a:1c:2f")),
                 (Entries{{"10.0.0.8", "a4:83:e7:a:1c:2f"}}));
    }

    void bsd_listing()
    {
        QFETCH(QString, output);
        QFETCH(Entries, expected);
        // Through the runner's decoding, as the listing arrives.
        QCOMPARE(match_gateways(read_bsd_listing(decode_command_text(output.toLocal8Bit()))), expected);
    }

    void carriage_returns_end_lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR alone") << QByteArray("? (10.0.0.2) at 0:8:0:4a:1c:2f\r? (10.0.0.3) at 0:8:0:4a:b:2f\r");
        QTest::newRow("CRLF") << QByteArray("? (10.0.0.2) at 0:8:0:4a:1c:2f\r\n? (10.0.0.3) at 0:8:0:4a:b:2f\r\n");
        QTest::newRow("CR inside a line") << QByteArray("? (10.0.0.2) at 0:8:0:4a:1c:2f\r? (10.0.0.3) at 0:8:0:4a:b:2f");
    }

    void carriage_returns_end_lines()
    {
        QFETCH(QByteArray, bytes);
        const Entries expected{{"10.0.0.2", "0:8:0:4a:1c:2f"}, {"10.0.0.3", "0:8:0:4a:b:2f"}};
        // Decoding and reading are tested as a pair, so either may be the one that splits at a
        // carriage return. If it were mere white space, the two lines would form one of eight
        // fields and the second gateway would be lost.
        QCOMPARE(match_gateways(read_bsd_listing(decode_command_text(bytes))), expected);
    }

    void linux_listing()
    {
        // Lines without a hardware address, here INCOMPLETE, FAILED, NONE and the one that breaks
        // off after lladdr, give no entry. The others are out of order, and their octets must lose
        // padding and upper case: 00:08:00:4A:0B:2F becomes 0:8:0:4a:b:2f.
        const QString output = QStringLiteral(
            "192.168.1.41 dev en0 lladdr 00:08:00:4b:20:11 STALE\n"
            "192.168.1.5 dev en0  INCOMPLETE\n"
            "192.168.1.6 dev en0  FAILED\n"
            "192.168.1.40 dev en0 lladdr 00:08:00:4A:0B:2F REACHABLE\n"
            "10.9.0.1 dev wg0 lladdr 00:08:00:4f:01:00 PERMANENT\n"
            "192.168.1.100 dev en0 lladdr a4:83:e7:0a:1c:2f router DELAY\n"
            "192.168.1.40 dev en1 lladdr 00:08:00:4a:0b:2f STALE\n"
            "192.168.1.7 dev en0 lladdr\n"
            // What nud all adds: entries that need no resolution, and new ones.
            "192.168.1.42 dev en0 lladdr 00:08:00:4c:00:01 NOARP\n"
            "192.168.1.8 dev en0  NONE\n");
        // Addresses are sorted as numbers, not as text: .100 follows .42, where a text comparison
        // would put it before .40. The address seen on both en0 and en1 stays as two entries, told
        // apart by the interface.
        QCOMPARE(read_linux_listing(output), (Entries{{"10.9.0.1", "0:8:0:4f:1:0", "wg0"},
                                                      {"192.168.1.40", "0:8:0:4a:b:2f", "en0"},
                                                      {"192.168.1.40", "0:8:0:4a:b:2f", "en1"},
                                                      {"192.168.1.41", "0:8:0:4b:20:11", "en0"},
                                                      {"192.168.1.42", "0:8:0:4c:0:1", "en0"},
                                                      {"192.168.1.100", "a4:83:e7:a:1c:2f", "en0"}}));
        // Every entry the interface has, in any state, and none of another's.
        QCOMPARE(linux_addresses_listed(output, "en0"),
                 (QSet<QString>{"192.168.1.41", "192.168.1.5", "192.168.1.6", "192.168.1.40", "192.168.1.100",
                                "192.168.1.7", "192.168.1.42", "192.168.1.8"}));
    }

    // Lines as ip -4 monitor label neigh link writes them (iproute2's
    // print_neigh and print_linkinfo, each after its label): a resolved
    // entry, one that failed, deletions, an application's probe, a link's
    // carrier gone and back, a link taken down, one deleted.
    void linux_monitor_data()
    {
        // A NeighbourEvent holds an entry and whether it was deleted; a LinkEvent holds a name and
        // whether the link carries. One text can give both kinds, so a row states both lists, even
        // when one is empty.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QList<NeighbourEvent>>("neighbours");
        QTest::addColumn<QList<LinkEvent>>("links");
        // ip prints this second line under a link's first. It has no label of its own, and the
        // reader must pass over it.
        const QString ether = QStringLiteral("    link/ether 4e:eb:97:aa:75:72 brd ff:ff:ff:ff:ff:ff link-netns lan\n");
        QTest::newRow("resolved")
            << "[NEIGH]192.168.1.40 dev en0 lladdr 00:08:00:4A:0b:2f REACHABLE \n"
            << QList<NeighbourEvent>{{{"192.168.1.40", "0:8:0:4a:b:2f", "en0"}, false}} << QList<LinkEvent>{};
        QTest::newRow("router, stale")
            << "[NEIGH]192.168.1.1 dev wl0 lladdr a4:83:e7:0a:1c:2f router STALE \n"
            << QList<NeighbourEvent>{{{"192.168.1.1", "a4:83:e7:a:1c:2f", "wl0"}, false}} << QList<LinkEvent>{};
        // A failed entry is an event too, with an empty hardware address; the word Deleted after
        // the label sets the flag.
        QTest::newRow("failed, then deleted")
            << "[NEIGH]10.99.0.7 dev va FAILED \n[NEIGH]Deleted 10.99.0.7 dev va FAILED \n"
            << QList<NeighbourEvent>{{{"10.99.0.7", "", "va"}, false}, {{"10.99.0.7", "", "va"}, true}}
            << QList<LinkEvent>{};
        QTest::newRow("resolved one deleted")
            << "[NEIGH]Deleted 10.99.0.2 dev va lladdr 00:08:00:4a:0b:2f REACHABLE \n"
            << QList<NeighbourEvent>{{{"10.99.0.2", "0:8:0:4a:b:2f", "va"}, true}} << QList<LinkEvent>{};
        // A miss asks for resolution and tells nothing about the neighbour yet, so no event comes
        // of it.
        QTest::newRow("probe asked for")
            << "[NEIGH]miss 10.99.0.9 dev va  INCOMPLETE \n" << QList<NeighbourEvent>{} << QList<LinkEvent>{};
        // Flags with LOWER_UP give true here and those without it false. The name is cut at the @,
        // so va@if2 is reported as va.
        QTest::newRow("carrier gone and back")
            << "[LINK]2: va@if2: <NO-CARRIER,BROADCAST,MULTICAST,UP> mtu 1500 qdisc noqueue state DOWN group default \n" +
                   ether +
                   "[LINK]2: va@if2: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 qdisc noqueue state UP group default \n" +
                   ether
            << QList<NeighbourEvent>{} << QList<LinkEvent>{{"va", false}, {"va", true}};
        QTest::newRow("taken down")
            << "[LINK]3: en0: <BROADCAST,MULTICAST> mtu 1500 qdisc fq_codel state DOWN group default qlen 1000\n" + ether
            << QList<NeighbourEvent>{} << QList<LinkEvent>{{"en0", false}};
        // Deletion wins over the flags: UP and LOWER_UP are still printed, but the link is gone.
        QTest::newRow("deleted up")
            << "[LINK]Deleted 4: vpn0: <POINTOPOINT,NOARP,UP,LOWER_UP> mtu 1420 qdisc noqueue state UNKNOWN group default \n"
            << QList<NeighbourEvent>{} << QList<LinkEvent>{{"vpn0", false}};
        QTest::newRow("both kinds, without a last line end")
            << "[LINK]3: en0: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500\n[NEIGH]192.168.1.41 dev en0 lladdr 0:8:0:4b:20:11 PROBE"
            << QList<NeighbourEvent>{{{"192.168.1.41", "0:8:0:4b:20:11", "en0"}, false}}
            << QList<LinkEvent>{{"en0", true}};
        // A neighbour line without the [NEIGH] label is ignored even if well formed, and a label
        // with nothing usable after it gives no event.
        QTest::newRow("not the monitor's")
            << ether + "192.168.1.40 dev en0 lladdr 00:08:00:4a:0b:2f REACHABLE\n[LINK]garbled\n[NEIGH]\n\n"
            << QList<NeighbourEvent>{} << QList<LinkEvent>{};
    }

    void linux_monitor()
    {
        QFETCH(QString, lines);
        QFETCH(QList<NeighbourEvent>, neighbours);
        QFETCH(QList<LinkEvent>, links);
        const MonitorEvents events = read_linux_monitor(lines);
        QCOMPARE(events.neighbours, neighbours);
        QCOMPARE(events.links, links);
    }

    void listing_through_each_command_set_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<QStringList>("listing");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("interface");
        // The arp lines name en0, but the BSD reader leaves the interface empty.
        QTest::newRow("bsd") << bsd_commands() << QStringList{"arp", "-an"}
                             << bsd_line("192.168.1.40", "0:8:0:4a:1c:2f") + bsd_line("192.168.1.41", "0:8:0:4b:20:11")
                             << "";
        // These lines are in reverse order with padded octets; they meet the expectation shared
        // with the other row because the Linux reader sorts and converts them.
        QTest::newRow("linux") << linux_commands(QString()) << QStringList{"ip", "-4", "neigh", "show", "nud", "all"}
                               << QString("192.168.1.41 dev en0 lladdr 00:08:00:4b:20:11 REACHABLE\n"
                                          "192.168.1.40 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n")
                               << "en0";
    }

    void listing_through_each_command_set()
    {
        QFETCH(CommandSet, commands);
        QFETCH(QStringList, listing);
        QFETCH(QString, output);
        QFETCH(QString, interface);
        FakeSystem fake;
        fake.answer = [output](const QStringList &) { return printed(output); };
        const GatewaySearch search = find_orvane_gateways(fake.system(commands), {});
        // The search must run the listing command once and nothing else.
        QCOMPARE(fake.log->commands, QList<QStringList>{listing});
        QVERIFY(!search.error);
        QCOMPARE(search.gateways, (Entries{{"192.168.1.40", "0:8:0:4a:1c:2f", interface},
                                           {"192.168.1.41", "0:8:0:4b:20:11", interface}}));
    }

    void failed_listing_data()
    {
        QTest::addColumn<CommandResult>("listing");
        QTest::addColumn<QString>("error");
        QTest::addColumn<Entries>("gateways");
        QTest::newRow("cannot be started")
            << not_started() << "The command \"arp -an\" could not be started: execvp: No such file or directory"
            << Entries{};
        // With nothing on standard error the message ends at "failed."; otherwise the trimmed text
        // follows after a blank line, as in the next row.
        QTest::newRow("failed silently") << CommandResult{.started = true, .failed = true}
                                         << "The command \"arp -an\" failed." << Entries{};
        QTest::newRow("failed with a reason")
            << CommandResult{.started = true, .failed = true, .standard_error = "arp: bad interface\n"}
            << "The command \"arp -an\" failed.\n\narp: bad interface" << Entries{};
        // Lines printed before the failure are used and the failure is not reported: a partial
        // listing still gives its gateways.
        QTest::newRow("failed after printing lines")
            << CommandResult{.started = true, .failed = true,
                             .standard_output = bsd_line("10.0.0.2", "0:8:0:4a:1c:2f"),
                             .standard_error = "arp: partial listing"}
            << QString() << Entries{{"10.0.0.2", "0:8:0:4a:1c:2f"}};
        QTest::newRow("succeeded with nothing") << CommandResult{.started = true} << QString() << Entries{};
    }

    void failed_listing()
    {
        QFETCH(CommandResult, listing);
        QFETCH(QString, error);
        QFETCH(Entries, gateways);
        const GatewaySearch search = search_printing(bsd_commands(), listing);
        // An empty expected text stands for no error.
        QCOMPARE(search.error.value_or(QString()), error);
        QCOMPARE(search.gateways, gateways);
    }

    // Whether the listing shows a table at its limit: every entry counts,
    // resolved or not, and a small margin is left for other namespaces'.
    void full_neighbour_table_data()
    {
        QTest::addColumn<CommandSet>("commands");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("full");
        // The limit function is replaced so that the result does not depend on the machine running
        // the tests.
        CommandSet limit_1024 = linux_commands(QString());
        limit_1024.neighbour_table_limit = [] { return std::optional(NeighbourLimit{1024, true}); };
        QTest::newRow("well below") << limit_1024 << 500 << false;
        // The table counts as full from 1008 entries, which is 1024 less a margin of 16.
        QTest::newRow("just outside the margin") << limit_1024 << 1007 << false;
        QTest::newRow("at the margin") << limit_1024 << 1008 << true;
        QTest::newRow("at the limit") << limit_1024 << 1024 << true;
        QTest::newRow("no limit known (macOS)") << bsd_commands() << 100'000 << false;
    }

    void full_neighbour_table()
    {
        QFETCH(CommandSet, commands);
        QFETCH(int, entries);
        QFETCH(bool, full);
        // Resolved and unresolved entries alike, one gateway among them.
        QString output = "10.0.0.1 dev en0 lladdr 00:08:00:4a:1c:2f REACHABLE\n";
        for (int entry = 1; entry < entries; ++entry)
            output += entry % 2 ? QString("10.0.%1.%2 dev en0 FAILED\n").arg(entry / 250).arg(entry % 250 + 2)
                                : QString("10.0.%1.%2 dev en0 lladdr 02:00:00:00:00:01 STALE\n")
                                      .arg(entry / 250)
                                      .arg(entry % 250 + 2);
        // The BSD reader needs arp's format, so the text is replaced by one gateway line repeated.
        if (commands.listing.first() == "arp")
            output = QString(bsd_line("10.0.0.1", "0:8:0:4a:1c:2f")).repeated(entries);
        // The added blank lines must not count as entries: on top of 1007, two more would pass the
        // threshold of 1008 and report a full table.
        const GatewaySearch search = search_printing(commands, printed(output + "\n\n"));
        QVERIFY(!search.error);
        QVERIFY(!search.gateways.isEmpty());
        QCOMPARE(search.neighbour_table_full, full);
    }

    void linux_neighbour_table_limit_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<bool>("read");
        // A row gives the expected limit and whether it came from the file; when no number can be
        // read, 1024 is assumed and the flag is false.
        QTest::newRow("raised") << QByteArray("8192\n") << qsizetype(8192) << true;
        QTest::newRow("the default") << QByteArray("1024\n") << qsizetype(1024) << true;
        // As in every network namespace but the first, where the kernel
        // shows no such file though the limit holds: assumed, not read.
        QTest::newRow("missing: the kernel's default") << QByteArray() << qsizetype(1024) << false;
        QTest::newRow("no number: the kernel's default") << QByteArray("x\n") << qsizetype(1024) << false;
    }

    void linux_neighbour_table_limit()
    {
        QFETCH(QByteArray, file);
        QFETCH(qsizetype, limit);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("gc_thresh3");
        // No content means no file is made, so the function gets a path that does not exist.
        if (!file.isEmpty()) {
            QFile limit_file(path);
            QVERIFY(limit_file.open(QIODevice::WriteOnly));
            limit_file.write(file);
        }
        const NeighbourLimit got = ::linux_neighbour_table_limit(path);
        QCOMPARE(got.entries, limit);
        QCOMPARE(got.read, read);
    }
};

QTEST_GUILESS_MAIN(TestListings)
#include "test_listings.moc"
