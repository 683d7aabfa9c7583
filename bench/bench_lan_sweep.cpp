// The real sweep and gateway search, with the real commands, for one entry;
// run inside a namespace LAN by bench/run lan-sweep. Prints the sweep time
// with its fixed pauses taken off, and the gateways found.
//
//   bench_lan_sweep INTERFACE IP NETMASK

#include "discovery/gateways.h"
#include "discovery/sweep.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INTERFACE IP NETMASK\n", argv[0]);
        return 2;
    }
    const InterfaceEntry entry{argv[1], argv[2], argv[3]};
    // The runner the program uses, which Quit can stop.
    const ScanSystem system{linux_commands(QString()), stoppable_runner(std::make_shared<CommandStop>()),
                            [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); },
                            current_flush_rights};

    const auto start = std::chrono::steady_clock::now();
    if (const std::optional<QString> error = ping_subnet(entry, system).error) {
        std::fprintf(stderr, "%s\n", qPrintable(*error));
        return 1;
    }
    const double sweep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double pauses = std::chrono::duration<double>(PAUSE_AFTER_FLUSH + PAUSE_AFTER_PINGS).count();
    const GatewaySearch search = find_orvane_gateways(system);
    std::printf("sweep %.3f s without its %.0f s of pauses\n", sweep - pauses, pauses);
    std::printf("gateways found %lld\n", static_cast<long long>(search.gateways.size()));
    return 0;
}
