#include "discovery/command_runner.h"
#include "discovery/commands.h"
#include "discovery/neighbour_table.h"
#include "fuzz_checks.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output =
        decode_command_text(QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QList<NeighbourEntry> neighbours = read_linux_listing(output);
    FUZZ_REQUIRE(neighbours.size() <= output.count(QStringLiteral("lladdr")));
    quint32 previous = 0;
    for (const NeighbourEntry &neighbour : neighbours) {
        // Ascending by address, as the BSD listing comes.
        const quint32 address = QHostAddress(neighbour.ip_address).toIPv4Address();
        FUZZ_REQUIRE(address >= previous);
        previous = address;
        FUZZ_REQUIRE(output.contains(neighbour.ip_address));
        FUZZ_REQUIRE(neighbour.mac_address == neighbour.mac_address.toLower());
        // The BSD form: no octet has a leading zero.
        for (const QString &octet : neighbour.mac_address.split(u':'))
            FUZZ_REQUIRE(octet.size() <= 1 || !octet.startsWith(u'0'));
    }
    for (const GatewayEntry &gateway : match_gateways(neighbours))
        FUZZ_REQUIRE(starts_with_orvane_mac(gateway.mac_address));
    return 0;
}
