#pragma once

#include "scan_network.h"

#include <functional>

// How macOS answered the program's own first datagram to the scan network.
// Since macOS 15 an app reaches the local network only once its user has
// allowed it, and until then every send fails with "No route to host"; the
// system asks the user when the app's own process first tries, not when a
// command it starts does.
enum class LocalNetworkProbe { Sent, Refused, OtherError };

// Sends one empty UDP datagram to the discard port (9) of the scan network's
// first host address, which the sweep pings anyway.
LocalNetworkProbe probe_local_network(const ScanNetwork &network);

using LocalNetworkCheck = std::function<LocalNetworkProbe(const ScanNetwork &network)>;

// The check the program was built for: the probe with the macOS commands,
// none (empty) with the Linux ones, where there is no permission to ask for.
LocalNetworkCheck platform_local_network_check();
