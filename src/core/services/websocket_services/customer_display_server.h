#pragma once

#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// The TCP server the customer displays connect to. Bound once, on every IPv4 address, and kept for
// the life of the program.
class CustomerDisplayServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 29759;

    explicit CustomerDisplayServer(QObject *parent = nullptr);

    // False when the port is taken; nothing is shown then. The port argument exists for tests.
    bool listen(quint16 port = kPort);
    bool isListening() const;
    quint16 port() const;

    void onHandleConnection(QTcpSocket *connection);

private:
    QTcpServer *m_server = nullptr;
};
