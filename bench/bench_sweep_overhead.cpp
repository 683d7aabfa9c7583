// The sweep's own cost on top of launching its commands: the real sweep code
// with the real runner over a /22, against a bare loop that posix_spawns the
// same commands and waits for each; and what its reads of the table and its
// looks at the link cost, against the same sweep whose clock stands still,
// which never comes to either; and the sweep that takes the table from its
// monitor (a stand-in that tells a neighbour every millisecond, run by the
// program's own stream runner and read by the real reader) against the same
// with its reads on the clock. All find "ip" and "ping" on the search path,
// where a directory of stand-ins that exit at once comes first; the
// monitor's stand-in is "monitor" in that directory.
//
//   bench_sweep_overhead STAND_IN_DIR [ROUNDS]

#include "discovery/command_runner.h"
#include "discovery/interfaces.h"
#include "discovery/scan_network.h"
#include "discovery/sweep.h"
#include "median.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

extern char **environ;

namespace {

// A loopback /22: even a real ping found by mistake would stay on this
// machine. lo's link is up, so the sweep watches it.
const InterfaceEntry entry{"lo", "127.1.0.1", "255.255.252.0"};
// The flush runs ip directly, as it does for root.
const FlushRights as_root{.running_as_root = true};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Reads {
    int count = 0;
    std::chrono::steady_clock::duration time{};
};

// The looks at the table's monitor, and their time.
struct Takes {
    int count = 0;
    std::chrono::steady_clock::duration time{};
};

// The sweep as the program runs it; with a clock that stands still where
// on_the_clock is false; with the table's monitor where takes is given.
double program_sweep(const CommandSet &commands, bool on_the_clock, Reads &reads, Takes *takes = nullptr)
{
    // The runner the program uses, which Quit can stop.
    const auto stop = std::make_shared<CommandStop>();
    const CommandRunner runner = stoppable_runner(stop);
    ScanSystem system{.commands = commands,
                      .run = [&](const QStringList &argv, Output output) {
                          const auto start = std::chrono::steady_clock::now();
                          const CommandResult result = runner(argv, output);
                          if (argv == commands.listing) {
                              ++reads.count;
                              reads.time += std::chrono::steady_clock::now() - start;
                          }
                          return result;
                      },
                      .pause = [](std::chrono::milliseconds) {},
                      .flush_rights = [] { return as_root; },
                      .machine_addresses = machine_ipv4_addresses,
                      .link_state = [commands](const QString &interface) { return machine_link_state(interface, commands); }};
    if (!on_the_clock)
        system.now = [still = std::chrono::steady_clock::now()] { return still; };
    if (takes) {
        system.start_stream = [stop, takes](const QStringList &argv) {
            const CommandStream stream = start_stream(argv, stop);
            return CommandStream{.take = [stream, takes] {
                const auto start = std::chrono::steady_clock::now();
                const StreamText text = stream.take();
                ++takes->count;
                takes->time += std::chrono::steady_clock::now() - start;
                return text;
            }};
        };
    }
    const auto start = std::chrono::steady_clock::now();
    if (const std::optional<QString> error = ping_subnet(entry, system).error) {
        std::fprintf(stderr, "%s\n", qPrintable(*error));
        std::exit(1);
    }
    return seconds_since(start);
}

void spawn_and_wait(const QStringList &argv)
{
    std::vector<QByteArray> words;
    for (const QString &word : argv)
        words.push_back(word.toLocal8Bit());
    std::vector<char *> pointers;
    for (QByteArray &word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0) {
        std::perror("posix_spawnp");
        std::exit(1);
    }
    int status;
    waitpid(pid, &status, 0);
}

double bare_loop(const CommandSet &commands)
{
    const ScanNetwork network = *form_scan_network(entry.ip, entry.netmask);
    const auto start = std::chrono::steady_clock::now();
    spawn_and_wait(*commands.flush(entry.interface, as_root));
    for (quint64 index = 0; index < host_count(network); ++index)
        spawn_and_wait(commands.ping(ipv4_text(host_address(network, index))));
    return seconds_since(start);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STAND_IN_DIR [ROUNDS]\n", argv[0]);
        return 2;
    }
    const QString stand_ins = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    qputenv("PATH", stand_ins.toLocal8Bit() + ':' + qgetenv("PATH"));
    for (const QString &command : {QStringLiteral("ping"), QStringLiteral("ip")}) {
        if (QFileInfo(QStandardPaths::findExecutable(command)).absolutePath() != stand_ins) {
            std::fprintf(stderr, "%s does not come from %s: not measuring\n", qPrintable(command),
                         qPrintable(stand_ins));
            return 1;
        }
    }

    const CommandSet commands = linux_commands(QString());
    CommandSet monitored = commands;
    monitored.monitor = {stand_ins + QStringLiteral("/monitor")};
    std::vector<double> program, still, bare, streamed;
    Reads reads;
    Reads reads_streamed;
    Takes takes;
    for (int round = 0; round < rounds; ++round) {
        // Turning which goes first evens out drift in the machine's load.
        Reads reads_still;
        const std::vector<std::function<void()>> sides = {
            [&] { program.push_back(program_sweep(commands, true, reads)); },
            [&] { still.push_back(program_sweep(commands, false, reads_still)); },
            [&] { bare.push_back(bare_loop(commands)); },
            [&] { streamed.push_back(program_sweep(monitored, true, reads_streamed, &takes)); },
        };
        for (std::size_t side = 0; side < sides.size(); ++side)
            sides[(side + round) % sides.size()]();
        std::printf("round %d: sweep %.3f s, the same without reads on the clock %.3f s, bare loop %.3f s, "
                    "with the monitor %.3f s\n",
                    round + 1, program.back(), still.back(), bare.back(), streamed.back());
    }
    const double launches = 1 + host_count(*form_scan_network(entry.ip, entry.netmask));
    std::printf("median over %d rounds, %.0f launches each: sweep %.3f s (%.1f us a launch), bare loop %.3f s "
                "(%.1f us a launch), ratio %.3f (goal: at most 1.10)\n",
                rounds, launches, median(program), median(program) / launches * 1e6, median(bare),
                median(bare) / launches * 1e6, median(program) / median(bare));
    std::printf("reads of the table on the clock: %.1f a sweep, %.2f ms each; the sweep against the same without "
                "them %.3f s, ratio %.3f (goal: at most 1.05)\n",
                double(reads.count) / rounds,
                reads.count ? std::chrono::duration<double, std::milli>(reads.time).count() / reads.count : 0.0,
                median(still), median(program) / median(still));
    // One read a sweep, as the pings start, where the monitor told all the
    // way; more where it fell back to reads on the clock.
    std::printf("with the table's monitor: %.1f reads a sweep, %.0f looks at the monitor a sweep, %.1f us each; the "
                "sweep %.3f s against the same with reads on the clock %.3f s, ratio %.3f (goal: at most 1.02)\n",
                double(reads_streamed.count) / rounds, double(takes.count) / rounds,
                takes.count ? std::chrono::duration<double, std::micro>(takes.time).count() / takes.count : 0.0,
                median(streamed), median(program), median(streamed) / median(program));
    return 0;
}
