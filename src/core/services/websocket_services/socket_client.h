#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QTcpSocket>

#include <deque>

// One connected customer display. What a display sends is relayed to the others as a text line;
// the terminal never interprets it.
class SocketClient : public QObject
{
    Q_OBJECT
public:
    // A display that does not read what it is sent is dropped once this much waits for it.
    static constexpr qint64 kMaxPendingWrite = 4 * 1024 * 1024;
    // What one display's relayed text may occupy, at most, in the other displays' queues at once. A
    // display that sends more is not read from until they have taken it, so a flooding display slows
    // itself down instead of pushing the displays that only read over kMaxPendingWrite.
    static constexpr qint64 kRelayBudget = 256 * 1024;
    // The most read from one display in one go.
    static constexpr qint64 kReadChunk = 64 * 1024;

    explicit SocketClient(QTcpSocket *socket, QObject *parent = nullptr);
    ~SocketClient() override;

    QTcpSocket *socket() const { return _socket; }
    const QString &address() const { return _address; }
    int port() const { return _port; }

    // Queues bytes for this display; a display that has fallen too far behind is dropped.
    void write(const QByteArray &bytes);

    void messageHandler(const QByteArray &data);
    void errorHandler(QAbstractSocket::SocketError error);
    void finishedHandler();

    static void distributeMessage(SocketClient *sender, const QString &message);
    static void removeClient(SocketClient *client);

    // Bytes of this display's relayed text still queued for the others.
    qint64 relayInFlight() const { return m_relayInFlight; }
    // True while reading from this display waits for the others to take its text.
    bool isThrottled() const { return m_throttled; }

private:
    // A run of queued bytes and the display whose text they relay (none for the terminal's own frames).
    struct Queued
    {
        QPointer<SocketClient> sender;
        qint64 bytes = 0;
    };

    void enqueue(const QByteArray &bytes, SocketClient *sender);
    void readAvailable();
    void onBytesWritten(qint64 written);
    void releaseQueue();
    void credit(qint64 bytes);
    void drop();

    QPointer<QTcpSocket> _socket;
    QString _address;
    int _port = 0;
    bool _dropped = false;
    std::deque<Queued> m_queue;
    qint64 m_relayInFlight = 0;
    bool m_throttled = false;
};
