#pragma once

// The server client's inner workings, shared by the reads on the screens' thread and the large reads on the
// reader thread. Not for callers: they go through API.

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>

class QNetworkAccessManager;

namespace api_exchange {

// What the client saw of one exchange, before it becomes an envelope.
struct RawReply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // No connection was ever made (refused, unknown host): the request cannot have reached the server.
    bool neverSent = false;
};

// Settings every manager of the client shares.
void configure(QNetworkAccessManager &nam);

// Takes up to `limit` bytes of what has arrived into `body`.
void drain(QNetworkReply *reply, QByteArray &body, qint64 limit);

// The status, type and the rest of the body of a finished reply; the deadline's status when it ran out.
RawReply readReply(QNetworkReply *reply, bool timedOut, QByteArray body);

// Aborts every reply of the manager still in flight.
void abortAll(QNetworkAccessManager &nam);

// A GET whose reply is read on the reader thread, under the same deadline: its bytes never pass through
// the caller's thread. Resumes the caller on its own thread.
QCoro::Task<RawReply> getOffThread(QNetworkRequest request);

// At the application's end: aborts the reads in flight on the reader thread, stops it and resumes every
// caller still waiting (with a reply the caller must treat as cut off).
void closeReaderThread();

// Reads started off the caller's thread whose caller has not resumed yet.
int readsInFlight();

// Called on the thread that takes a reply's bytes, each time it takes some (tests watch which thread that is).
void setBodyReadHook(std::function<void()> hook);

} // namespace api_exchange
