#include "core/services/api_service/api_exchange.h"

#include "core/services/api_service/api.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <coroutine>
#include <map>
#include <optional>
#include <utility>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace api_exchange {

namespace {

std::function<void()> g_bodyReadHook;

// Failures below HTTP: nothing answered, so the user is told the connection is gone.
bool isSocketFailure(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure: // the answer broke off or was garbled on the way
        return true;
    default:
        return false;
    }
}

// The connection was never made, so nothing of the request reached the server.
bool isNeverSent(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProtocolUnknownError: // an address the client cannot use
        return true;
    default:
        return false;
    }
}

} // namespace

void configure(QNetworkAccessManager &nam)
{
    // The server API never redirects; following one would carry the authorization elsewhere.
    nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Takes what has arrived into one buffer sized from the announced length, so a large reply is held once (not
// in the reply's chunks and again in a joined copy) and has room for a parser's padding.
void drain(QNetworkReply *reply, QByteArray &body, qint64 limit)
{
    const qint64 available = qMin(reply->bytesAvailable(), limit);
    if (available <= 0)
        return;
    if (g_bodyReadHook)
        g_bodyReadHook();
    if (body.capacity() == 0) {
        bool ok = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && announced > 0 && announced < (qint64(1) << 31) - API::kBodyPadding)
            body.reserve(qsizetype(announced) + API::kBodyPadding);
    }
    const qsizetype old = body.size();
    if (body.capacity() < old + available + API::kBodyPadding)
        body.reserve(qMax(old + available + API::kBodyPadding, body.capacity() * 2));
    body.resize(old + qsizetype(available));
    const qint64 got = reply->read(body.data() + old, available);
    body.resize(old + qsizetype(qMax<qint64>(got, 0)));
}

RawReply readReply(QNetworkReply *reply, bool timedOut, QByteArray body)
{
    RawReply out;
    if (timedOut) {
        out.status = API::kTimeoutStatus;
        return out;
    }
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    // An answer of success that could not be read to its end (the connection went halfway through the body) is
    // no answer: the server may have done the request, and what it said is lost.
    if (status >= 200 && status < 300 && reply->error() != QNetworkReply::NoError) {
        out.status = API::kSocketFailureStatus;
        return out;
    }
    if (status > 0) {
        out.status = status;
        out.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
        if (reply->isOpen())
            drain(reply, body, reply->bytesAvailable());
        out.body = std::move(body);
        return out;
    }
    // No HTTP answer at all: a socket failure, or an address the client cannot use (status 0).
    out.status = isSocketFailure(reply->error()) ? API::kSocketFailureStatus : 0;
    out.neverSent = isNeverSent(reply->error());
    return out;
}

void abortAll(QNetworkAccessManager &nam)
{
    // Guarded: a resumed caller may end another reply on its way out.
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply *reply : nam.findChildren<QNetworkReply *>())
        replies.append(reply);
    for (const QPointer<QNetworkReply> &reply : std::as_const(replies)) {
        if (reply)
            reply->abort();
    }
}

void setBodyReadHook(std::function<void()> hook)
{
    g_bodyReadHook = std::move(hook);
}

// --- the reader thread --------------------------------------------------------------------------

