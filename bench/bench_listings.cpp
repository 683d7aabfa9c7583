// The listing readers over a generated listing of N lines: wall time, and a
// function of its own for callgrind to count instructions in.
//
//   bench_listings bsd|linux LINES [REPEATS]

#include "discovery/commands.h"
#include "discovery/neighbour_table.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One neighbour in eight an Orvane gateway, the rest other hardware.
QString generate_listing(bool bsd, int lines)
{
    QString listing;
    for (int line = 0; line < lines; ++line) {
        const QString address = QStringLiteral("10.%1.%2.%3").arg(line >> 16 & 255).arg(line >> 8 & 255).arg(line & 255);
        const bool orvane = line % 8 == 0;
        if (bsd) {
            listing += QStringLiteral("? (%1) at %2:%3:%4 on en0 ifscope [ethernet]\n")
                           .arg(address, orvane ? QStringLiteral("0:8:0:4a") : QStringLiteral("2:0:5e:10"))
                           .arg(line >> 8 & 255, 0, 16)
                           .arg(line & 255, 0, 16);
        } else {
            listing += QStringLiteral("%1 dev en0 lladdr %2:%3:%4 REACHABLE\n")
                           .arg(address, orvane ? QStringLiteral("00:08:00:4a") : QStringLiteral("02:00:5e:10"))
                           .arg(line >> 8 & 255, 2, 16, QChar(u'0'))
                           .arg(line & 255, 2, 16, QChar(u'0'));
        }
    }
    return listing;
}

} // namespace

// Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] qsizetype measured_listing_read(const CommandSet &commands, const QString &listing)
{
    return match_gateways(commands.read_listing(listing)).size();
}

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s bsd|linux LINES [REPEATS]\n", argv[0]);
        return 2;
    }
    const bool bsd = std::strcmp(argv[1], "bsd") == 0;
    const int lines = std::atoi(argv[2]);
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
    const CommandSet commands = bsd ? bsd_commands() : linux_commands(QString());
    const QString listing = generate_listing(bsd, lines);

    double best = 1e30;
    qsizetype gateways = 0;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        gateways = measured_listing_read(commands, listing);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%s listing, %d lines: %lld gateways, best of %d: %.1f ms (%.2f us a line)\n", argv[1], lines,
                static_cast<long long>(gateways), repeats, best * 1e3, best / lines * 1e6);
    return 0;
}
