// Every host address of a network through the sweep's own code, with a runner
// that launches nothing: time per address and the process's peak memory.
//
//   bench_hosts PREFIX_LENGTH

#include "discovery/scan_network.h"
#include "discovery/sweep.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const int prefix_length = argc > 1 ? std::atoi(argv[1]) : 24;
    const quint32 mask = prefix_length == 0 ? 0 : ~quint32{0} << (32 - prefix_length);
    const InterfaceEntry entry{"bench0", "10.0.0.1", ipv4_text(mask)};

    quint64 commands = 0;
    QString last_address;
    const ScanSystem system{linux_commands(QString()),
                            [&](const QStringList &argv, Output) {
                                ++commands;
                                last_address = argv.last();
                                return CommandResult{.started = true};
                            },
                            [](std::chrono::milliseconds) {},
                            [] { return FlushRights{.running_as_root = true}; }};
    const auto start = std::chrono::steady_clock::now();
    ping_subnet(entry, system);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const quint64 hosts = commands - 1;
    std::printf("/%d: %llu host addresses (last %s) in %.3f s, %.1f ns an address, peak memory %ld KiB\n",
                prefix_length, static_cast<unsigned long long>(hosts), qPrintable(last_address), seconds,
                seconds / hosts * 1e9, usage.ru_maxrss);
    std::printf("/0 host count, from the prefix length alone: %llu\n",
                static_cast<unsigned long long>(host_count(*form_scan_network("10.0.0.1", "0.0.0.0"))));
    return 0;
}
