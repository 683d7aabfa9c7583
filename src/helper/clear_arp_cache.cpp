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

enum class Lookup { Found, NotFound, Failed };

// Looked up among the machine's interfaces as they are listed, so that a
// name that is not one of them never reaches ip, and the kernel is never
// asked to load a module for it, as a look-up by name could have it do.
Lookup find_interface(const char *name)
{
    struct if_nameindex *const interfaces = if_nameindex();
    if (!interfaces)
        return Lookup::Failed;
    Lookup found = Lookup::NotFound;
    for (const struct if_nameindex *interface = interfaces; interface->if_index != 0; ++interface) {
        if (std::strcmp(interface->if_name, name) == 0) {
            found = Lookup::Found;
            break;
        }
    }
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
    const Lookup lookup = is_plain_interface_name(interface) ? find_interface(interface) : Lookup::NotFound;
    if (lookup == Lookup::Failed) {
        std::fprintf(stderr, "clear-arp-cache: cannot list the network interfaces: %s\n", std::strerror(errno));
        return 1;
    }
    if (lookup == Lookup::NotFound) {
        std::fprintf(stderr, "clear-arp-cache: refused: the argument names no network interface of this machine\n");
        return 1;
    }
    // By its absolute path: nothing from the caller's search path runs as root.
    execl(ORVANE_IP_COMMAND, "ip", "-4", "neigh", "flush", "dev", interface, static_cast<char *>(nullptr));
    std::fprintf(stderr, "clear-arp-cache: cannot run %s: %s\n", ORVANE_IP_COMMAND, std::strerror(errno));
    return 1;
}
