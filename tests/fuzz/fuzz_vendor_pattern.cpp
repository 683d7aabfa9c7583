#include "discovery/neighbour_table.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString field = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    FUZZ_REQUIRE(is_orvane_mac(field) == starts_with_orvane_mac(field));
    return 0;
}
