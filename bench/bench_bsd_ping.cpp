// What an address that does not answer costs on the macOS command set: the
// sweep's one ping (ping_once, with the real runner) to each of ADDRESSES
// loopback addresses, one after another as the sweep runs them, against a
// stand-in of macOS's ping found first on the search path, which keeps its
// time (its interval, then its reply wait) and refuses an interval shorter
// than its system's. Prints the first address's time (with a refusal and
// the ping again, where the system refuses the first pace), the median of
// the rest, the pace the pings settled on, and what a /24 and a /16 would
// take at that median with the sweep's 5 s of pauses.
//
//   bench_bsd_ping ADDRESSES

#include "discovery/command_runner.h"
#include "discovery/commands.h"
#include "discovery/scan_network.h"
#include "discovery/sweep.h"
#include "median.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    const int addresses = argc == 2 ? std::atoi(argv[1]) : 0;
    if (addresses < 2) {
        std::fputs("usage: bench_bsd_ping ADDRESSES (2 or more)\n", stderr);
        return 1;
    }
    const ScanSystem system{.commands = bsd_commands(), .run = stoppable_runner(std::make_shared<CommandStop>())};
    // Loopback: even a real ping found by mistake would stay on this machine.
    const ScanNetwork network = *form_scan_network(QStringLiteral("127.1.0.1"), QStringLiteral("255.255.0.0"));
    int pace = 0;
    double first = 0;
    std::vector<double> rest;
    for (int index = 0; index < addresses; ++index) {
        const auto start = std::chrono::steady_clock::now();
        const CommandResult result = ping_once(ipv4_text(host_address(network, quint64(index))), pace, system);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.started || result.exit_code != 2) {
            std::fprintf(stderr, "the ping ended with status %d: %s\n", result.exit_code,
                         qPrintable(result.start_error + result.standard_error));
            return 1;
        }
        if (index == 0)
            first = seconds;
        else
            rest.push_back(seconds);
    }
    const double each = median(rest);
    std::printf("first address %.1f ms; the other %d: median %.1f ms each, at %s\n", first * 1e3, addresses - 1,
                each * 1e3, qPrintable(command_text(system.commands.ping(QStringLiteral("ADDRESS"), pace))));
    std::printf("at that: a /24 (254) %.1f s, a /16 (65,534) %.1f min, with the 5 s of pauses\n", 5 + 254 * each,
                (5 + 65534 * each) / 60);
}
