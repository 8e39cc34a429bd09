#include "core/services/websocket_services/socket_client.h"

#include "core/app/app.h"

#include <QTcpSocket>

#include <algorithm>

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
    socket->setReadBufferSize(kReadChunk);
    connect(socket, &QTcpSocket::readyRead, this, &SocketClient::readAvailable);
    connect(socket, &QIODevice::bytesWritten, this, &SocketClient::onBytesWritten);
    connect(socket, &QAbstractSocket::errorOccurred, this, &SocketClient::errorHandler);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketClient::finishedHandler);
}

SocketClient::~SocketClient() = default;

void SocketClient::write(const QByteArray &bytes)
{
    enqueue(bytes, nullptr);
}

void SocketClient::enqueue(const QByteArray &bytes, SocketClient *sender)
{
    if (!_socket || _dropped || _socket->state() != QAbstractSocket::ConnectedState || bytes.isEmpty())
        return;
    if (_socket->bytesToWrite() + bytes.size() > kMaxPendingWrite) {
        drop();
        return;
    }
    const qint64 queued = _socket->write(bytes);
    if (queued <= 0)
        return;
    // Mirror the socket's write queue, so each byte that leaves is credited to the display it relays.
    if (!m_queue.empty() && m_queue.back().sender == sender)
        m_queue.back().bytes += queued;
    else
        m_queue.push_back({ sender, queued });
    if (sender)
        sender->m_relayInFlight += queued;
}

void SocketClient::readAvailable()
{
    while (_socket && !_dropped && _socket->bytesAvailable() > 0) {
        if (m_relayInFlight >= kRelayBudget) {
            // Left unread: the socket's bounded buffer fills and the display's own writes stall.
            m_throttled = true;
            return;
        }
        messageHandler(_socket->read(kReadChunk));
    }
}

void SocketClient::onBytesWritten(qint64 written)
{
    while (written > 0 && !m_queue.empty()) {
        Queued &front = m_queue.front();
        const qint64 taken = std::min(written, front.bytes);
        front.bytes -= taken;
        written -= taken;
        if (front.sender)
            front.sender->credit(taken);
        if (front.bytes == 0)
            m_queue.pop_front();
    }
}

void SocketClient::releaseQueue()
{
    // What a dropped display never took no longer counts against the displays it relays.
    const std::deque<Queued> queue = std::move(m_queue);
    m_queue.clear();
    for (const Queued &q : queue) {
        if (q.sender)
            q.sender->credit(q.bytes);
    }
}

void SocketClient::credit(qint64 bytes)
{
    m_relayInFlight = std::max<qint64>(0, m_relayInFlight - bytes);
    if (m_throttled && m_relayInFlight < kRelayBudget) {
        m_throttled = false;
        // Later, not inside another display's write notification.
        QMetaObject::invokeMethod(this, &SocketClient::readAvailable, Qt::QueuedConnection);
    }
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
    releaseQueue();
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
            c->enqueue(line, sender);
    }
}

void SocketClient::removeClient(SocketClient *client)
{
    App::socketClientList.removeIf([client](const QPointer<SocketClient> &c) { return !c || c == client; });
}
