#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>

class INetworkProbe;

// Finds the hosts of one /24 subnet that accept a TCP connection on a port: all 255 connects are
// started together and each gives up after the time-out.
namespace subnet_scanner {

// "a.b.c" of an IPv4 address "a.b.c.d"; "" when the text is not such an address.
QString subnetOf(const QString &address);

// The addresses "a.b.c.1" to "a.b.c.255" that answered, in the order they answered. The probe must
// outlive the scan.
QCoro::Task<QStringList> scan(INetworkProbe *probe, QString subnet, quint16 port, std::chrono::milliseconds timeout);

} // namespace subnet_scanner
