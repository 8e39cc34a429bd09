#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QTcpSocket>

// One connected customer display. What a display sends is relayed to the others as a text line;
// the terminal never interprets it.
class SocketClient : public QObject
{
    Q_OBJECT
public:
    // A display that does not read what it is sent is dropped once this much waits for it.
    static constexpr qint64 kMaxPendingWrite = 4 * 1024 * 1024;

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

private:
    void drop();

    QPointer<QTcpSocket> _socket;
    QString _address;
    int _port = 0;
    bool _dropped = false;
};