namespace {

// A caller on its own thread, suspended until its reply has been read.
struct Waiting
{
    std::coroutine_handle<> caller;
    std::optional<RawReply> reply;
};

struct ReplyArrival
{
    Waiting &waiting;
    bool await_ready() const noexcept { return waiting.reply.has_value(); }
    void await_suspend(std::coroutine_handle<> caller) noexcept { waiting.caller = caller; }
    RawReply await_resume() { return std::move(*waiting.reply); }
};

// The callers' side: touched on the callers' thread only.
std::map<quint64, Waiting *> g_waiting;
quint64 g_lastReadId = 0;
QObject *g_callersHome = nullptr; // receives the replies on the callers' thread

// The reader's side: the thread, an object living on it, and (created there) its own manager.
QThread *g_readerThread = nullptr;
QObject *g_readerHome = nullptr;
QNetworkAccessManager *g_readerNetwork = nullptr; // touched on the reader thread only

void arrive(quint64 id, RawReply raw)
{
    const auto it = g_waiting.find(id);
    if (it == g_waiting.end())
        return;
    Waiting *waiting = it->second;
    g_waiting.erase(it);
    waiting->reply = std::move(raw);
    if (waiting->caller)
        waiting->caller.resume();
}

// One read on the reader thread, under the whole-request deadline, taking the bytes as they arrive.
class ReaderRead : public QObject
{
public:
    ReaderRead(const QNetworkRequest &request, quint64 id, std::chrono::milliseconds timeout)
        : QObject(g_readerHome), m_id(id)
    {
        if (!g_readerNetwork) {
            g_readerNetwork = new QNetworkAccessManager(g_readerHome);
            configure(*g_readerNetwork);
        }
        m_reply = g_readerNetwork->get(request);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, m_reply, [this]() {
            m_timedOut = true;
            m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::readyRead, this,
            [this]() { drain(m_reply, m_received, m_reply->bytesAvailable()); });
        connect(m_reply, &QNetworkReply::finished, this, &ReaderRead::finish);
        m_deadline.start(timeout);
    }

private:
    void finish()
    {
        m_deadline.stop();
        RawReply raw = readReply(m_reply, m_timedOut, std::move(m_received));
        QMetaObject::invokeMethod(
            g_callersHome, [id = m_id, raw = std::move(raw)]() mutable { arrive(id, std::move(raw)); },
            Qt::QueuedConnection);
        m_reply->deleteLater();
        deleteLater();
    }

    quint64 m_id;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    QByteArray m_received;
    bool m_timedOut = false;
};

void startReaderThread()
{
    g_callersHome = new QObject;
    g_readerThread = new QThread;
    g_readerThread->setObjectName(QStringLiteral("server reads"));
    g_readerHome = new QObject;
    g_readerHome->moveToThread(g_readerThread);
    g_readerThread->start();
}

} // namespace

QCoro::Task<RawReply> getOffThread(QNetworkRequest request)
{
    if (!g_readerThread)
        startReaderThread();
    Waiting waiting;
    const quint64 id = ++g_lastReadId;
    g_waiting.emplace(id, &waiting);
    // The deadline is read on this thread, where it is set. The request is copied into the job: g++ 12 can
    // destroy a coroutine parameter moved into a lambda capture twice.
    const std::chrono::milliseconds timeout = API::timeout();
    QMetaObject::invokeMethod(
        g_readerHome, [request, id, timeout]() { new ReaderRead(request, id, timeout); }, Qt::QueuedConnection);
    co_return co_await ReplyArrival { waiting };
}

void closeReaderThread()
{
    if (g_readerThread) {
        // Aborting finishes every read; what each then sends back is never delivered.
        QMetaObject::invokeMethod(
            g_readerHome,
            []() {
                if (g_readerNetwork)
                    abortAll(*g_readerNetwork);
                // The manager and the reads go on their own thread, before it stops.
                const QList<QObject *> held = g_readerHome->children();
                qDeleteAll(held);
                g_readerNetwork = nullptr;
            },
            Qt::BlockingQueuedConnection);
        g_readerThread->quit();
        g_readerThread->wait();
        delete std::exchange(g_readerThread, nullptr);
        delete std::exchange(g_readerHome, nullptr);
        delete std::exchange(g_callersHome, nullptr);
    }
    // The callers resume with a failure and end.
    while (!g_waiting.empty()) {
        RawReply cutOff;
        cutOff.status = API::kSocketFailureStatus;
        arrive(g_waiting.begin()->first, std::move(cutOff));
    }
}

int readsInFlight()
{
    return int(g_waiting.size());
}

} // namespace api_exchange

QT_WARNING_POP
