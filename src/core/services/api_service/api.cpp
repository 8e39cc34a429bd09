#include "core/services/api_service/api.h"
#include "core/services/api_service/api_exchange.h"
#include "core/services/api_service/api_post_message.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/json_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

std::chrono::milliseconds g_timeout = std::chrono::seconds(20);

QNetworkAccessManager *g_network = nullptr;
// Set once the application has begun to end: no request starts after it.
bool g_closed = false;

using api_exchange::RawReply;

enum class Verb { Get, Post };

struct ReplyDeleter
{
    void operator()(QNetworkReply *r) const
    {
        if (r)
            r->deleteLater();
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// "Basic " + Base64(username ":" password) of the signed-in user. Built per call and never logged.
QByteArray authorizationValue()
{
    const QByteArray credentials = App::currentUser.username.value_or(QString()).toUtf8() + ':'
        + App::currentUser.password.value_or(QString()).toUtf8();
    return QByteArrayLiteral("Basic ") + credentials.toBase64();
}

QNetworkRequest jsonRequest(const QString &url, bool withAuthorization)
{
    QNetworkRequest req { QUrl(url) };
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Nothing is kept between calls: a cookie the server sets is neither stored nor sent back.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (withAuthorization && App::isSignedIn())
        req.setRawHeader(QByteArrayLiteral("authorization"), authorizationValue());
    return req;
}

// At most this much of a reply is copied per turn of the event loop: the network thread can hand over
// megabytes at once, and copying them in one go (touching fresh pages as it goes) held the screen's thread
// for over 100 ms on a 65 MB reply.
constexpr qint64 kDrainSlice = qint64(512) * 1024;

void tearDownNetwork();
bool g_tearDownDue = false;

void tearDownAtExit()
{
    if (!std::exchange(g_tearDownDue, true))
        qAddPostRoutine(tearDownNetwork);
}

// Where a reply's bytes are taken: on this thread, or, for a large reply decoded on a worker, on the
// reader thread, so that they never pass through the screens' thread.
enum class Reader { Here, OffThread };

// A post's body that can be read once only. Qt sends a request again by itself when its connection
// closes before any answer; for a post the server may already have kept, that would be a second record.
// A body that cannot be rewound makes Qt report the closed connection instead, and the caller asks the
// server what it kept.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 most) override
    {
        const qint64 n = std::min<qint64>(most, m_data.size() - m_read);
        if (n <= 0)
            return m_read >= m_data.size() ? -1 : 0;
        std::memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

// The whole-request deadline: when it runs out the reply is aborted and the exchange counts as timed out.
class ReplyDeadline
{
public:
    explicit ReplyDeadline(QNetworkReply *reply)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply]() {
            m_timedOut = true;
            reply->abort();
        });
        m_timer.start(API::timeout());
    }
    void stop() { m_timer.stop(); }
    bool timedOut() const { return m_timedOut; }

private:
    QTimer m_timer;
    bool m_timedOut = false;
};

