#pragma once

#include "interfaces.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// How macOS answered the program's own datagram to the scan network. Since
// macOS 15 an app reaches the local network only once its user has allowed
// it, and until then every send fails with "No route to host"; the system
// asks the user when the app's own process first tries, not when a command
// it starts does.
enum class LocalNetworkProbe { Sent, Refused, OtherError };

// Where the check's datagram goes: the scan network's directed broadcast
// address (every host bit set), which needs no ARP and is neither the
// machine's own address nor the router, both of which macOS lets an app
// reach without asking. A /31 has no broadcast address: there it is the
// one of its two addresses that is not the machine's own, usually the far
// end of a point-to-point link, where the datagram is as harmless. A /32
// (and an entry that forms no network) is not checked: its sweep pings the
// machine itself.
std::optional<quint32> local_network_check_address(const InterfaceEntry &interface);

// What a send that failed with errno send_error (0: it went out) says: only
// "No route to host" is macOS's refusal.
LocalNetworkProbe probe_outcome(int send_error);

// The discard port, where every host of the subnet drops the datagram.
inline constexpr quint16 DISCARD_PORT = 9;

// Sends one empty UDP datagram to address and port, from a socket that may
// send to a broadcast address.
LocalNetworkProbe probe_local_network(quint32 address, quint16 port = DISCARD_PORT);

using LocalNetworkCheck = std::function<LocalNetworkProbe(quint32 address)>;

// The check the program was built for: the probe with the macOS commands,
// none (empty) with the Linux ones, where there is no permission to ask for.
LocalNetworkCheck platform_local_network_check();
