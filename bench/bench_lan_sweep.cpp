// The real sweep and gateway search, with the real commands, for one entry;
// run inside a namespace LAN by bench/run lan-sweep. Prints the sweep time
// with its fixed pauses taken off, how often it read the neighbour table
// and how long those reads took, and the gateways found. With "no-reads"
// the sweep's clock stands still, so that it never comes to a read on the
// clock nor a look at the link: the table is read after the pings alone
// (and by the check that requests leave, as in either mode).
//
//   bench_lan_sweep INTERFACE IP NETMASK [no-reads]

#include "discovery/interfaces.h"
#include "discovery/neighbour_table.h"
#include "discovery/sweep.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INTERFACE IP NETMASK [no-reads]\n", argv[0]);
        return 2;
    }
    const InterfaceEntry entry{argv[1], argv[2], argv[3]};
    const CommandSet commands = linux_commands(QString(), LINUX_SYSTEM_SETTINGS);
    int reads = 0;
    std::chrono::steady_clock::duration reading{};
    const CommandRunner runner = stoppable_runner(std::make_shared<CommandStop>());
    // The runner the program uses, which Quit can stop.
    ScanSystem system{.commands = commands,
                      .run = [&](const QStringList &argv, Output output) {
                          if (argv != commands.listing)
                              return runner(argv, output);
                          const auto start = std::chrono::steady_clock::now();
                          const CommandResult result = runner(argv, output);
                          ++reads;
                          reading += std::chrono::steady_clock::now() - start;
                          return result;
                      },
                      .pause = [](std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); },
                      .flush_rights = current_flush_rights,
                      .machine_addresses = machine_ipv4_addresses,
                      .link_state = [commands](const QString &interface) { return machine_link_state(interface, commands); }};
    if (argc > 4 && std::strcmp(argv[4], "no-reads") == 0)
        system.now = [still = std::chrono::steady_clock::now()] { return still; };

    const auto start = std::chrono::steady_clock::now();
    const Sweep sweep = ping_subnet(entry, system);
    if (sweep.error) {
        std::fprintf(stderr, "%s\n", qPrintable(*sweep.error));
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double pauses = std::chrono::duration<double>(PAUSE_AFTER_FLUSH + PAUSE_AFTER_PINGS).count();
    const GatewaySearch search = find_orvane_gateways(system, sweep.watch);
    std::printf("sweep %.3f s without its %.0f s of pauses, %d reads of the table in %.1f ms\n", seconds - pauses,
                pauses, reads, std::chrono::duration<double, std::milli>(reading).count());
    std::printf("gateways found %lld\n", static_cast<long long>(search.gateways.size()));
    return 0;
}
