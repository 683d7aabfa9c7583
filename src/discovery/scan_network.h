#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The IPv4 network swept for an entry: its address with the host bits cleared,
// and the prefix length read from the netmask.
struct ScanNetwork {
    quint32 network = 0;
    int prefix_length = 0;

    bool operator==(const ScanNetwork &) const = default;
};

// Nothing when either text is not a dotted quad or the netmask's ones do not
// run unbroken from the top bit.
std::optional<ScanNetwork> form_scan_network(const QString &ip, const QString &netmask);

// "192.168.1.0/24"
QString scan_network_text(const ScanNetwork &network);

// Worked out from the prefix length alone: 2^(32 - prefix) - 2 up to /30,
// 2 for /31 and 1 for /32.
quint64 host_count(const ScanNetwork &network);

// The host address at position index (0 <= index < host_count), in ascending
// order, so a sweep produces each one as it goes and never holds a list.
quint32 host_address(const ScanNetwork &network, quint64 index);

QString ipv4_text(quint32 address);
