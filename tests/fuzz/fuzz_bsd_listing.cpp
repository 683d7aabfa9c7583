/*
 * Feeds arbitrary bytes through the decoder, the listing reader and the gateway match in turn, and
 * aborts at the first result that breaks a rule; the matched gateways are held against a
 * separately written prefix check.
 */
#include "discovery/command_runner.h"
#include "discovery/commands.h"
#include "discovery/neighbour_table.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The array borrows the fuzzer's bytes without copying them, so it must not outlive this call.
    const QString output =
        decode_command_text(QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    FUZZ_REQUIRE(!output.contains(u'\r'));
    const QList<NeighbourEntry> neighbours = read_bsd_listing(output);
    // At most one entry a line: two line breaks allow three, as the last line may lack its own.
    FUZZ_REQUIRE(neighbours.size() <= output.count(u'\n') + 1);
    for (const NeighbourEntry &neighbour : neighbours) {
        FUZZ_REQUIRE(!neighbour.mac_address.isEmpty() && neighbour.mac_address != QLatin1String("(incomplete)"));
        FUZZ_REQUIRE(!neighbour.ip_address.startsWith(u'(') && !neighbour.ip_address.startsWith(u')'));
        FUZZ_REQUIRE(!neighbour.ip_address.endsWith(u'(') && !neighbour.ip_address.endsWith(u')'));
        for (const QChar c : neighbour.ip_address + neighbour.mac_address)
            FUZZ_REQUIRE(!c.isSpace());
        // Every field came from a line of the output.
        FUZZ_REQUIRE(output.contains(neighbour.mac_address));
        FUZZ_REQUIRE(output.contains(neighbour.ip_address));
    }
    const QList<GatewayEntry> gateways = match_gateways(neighbours);
    // Counted per entry, so a neighbour listed twice must give two gateways. Equal counts could
    // still hide a wrong entry in place of a missed one, so each gateway's prefix is checked too.
    qsizetype matching = 0;
    for (const NeighbourEntry &neighbour : neighbours)
        matching += starts_with_orvane_mac(neighbour.mac_address) ? 1 : 0;
    FUZZ_REQUIRE(gateways.size() == matching);
    for (const GatewayEntry &gateway : gateways)
        FUZZ_REQUIRE(starts_with_orvane_mac(gateway.mac_address));
    return 0;
}
