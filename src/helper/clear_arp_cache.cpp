// clear-arp-cache INTERFACE: run as root through pkexec, it clears the ARP
// cache (IPv4's neighbour entries) of that one network interface and does
// nothing else. Its polkit action names this program alone, so the
// administrator dialog's message speaks for exactly this, whoever asks.

#include "discovery/interface_name.h"

#include <net/if.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Compared with the names of the machine's interfaces as they are listed:
// asking the kernel for a name instead would read "en0:x" as en0, and could
// have it try to load a module of that name.
bool names_an_interface(const char *name)
{
    struct if_nameindex *const interfaces = if_nameindex();
    if (!interfaces)
        return false;
    bool found = false;
    for (const struct if_nameindex *interface = interfaces; interface->if_index != 0 && !found; ++interface)
        found = std::strcmp(interface->if_name, name) == 0;
    if_freenameindex(interfaces);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: clear-arp-cache INTERFACE\n");
        return 2;
    }
    const char *interface = argv[1];
    // Only the plain name of an interface that exists is passed on; the name
    // is not echoed, since it may be anything at all.
    if (!is_plain_interface_name(interface) || !names_an_interface(interface)) {
        std::fprintf(stderr, "clear-arp-cache: refused: the argument names no network interface of this machine\n");
        return 1;
    }
    // By its absolute path: nothing from the caller's search path runs as root.
    execl(ORVANE_IP_COMMAND, "ip", "-4", "neigh", "flush", "dev", interface, static_cast<char *>(nullptr));
    std::fprintf(stderr, "clear-arp-cache: cannot run %s: %s\n", ORVANE_IP_COMMAND, std::strerror(errno));
    return 1;
}
