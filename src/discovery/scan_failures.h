#pragma once

#include <QString>

// Why a scan could not be completed, in the words the user reads under
// "Scan Failed": each made here and nowhere else, so that the manual page
// and the README can be checked against them. The core writes them, since
// only it knows which command failed and what it said.

// The entry's address and mask form no network.
QString no_network_reason(const QString &ip, const QString &netmask);

// A command (as command_text writes it) could not be started, with the
// runner's reason.
QString not_started_reason(const QString &command, const QString &start_error);

// A command ran and failed, with what it wrote to standard error where it
// wrote anything.
QString command_failed_reason(const QString &command, const QString &said);

// No ping sent its request; the first one's failure (ping_failure's line),
// with the firewall sentence where that was a firewall's refusal
// (is_firewall_refusal, which reads ping's words).
QString no_ping_sent_reason(const QString &first_failure, bool firewall_refused);

// After address was pinged, the neighbour table held no entry for it.
QString no_request_reason(const QString &address);

// After address was pinged, the interface it goes out of had sent no frame:
// not even the request for its hardware address left.
QString no_frame_reason(const QString &address, const QString &interface);

// The interface's link went, and did not come back, before any Orvane
// gateway had been seen.
QString link_lost_reason(const QString &interface);

// The interface's link was down from the start of the sweep, and did not
// come up.
QString link_down_reason(const QString &interface);

// The subnet's requests leave by route_interface, which holds no address of
// the subnet, and not by the chosen interface.
QString route_elsewhere_reason(const QString &route_interface, const QString &chosen);

// The subnet's requests go through a gateway.
QString route_through_gateway_reason(const QString &gateway, const QString &route_interface, const QString &chosen);

// The subnet's requests leave by an interface that resolves no hardware
// addresses (the chosen one, or another).
QString resolves_nothing_reason(const QString &route_interface, const QString &chosen);

// A ping that wrote nothing: how it ended.
QString ping_signal_failure();
QString ping_status_failure(const QString &status);
