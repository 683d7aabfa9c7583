#include "local_network.h"

#include "scan_network.h"

#include <QHostAddress>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

std::optional<quint32> local_network_check_address(const InterfaceEntry &interface)
{
    const std::optional<ScanNetwork> network = form_scan_network(interface.ip, interface.netmask);
    if (!network || network->prefix_length == 32)
        return std::nullopt;
    if (network->prefix_length == 31)
        return QHostAddress(interface.ip).toIPv4Address() ^ 1u;
    return network->network | (0xffffffffu >> network->prefix_length);
}

LocalNetworkProbe probe_outcome(int send_error)
{
    if (send_error == 0)
        return LocalNetworkProbe::Sent;
    return send_error == EHOSTUNREACH ? LocalNetworkProbe::Refused : LocalNetworkProbe::OtherError;
}

LocalNetworkProbe probe_local_network(quint32 address, quint16 port)
{
    // A socket of its own rather than QUdpSocket, which reports every failed
    // send as one NetworkError: the refusal is told by errno alone.
    const int socket_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket_fd < 0)
        return LocalNetworkProbe::OtherError;
    const int allowed = 1;
    ::setsockopt(socket_fd, SOL_SOCKET, SO_BROADCAST, &allowed, sizeof allowed);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);
    const bool sent =
        ::sendto(socket_fd, nullptr, 0, 0, reinterpret_cast<const sockaddr *>(&target), sizeof target) == 0;
    const int error = sent ? 0 : errno;
    ::close(socket_fd);
    return probe_outcome(error);
}
