#include "core/services/websocket_services/socket_client.h"

#include "core/app/app.h"

#include <QTcpSocket>

SocketClient::SocketClient(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , _socket(socket)
{
    socket->setParent(this);
    QHostAddress peer = socket->peerAddress();
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped)
        peer = QHostAddress(v4);
    _address = peer.toString();
    _port = socket->peerPort();
    // Bounded reads: a flooding display cannot make the terminal hold more than this at once.
    socket->setReadBufferSize(64 * 1024);
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        while (_socket && _socket->bytesAvailable() > 0)
            messageHandler(_socket->read(64 * 1024));
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, &SocketClient::errorHandler);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketClient::finishedHandler);
}

SocketClient::~SocketClient() = default;

void SocketClient::write(const QByteArray &bytes)
{
    if (!_socket || _dropped || _socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (_socket->bytesToWrite() + bytes.size() > kMaxPendingWrite) {
        drop();
        return;
    }
    _socket->write(bytes);
}

void SocketClient::messageHandler(const QByteArray &data)
{
    const QString text = QString::fromLatin1(data).trimmed();
    distributeMessage(this, _address + u':' + QString::number(_port) + QStringLiteral(" Message: ") + text);
}

void SocketClient::errorHandler(QAbstractSocket::SocketError)
{
    drop();
}

void SocketClient::finishedHandler()
{
    drop();
}

void SocketClient::drop()
{
    if (_dropped)
        return;
    _dropped = true;
    removeClient(this);
    if (_socket)
        _socket->abort();
    deleteLater();
}

void SocketClient::distributeMessage(SocketClient *sender, const QString &message)
{
    const QByteArray line = message.toLatin1() + '\n';
    // A write may drop a display; walk a copy so the list is never changed under the walk.
    const auto clients = App::socketClientList;
    for (const auto &c : clients) {
        if (c && c != sender)
            c->write(line);
    }
}

void SocketClient::removeClient(SocketClient *client)
{
    App::socketClientList.removeIf([client](const QPointer<SocketClient> &c) { return !c || c == client; });
}
