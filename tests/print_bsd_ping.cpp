// Prints the macOS ping that the sweep runs for ADDRESS at PACE (0 the
// shortest interval, 1 the next), one word a line, for the macOS workflow
// to time exactly the program's own command; status 2 where the set has no
// such pace.
#include "discovery/commands.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: print_bsd_ping ADDRESS PACE\n", stderr);
        return 1;
    }
    const CommandSet commands = bsd_commands();
    const int pace = std::atoi(argv[2]);
    if (pace < 0 || pace >= commands.paces)
        return 2;
    for (const QString &word : commands.ping(QString::fromLocal8Bit(argv[1]), pace))
        std::puts(word.toLocal8Bit().constData());
}