// One exchange under the whole-request deadline. Qt's own transfer time-out only measures silence,
// so a server that trickles bytes would never time out; the timer aborts the reply instead.
QCoro::Task<RawReply> exchange(
    Verb verb, QNetworkRequest request, std::optional<QByteArray> body, Reader reader = Reader::Here)
{
    // A reply cut off by the application's end is a failure, whatever had arrived of it.
    RawReply closed;
    closed.status = API::kSocketFailureStatus;
    if (g_closed)
        co_return closed;
    if (reader == Reader::OffThread && verb == Verb::Get) {
        tearDownAtExit();
        RawReply raw = co_await api_exchange::getOffThread(std::move(request));
        if (g_closed)
            co_return closed;
        co_return raw;
    }
    QNetworkAccessManager &nam = API::network();
    ReplyPtr reply;
    if (verb == Verb::Get) {
        reply.reset(nam.get(request));
    } else {
        const QByteArray data = body.value_or(QByteArray());
        request.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *once = new OneShotBody(data, nullptr);
        reply.reset(nam.post(request, once));
        once->setParent(reply.get());
    }
    QNetworkReply *r = reply.get();
    ReplyDeadline deadline(r);
    QByteArray received;
    // A slice per turn while more has arrived than one slice: the rest follows on the next turn.
    QTimer more;
    more.setSingleShot(true);
    const auto take = [r, &received, &more]() {
        api_exchange::drain(r, received, kDrainSlice);
        if (r->bytesAvailable() > 0 && !more.isActive())
            more.start(0);
    };
    QObject::connect(&more, &QTimer::timeout, r, take);
    const QMetaObject::Connection reading = QObject::connect(r, &QNetworkReply::readyRead, r, take);
    co_await reply.get();
    deadline.stop();
    more.stop();
    QObject::disconnect(reading);
    if (g_closed)
        co_return closed;
    // What is left is taken a slice per turn, so the screens keep answering meanwhile.
    while (!deadline.timedOut() && r->isOpen() && r->bytesAvailable() > 0) {
        api_exchange::drain(r, received, kDrainSlice);
        if (r->bytesAvailable() > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    co_return api_exchange::readReply(reply.get(), deadline.timedOut(), std::move(received));
}

// The body as text in the charset the reply names; UTF-8 when it names none or one unknown here.
QString decodeText(const QByteArray &body, const QByteArray &contentType)
{
    static const QRegularExpression charsetRe(
        QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = charsetRe.match(QString::fromLatin1(contentType));
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

// The server's own failure text: a JSON object whose "message" is a non-empty text.
std::optional<QString> serverMessage(const QByteArray &body)
{
    if (body.isEmpty() || !json::depthWithin(std::string_view(body.constData(), size_t(body.size()))))
        return std::nullopt;
    const Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    const auto it = j.find("message");
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    const QString text = json::str(it->get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

// Percent-encodes the UTF-8 bytes of every character but the unreserved ones and those in `keep`.
QString percentEncode(const QString &value, const char *keep = "")
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : utf8) {
        if (isUnreserved(c) || (c != '\0' && std::strchr(keep, c))) {
            out += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
    }
    return QString::fromLatin1(out);
}

} // namespace

// --- envelopes ----------------------------------------------------------------------------------

GETAPIMessage GETAPIMessage::fromStatus(int statusCode)
{
    switch (statusCode) {
    case 200:
        return { QStringLiteral("success"), true };
    case 201:
        return { QStringLiteral("created"), true };
    case 204:
        return { QStringLiteral("no_content"), true };
    case 400:
        return { QStringLiteral("bad_request"), false };
    case 401:
        return { QStringLiteral("unauthorized"), false };
    case 403:
        return { QStringLiteral("forbidden"), false };
    case 404:
        return { QStringLiteral("not_found"), false };
    case 408:
        return { QStringLiteral("connection_timeout"), false };
    case 409:
        return { QStringLiteral("conflict"), false };
    case 500:
        return { QStringLiteral("internal_server_error"), false };
    case 600:
        return { QStringLiteral("you_are_no_internet_connection"), false };
    default:
        return { QStringLiteral("error"), false };
    }
}

GETResponse::GETResponse(int status) : statusCode(status)
{
    const GETAPIMessage m = GETAPIMessage::fromStatus(status);
    isSuccess = m.isSuccess;
    message = m.message;
}

POSTResponse::POSTResponse(int status) : statusCode(status), outcome(API::outcomeOf(status))
{
    const GETAPIMessage m = GETAPIMessage::fromStatus(status);
    isSuccess = m.isSuccess;
    message = m.message;
}

PostOutcome API::outcomeOf(int statusCode, bool neverSent)
{
    if (GETAPIMessage::fromStatus(statusCode).isSuccess)
        return PostOutcome::Done;
    // The connection was never made: nothing of the request reached the server.
    if (neverSent)
        return PostOutcome::NothingSaved;
    // Turned away before the server read the request (not signed in, too many requests): it acted on nothing.
    if (statusCode == 401 || statusCode == 429)
        return PostOutcome::NothingSaved;
    // The deadline ran out, the connection went after the request left, or no status came back at all: the server may
    // have acted on it.
    if (statusCode == kTimeoutStatus || statusCode == kSocketFailureStatus || statusCode == 0)
        return PostOutcome::Unknown;
    // The server failed while handling it, perhaps after it committed.
    if (statusCode >= 500 && statusCode <= 599)
        return PostOutcome::Unknown;
    return PostOutcome::Refused;
}

ODATAGETResponse::ODATAGETResponse(int status) : statusCode(status)
{
    const GETAPIMessage m = GETAPIMessage::fromStatus(status);
    isSuccess = m.isSuccess;
    message = m.message;
}

// --- operations ---------------------------------------------------------------------------------

QCoro::Task<GETResponse> API::GET(QString baseAddress, QString path)
{
    QNetworkRequest request = jsonRequest(baseAddress + path, true);
    const RawReply raw = co_await exchange(Verb::Get, std::move(request), std::nullopt);
    GETResponse r(raw.status);
    if (r.isSuccess)
        r.content = decodeText(raw.body, raw.contentType);
    co_return r;
}

namespace {
// A failure's message is the server's own text when the post had a body, or when the caller asks for it.
QCoro::Task<POSTResponse> postReading(
    QString baseAddress, QString path, std::optional<QString> body, bool serverMessageWithoutBody)
{
    // Arguments are built before the co_await: g++ 12 can destroy a temporary made by a conditional
    // expression inside a co_await twice.
    const bool hasBody = body && !body->isEmpty();
    std::optional<QByteArray> payload;
    if (hasBody)
        payload = body->toUtf8();
    QNetworkRequest request = jsonRequest(baseAddress + path, true);
    const RawReply raw = co_await exchange(Verb::Post, std::move(request), std::move(payload));
    POSTResponse r(raw.status);
    r.outcome = API::outcomeOf(raw.status, raw.neverSent);
    r.neverSent = raw.neverSent;
    if (r.isSuccess) {
        r.content = decodeText(raw.body, raw.contentType);
    } else if (hasBody || serverMessageWithoutBody) {
        if (const auto text = serverMessage(raw.body))
            r.message = *text;
    }
    co_return r;
}
} // namespace

QCoro::Task<POSTResponse> API::POST(QString baseAddress, QString path, std::optional<QString> body)
{
    co_return co_await postReading(std::move(baseAddress), std::move(path), std::move(body), false);
}

QCoro::Task<POSTResponse> api_post::withServerMessage(QString baseAddress, QString path)
{
    co_return co_await postReading(std::move(baseAddress), std::move(path), std::nullopt, true);
}

QCoro::Task<ODATAGETResponse> API::ODATA_GET(QString baseAddress, QString query)
{
    QNetworkRequest request = jsonRequest(baseAddress + query, true);
    RawReply raw = co_await exchange(Verb::Get, std::move(request), std::nullopt);
    ODATAGETResponse r(raw.status);
    if (!r.isSuccess)
        co_return r;
    Json j;
    try {
        j = json::parse(raw.body);
    } catch (const JsonError &) {
        j = Json(); // too deep or malformed: not a list
    }
    raw.body = QByteArray(); // a menu reply can be tens of megabytes
    if (!j.is_object())
        co_return ODATAGETResponse(0);
    const auto value = j.find("value");
    if (value == j.end() || value->is_null())
        co_return ODATAGETResponse(0);
    const auto count = j.find("@odata.count");
    if (count != j.end() && count->is_number_integer())
        r.count = count->get<int>();
    r.value = std::make_shared<const Json>(std::move(*value));
    co_return r;
}

QCoro::Task<ODATAGETResponse> API::ODATA_GET_RAW(QString baseAddress, QString query)
{
    QNetworkRequest request = jsonRequest(baseAddress + query, true);
    RawReply raw = co_await exchange(Verb::Get, std::move(request), std::nullopt, Reader::OffThread);
    ODATAGETResponse r(raw.status);
    if (r.isSuccess)
        r.body = std::move(raw.body);
    co_return r;
}

QString API::procedureBody(const QString &procedureName, const QString &procedureParameter)
{
    Json body = Json::object();
    body["procedure_name"] = json::write(procedureName);
    body["procedure_parameter"] = json::write(procedureParameter);
    return json::dump(body);
}

QCoro::Task<std::optional<QString>> API::STORE_PROCEDURE(QString procedureName, QString procedureParameter)
{
    const QString text = procedureBody(procedureName, procedureParameter);
    const POSTResponse r = co_await POST(App::localApi, QStringLiteral("GetData"), text);
    if (r.isSuccess)
        co_return r.content;
    App::error(translate(QStringLiteral("error")), QString::number(r.statusCode) + u' ' + translate(r.message));
    co_return std::nullopt;
}

QCoro::Task<GETResponse> API::CHECK_URL(QString address)
{
    QNetworkRequest request = jsonRequest(address + QStringLiteral("isClientAPIWork"), false);
    const RawReply raw = co_await exchange(Verb::Get, std::move(request), std::nullopt);
    co_return GETResponse(raw.status);
}

QCoro::Task<POSTResponse> API::RESIZEUPLOADIMAGE(QString address, QString filePath, QString fileName)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        co_return POSTResponse(kUploadFailureStatus);
    QImage image;
    if (!image.loadFromData(file.readAll()) || image.isNull())
        co_return POSTResponse(kUploadFailureStatus);
    const QImage resized = image.scaled(300, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!resized.save(&buffer, "JPEG"))
            co_return POSTResponse(kUploadFailureStatus);
    }

    // The name goes into a part header: quotes, backslashes and line breaks would end the header early.
    QString safeName = fileName;
    safeName.remove(QRegularExpression(QStringLiteral("[\"\\\\\\x00-\\x1F\\x7F]")));

    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(safeName).toUtf8());
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setBody(jpeg);
    multi->append(part);

    QNetworkRequest request { QUrl(address + QStringLiteral("upload")) };
    ReplyPtr reply(network().post(request, multi));
    multi->setParent(reply.get());
    // The same whole-request deadline as every other call, so a silent server never leaves a save waiting.
    ReplyDeadline deadline(reply.get());
    co_await reply.get();
    deadline.stop();
    if (g_closed)
        co_return POSTResponse(kSocketFailureStatus);
    if (deadline.timedOut())
        co_return POSTResponse(kTimeoutStatus);
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    co_return POSTResponse(status > 0 ? status : kUploadFailureStatus);
}

// --- settings and helpers -----------------------------------------------------------------------

std::chrono::milliseconds API::timeout()
{
    return g_timeout;
}

void API::setTimeout(std::chrono::milliseconds t)
{
    g_timeout = t;
}

QString API::encodePathSegment(const QString &value)
{
    return percentEncode(value);
}

QString API::encodeQueryValue(const QString &value)
{
    return percentEncode(value);
}

QString API::odataLiteral(const QString &value)
{
    // Quotes stay readable; everything else that could end the literal or the query option is encoded.
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + percentEncode(doubled, "'") + u'\'';
}

QString API::storedProcedureLiteral(const QString &value)
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("N'") + doubled + u'\'';
}

bool API::isSafeId(const QString &value)
{
    static const QRegularExpression integerRe(QStringLiteral("\\A-?[0-9]{1,18}\\z"));
    if (integerRe.match(value).hasMatch())
        return true;
    static const QRegularExpression uuidRe(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuidRe.match(value).hasMatch();
}

namespace {
// Runs at the start of the application's destructor: the manager outlives the event loop but must go
// before the application does, since its worker thread may still be handling the sockets of replies in
// flight (and so must the reader thread). Aborting them resumes their awaiting callers with a failure, so
// every chain of coroutines ends instead of staying suspended for good; callers check that their screens
// still exist.
void tearDownNetwork()
{
    g_closed = true;
    g_tearDownDue = false;
    api_exchange::closeReaderThread();
    QNetworkAccessManager *nam = std::exchange(g_network, nullptr);
    if (!nam)
        return;
    api_exchange::abortAll(*nam);
    delete nam;
}
} // namespace

QNetworkAccessManager &API::network()
{
    if (!g_network) {
        g_network = new QNetworkAccessManager;
        api_exchange::configure(*g_network);
        tearDownAtExit();
    }
    return *g_network;
}

QT_WARNING_POP
