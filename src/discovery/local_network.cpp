#include "local_network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

LocalNetworkProbe probe_local_network(const ScanNetwork &network)
{
    // A socket of its own rather than QUdpSocket, which reports every failed
    // send as one NetworkError: the refusal is told by errno alone.
    const int socket_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket_fd < 0)
        return LocalNetworkProbe::OtherError;
    sockaddr_in discard{};
    discard.sin_family = AF_INET;
    discard.sin_port = htons(9);
    discard.sin_addr.s_addr = htonl(host_address(network, 0));
    const bool sent = ::sendto(socket_fd, nullptr, 0, 0, reinterpret_cast<const sockaddr *>(&discard),
                               sizeof discard) == 0;
    const int error = errno;
    ::close(socket_fd);
    if (sent)
        return LocalNetworkProbe::Sent;
    return error == EHOSTUNREACH ? LocalNetworkProbe::Refused : LocalNetworkProbe::OtherError;
}
