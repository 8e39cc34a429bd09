/*
 * Plays the receiving end of a display connection and cuts the byte stream into JSON frames.
 * Arriving bytes gather in one buffer, which the take functions empty in whole or frame by frame.
 * The waits give up after three seconds, so a silent sender yields false or an empty result.
 */
#include "fake_display.h"

#include "core/models/json_codec.h"
#include "wait_until.h"

#include <QHostAddress>

int frameLength(const QByteArray &bytes)
{
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            // Brackets inside strings do not count: for {"a":"}"}x the brace at index 6 is
            // skipped, the one at 8 brings depth to 0, and the length is 9.
            return i + 1;
        }
    }
    return 0;
}

FakeDisplay::FakeDisplay(quint16 port)
{
    resumeReading();
    socket->connectToHost(QHostAddress::LocalHost, port);
}

void FakeDisplay::stopReading()
{
    QObject::disconnect(socket.get(), &QTcpSocket::readyRead, nullptr, nullptr);
    socket->setReadBufferSize(4096);
}

void FakeDisplay::resumeReading()
{
    socket->setReadBufferSize(0);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
    // Bytes that came in while no handler was connected raise no new signal, so they are fetched
    // here.
    received += socket->readAll();
}

bool FakeDisplay::waitConnected()
{
    return socket->waitForConnected(3000);
}

bool FakeDisplay::waitFor(int bytes)
{
    return waitUntil([&] { return received.size() >= bytes; }, 3000);
}

QByteArray FakeDisplay::take()
{
    QByteArray r = received;
    received.clear();
    return r;
}

QByteArray FakeDisplay::takeFrame()
{
    if (!waitUntil([&] { return frameLength(received) > 0; }, 3000))
        return {};
    const int n = frameLength(received);
    const QByteArray frame = received.left(n);
    // Bytes of a following frame stay in the buffer for the next call.
    received.remove(0, n);
    return frame;
}

bool FakeDisplay::takeConfigFrame()
{
    const QByteArray frame = takeFrame();
    return frame.startsWith("{\"type\":\"config\"") && json::parse(frame).is_object();
}
