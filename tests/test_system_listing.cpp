#include "discovery/command_runner.h"
#include "discovery/commands.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTest>

// macOS only: the BSD listing reader on this machine's own arp -an, which it
// only reads (nothing is flushed or pinged). Every line that gives a
// neighbour's hardware address becomes an entry of that address and of a
// dotted-quad IP address, in the listing's order; and no line names a
// host, so no name server was asked.
class TestSystemListing : public QObject {
    Q_OBJECT

private slots:
    void every_resolved_neighbour_is_read()
    {
        const CommandSet commands = bsd_commands();
        const CommandResult listing = run_command(commands.listing, Output::Capture);
        QVERIFY2(listing.started, qPrintable(listing.start_error));

        // "? (192.168.1.40) at 0:8:0:4a:1c:2f on en0 ifscope [ethernet]"
        static const QRegularExpression resolved(
            QStringLiteral(R"(\((\S*)\) at ([0-9a-fA-F]{1,2}(?::[0-9a-fA-F]{1,2}){5}) on )"));
        for (const QString &line : listing.standard_output.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QStringLiteral("? (")), qPrintable(line));
        QList<NeighbourEntry> expected;
        for (auto match = resolved.globalMatch(listing.standard_output); match.hasNext();) {
            const QRegularExpressionMatch line = match.next();
            expected.append({line.captured(1), line.captured(2)});
        }
        if (expected.isEmpty())
            QSKIP("this machine's ARP table holds no resolved neighbour");

        QList<NeighbourEntry> read;
        for (const NeighbourEntry &entry : commands.read_listing(listing.standard_output)) {
            if (resolved.match(QStringLiteral("(%1) at %2 on ").arg(entry.ip_address, entry.mac_address)).hasMatch())
                read.append(entry);
        }
        QCOMPARE(read.size(), expected.size());
        for (qsizetype index = 0; index < read.size(); ++index) {
            QCOMPARE(read[index].mac_address, expected[index].mac_address);
            QCOMPARE(read[index].ip_address, expected[index].ip_address);
            QHostAddress address;
            QVERIFY2(address.setAddress(read[index].ip_address) &&
                         address.protocol() == QAbstractSocket::IPv4Protocol &&
                         QHostAddress(address.toIPv4Address()).toString() == read[index].ip_address,
                     qPrintable(read[index].ip_address));
        }
    }
};

QTEST_GUILESS_MAIN(TestSystemListing)
#include "test_system_listing.moc"
