#include "discovery/scan_network.h"
#include "fuzz_checks.h"

#include <QHostAddress>

// Input: the ip text, a line feed, the netmask text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString ip = input.section(u'\n', 0, 0);
    const QString netmask = input.section(u'\n', 1);
    const std::optional<ScanNetwork> network = form_scan_network(ip, netmask);
    if (!network)
        return 0;

    const int prefix = network->prefix_length;
    FUZZ_REQUIRE(prefix >= 0 && prefix <= 32);
    const quint32 mask = prefix == 0 ? 0 : ~quint32{0} << (32 - prefix);
    FUZZ_REQUIRE(QHostAddress(netmask).toIPv4Address() == mask);
    FUZZ_REQUIRE(network->network == (QHostAddress(ip).toIPv4Address() & mask));
    FUZZ_REQUIRE(scan_network_text(*network) == QHostAddress(network->network).toString() + u'/' + QString::number(prefix));

    const quint64 count = host_count(*network);
    const quint64 expected = prefix == 32 ? 1 : prefix == 31 ? 2 : (quint64{1} << (32 - prefix)) - 2;
    FUZZ_REQUIRE(count == expected);
    const quint32 broadcast = network->network | ~mask;
    FUZZ_REQUIRE(host_address(*network, 0) >= network->network);
    FUZZ_REQUIRE(host_address(*network, count - 1) <= broadcast);
    if (prefix <= 30) {
        FUZZ_REQUIRE(host_address(*network, 0) == network->network + 1);
        FUZZ_REQUIRE(host_address(*network, count - 1) == broadcast - 1);
    }
    // Small enough to walk: every host, in order, inside the network.
    if (prefix >= 16) {
        quint64 walked = 0;
        for (quint64 index = 0; index < count; ++index, ++walked) {
            const quint32 host = host_address(*network, index);
            FUZZ_REQUIRE((host & mask) == network->network);
            FUZZ_REQUIRE(index == 0 || host == host_address(*network, index - 1) + 1);
        }
        FUZZ_REQUIRE(walked == count);
    }
    return 0;
}
