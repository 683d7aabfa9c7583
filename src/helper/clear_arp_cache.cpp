// clear-arp-cache INTERFACE: run as root through pkexec, it clears the ARP
// cache of that one network interface and does nothing else. Its polkit
// action names this program alone, so the administrator dialog's message
// speaks for exactly this, whoever asks.

#include <net/if.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clear-arp-cache INTERFACE\n");
        return 2;
    }
    const char *interface = argv[1];
    // Only the name of an interface that exists is passed on; the name is not
    // echoed, since it may be anything at all.
    if (if_nametoindex(interface) == 0) {
        std::fprintf(stderr, "clear-arp-cache: refused: the argument names no network interface of this machine\n");
        return 1;
    }
    // By its absolute path: nothing from the caller's search path runs as root.
    execl(ORVANE_IP_COMMAND, "ip", "neigh", "flush", "dev", interface, static_cast<char *>(nullptr));
    std::fprintf(stderr, "clear-arp-cache: cannot run %s: %s\n", ORVANE_IP_COMMAND, std::strerror(errno));
    return 1;
}
