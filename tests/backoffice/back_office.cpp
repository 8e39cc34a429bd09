/*
 * Plays the back office for tests: an HTTP server inside the process that records requests and can
 * be told to misbehave. Server turns an incoming call into a Request and passes it to handle()
 * with two callbacks, one that writes a reply and one that breaks the connection. handle() records
 * it and applies a matching fault; otherwise answer() asks the added routes and then the built-in
 * behaviour. Faults differ mainly in whether the request is still processed and what the client
 * gets to see. m_answersBeforeAway and m_away control a server that disappears and can return on
 * the same port.
 */
#include "back_office.h"

#include "std_text.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

using std_text::toStd;
using Json = nlohmann::ordered_json;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Other numbers still need a phrase for a well-formed status line: 418 gives "HTTP/1.1 418
    // Status".
    default:
        return "Status";
    }
}

// Builds the complete response by hand. With closes set, the client is told that the connection
// will not be reused.
QByteArray httpBytes(const BackOffice::Reply &reply, bool closes)
{
    // 1xx, 204 and 304 carry no body by definition.
    const bool bodyless = (reply.status >= 100 && reply.status < 200) || reply.status == 204 || reply.status == 304;
    const QByteArray body = bodyless ? QByteArray() : reply.body;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!bodyless) {
        out += "Content-Type: " + reply.contentType + "\r\n";
        // Gives the full length even for a cut reply. With a body of 10 bytes the header says 10
        // and only 5 follow, which lets the client notice that the answer is incomplete.
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    if (closes)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += reply.cut ? body.left(body.size() / 2) : body;
    return out;
}

// Methods outside the four, such as HEAD or PATCH, all become Other. Their real name survives in
// methodName, and rules for Any still match them.
BackOffice::Method toMethod(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return BackOffice::Method::Get;
    case QHttpServerRequest::Method::Post:
        return BackOffice::Method::Post;
    case QHttpServerRequest::Method::Put:
        return BackOffice::Method::Put;
    case QHttpServerRequest::Method::Delete:
        return BackOffice::Method::Delete;
    default:
        return BackOffice::Method::Other;
    }
}

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

} // namespace

// --- Request / Reply / Fault --------------------------------------------------------------------

QString BackOffice::Request::target() const
{
    // The form that requestsTo() compares when its argument contains a question mark; it uses the
    // decoded query.
    return query.isEmpty() ? path : path + u'?' + query;
}

// Names are compared without regard to case, as HTTP requires, and the first match wins. An absent
// header and one with an empty value both give an empty result; hasHeader() tells them apart.
QByteArray BackOffice::Request::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

bool BackOffice::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Splits the raw query because in the decoded one an escaped "&" inside a value would look like a
// separator. The first match wins, and an absent item gives an empty string.
QString BackOffice::Request::queryItem(const QString &name) const
{
    for (const auto &[k, v] : odata::splitQuery(rawQuery)) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

BackOffice::Json BackOffice::Request::json() const
{
    // The last argument turns exceptions off: an empty or invalid body gives a discarded value,
    // which the caller can detect with is_discarded().
    return Json::parse(body.toStdString(), nullptr, false);
}

BackOffice::Reply BackOffice::Reply::json(const Json &value, int status)
{
    return { status, QByteArray::fromStdString(value.dump()), "application/json; charset=utf-8" };
}

BackOffice::Reply BackOffice::Reply::text(const QByteArray &text, int status)
{
    return { status, text, "text/plain; charset=utf-8" };
}

BackOffice::Reply BackOffice::Reply::message(const QString &text, int status)
{
    Json j = Json::object();
    j["message"] = toStd(text);
    return json(j, status);
}

// The request is answered with this status without being processed, so it changes nothing on the
// server.
BackOffice::Fault BackOffice::Fault::withStatus(int status, const QByteArray &body)
{
    Fault f;
    f.kind = Kind::Status;
    f.status = status;
    f.body = body;
    return f;
}

BackOffice::Fault BackOffice::Fault::ofKind(Kind kind)
{
    Fault f;
    f.kind = kind;
    return f;
}

// The request is processed immediately and only the answer is held back, so a client that gives up
// waiting has still had its request carried out.
BackOffice::Fault BackOffice::Fault::delay(int ms)
{
    Fault f;
    f.kind = Kind::Delay;
    f.delayMs = ms;
    return f;
}

// Both times count from the arrival of the request, and status is reused to hold the gap between
// them. With 300 and 1000, the request is processed after 300 ms and answered 700 ms later.
// answerMs must not be below commitMs, since the gap becomes a timer interval.
BackOffice::Fault BackOffice::Fault::commitThenAnswer(int commitMs, int answerMs)
{
    Fault f;
    f.kind = Kind::SlowCommit;
    f.delayMs = commitMs;
    f.status = answerMs - commitMs;
    return f;
}

BackOffice::Fault BackOffice::Fault::drop()
{
    return ofKind(Kind::Drop);
}

// The request takes effect but the client sees only a broken connection, so from its side this
// looks the same as drop().
BackOffice::Fault BackOffice::Fault::keepThenDrop()
{
    return ofKind(Kind::KeepThenDrop);
}

BackOffice::Fault BackOffice::Fault::cutBody()
{
    return ofKind(Kind::CutBody);
}

// The connection breaks first and the request takes effect later: handle() puts it aside and calls
// commitLatePosts() after a following GET has been answered normally. A client that checks once
// whether its request arrived is told no, although it will be stored.
BackOffice::Fault BackOffice::Fault::lateCommit()
{
    return ofKind(Kind::LateCommit);
}

BackOffice::Fault BackOffice::Fault::keepThenStatus(int status, const QByteArray &body)
{
    Fault f = withStatus(status, body);
    // Replaces the kind set by withStatus(), so the request is processed before the given status
    // is sent.
    f.kind = Kind::KeepThenStatus;
    return f;
}

BackOffice::Fault BackOffice::Fault::keepNotTheRecord()
{
    // Reports success with a body that is not JSON, although the request was carried out. A client
    // that looks at the status alone would take it for a normal answer.
    return keepThenStatus(200, QByteArrayLiteral("<html><body>Service busy</body></html>"));
}

BackOffice::Fault BackOffice::Fault::malformedJson(int status)
{
    Fault f;
    f.kind = Kind::MalformedJson;
    f.status = status;
    return f;
}

// --- HTTP side ----------------------------------------------------------------------------------

class BackOffice::Server : public QAbstractHttpServer
{
public:
    // The owner is kept as a plain pointer; it holds this server in m_server and so outlives it.
    explicit Server(BackOffice *owner) : m_owner(owner) { }

protected:
    // Returns true on each path, meaning the request is taken care of, even if the answer follows
    // later from a timer.
    bool handleRequest(const QHttpServerRequest &req, QTcpSocket *socket) override
    {
        Request r;
        r.method = toMethod(req.method());
        r.methodName = methodName(req.method());
        const QUrl url = req.url();
        // The decoded path serves for matching rules and routes, the encoded one for telling
        // frozen replies apart. Both lose the same prefix: "/api/History/Save" becomes
        // "History/Save".
        QString path = url.path(QUrl::FullyDecoded);
        QByteArray rawPath = url.path(QUrl::FullyEncoded).toUtf8();
        if (path.startsWith(QLatin1String("/api/"), Qt::CaseInsensitive)) {
            path = path.mid(5);
            rawPath = rawPath.mid(5);
        } else if (path.startsWith(u'/')) {
            path = path.mid(1);
            rawPath = rawPath.mid(1);
        }
        r.path = path;
        r.rawPath = rawPath;
        r.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
        r.query = QUrl::fromPercentEncoding(r.rawQuery);
        r.headers = req.headers();
        r.body = req.body();

        // Gone away: a request on a connection still open finds nobody.
        if (m_owner->m_away) {
            socket->abort();
            return true;
        }
        // The reply is written straight to the socket: any status number can be answered, and a
        // late answer to a client that has gone away is simply not written.
        QPointer<QTcpSocket> guard(socket);
        // Replies can come from timers, when the socket or the whole BackOffice may be gone. Both
        // pointers turn null in that case.
        QPointer<BackOffice> owner(m_owner);
        m_owner->handle(
            r,
            [guard, owner](const Reply &reply) {
                // Decided when the answer is written, not when the request came in: a delayed
                // answer is counted if the countdown has started in the meantime. The value is -1
                // while no countdown runs.
                const bool closes = owner && owner->m_answersBeforeAway >= 0;
                if (guard && guard->state() == QAbstractSocket::ConnectedState) {
                    guard->write(httpBytes(reply, closes));
                    // disconnectFromHost() sends what is still buffered before closing, so the
                    // client receives the bytes just written; abort() would throw them away.
                    if (reply.cut || closes)
                        guard->disconnectFromHost();
                }
                // Comes after the write, so the last answer is on its way before the server goes.
                // An answer counts even if its client has left, while a dropped connection does
                // not.
                if (closes)
                    owner->answered();
            },
            [guard]() {
                if (guard)
                    guard->abort();
            });
        return true;
    }

    // Has nothing to do, since handleRequest() accepts each request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override { }

private:
    BackOffice *m_owner;
};

BackOffice::BackOffice(QObject *parent) : QObject(parent), m_server(std::make_unique<Server>(this))
{
    loadFixtures(false);
}

// Defined here because the unique_ptr to Server can be destroyed only where that class is
// complete.
BackOffice::~BackOffice() = default;

// Port 0 lets the system pick a free one; the result is the real port, or 0 on failure. Address
// and port are remembered for baseUrl() and listenAgain().
quint16 BackOffice::listen(const QHostAddress &address, quint16 port)
{
    m_port = m_server->listen(address, port);
    m_address = address;
    return m_port;
}

// With 2, the next two answers are sent with "Connection: close" and the server goes after the
// second. Zero or a negative number makes it go at once.
void BackOffice::goAwayAfter(int answers)
{
    m_answersBeforeAway = qMax(answers, 0);
    // The connections the client holds open are closed, so each request from now on comes on a connection of its own.
    for (QTcpServer *listener : m_server->servers()) {
        // The accepted sockets are children of their listener, which is how they are found here.
        for (QTcpSocket *socket : listener->findChildren<QTcpSocket *>())
            socket->disconnectFromHost();
    }
    if (m_answersBeforeAway == 0)
        goAway();
}

void BackOffice::answered()
{
    // The first test leaves both -1, no countdown, and 0, already gone, untouched.
    if (m_answersBeforeAway > 0 && --m_answersBeforeAway == 0)
        goAway();
}

void BackOffice::goAway()
{
    // Closing the listeners refuses new connections only. The flag lets handleRequest() break off
    // requests that arrive on connections still open.
    m_away = true;
    for (QTcpServer *listener : m_server->servers())
        listener->close();
}

// Takes the same port again so that the address clients already hold stays valid, and ends any
// countdown. False means that the port could not be taken back.
bool BackOffice::listenAgain()
{
    m_answersBeforeAway = -1;
    if (!m_away)
        return true;
    m_away = false;
    return m_server->listen(m_address, m_port) == m_port;
}

QString BackOffice::baseUrl() const
{
    QString host = m_address.toString();
    // A wildcard address is good for listening but not for connecting, so the loopback address is
    // given instead.
    if (m_address == QHostAddress::Any || m_address == QHostAddress::AnyIPv4 || m_address.isNull())
        host = QStringLiteral("127.0.0.1");
    // In a URL an IPv6 address needs brackets, or its colons would run into the one before the
    // port.
    if (m_address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    return QStringLiteral("http://%1:%2/api/").arg(host).arg(m_port);
}

// --- recording ----------------------------------------------------------------------------------

QList<BackOffice::Request> BackOffice::requestsTo(const QString &pathOrTarget) const
{
    QList<Request> out;
    // Without a question mark the query is ignored, so "shift" finds calls with any query. Unlike
    // the matching of faults and routes, this comparison is case-sensitive.
    const bool withQuery = pathOrTarget.contains(u'?');
    for (const Request &r : m_requests) {
        if ((withQuery ? r.target() : r.path) == pathOrTarget)
            out << r;
    }
    return out;
}

// Returns a copy, which stays valid after clear() or further requests.
std::optional<BackOffice::Request> BackOffice::lastRequest(const QString &pathOrTarget) const
{
    const QList<Request> hits = requestsTo(pathOrTarget);
    if (hits.isEmpty())
        return std::nullopt;
    return hits.last();
}

// Forgets only what was recorded. Faults, routes and requests waiting for a late commit stay.
void BackOffice::clear()
{
    m_requests.clear();
    m_uploads.clear();
}

// --- faults -------------------------------------------------------------------------------------

void BackOffice::failNext(const QString &path, const Fault &fault, Method method, int times)
{
    // A positive count marks a fault that is used up. At least one use is kept, so 0 behaves like
    // 1.
    m_faults.append({ path, method, fault, std::max(1, times) });
}

// A count of -1 marks a standing fault. It is added behind the existing ones and does not replace
// them: of two for the same path and method the earlier wins until clearFault() removes it.
void BackOffice::setFault(const QString &path, const Fault &fault, Method method)
{
    m_faults.append({ path, method, fault, -1 });
}

void BackOffice::clearFault(const QString &path)
{
    // Compares the text of the rule, not what it matches: clearing "Menu" leaves a rule for "*" or
    // for "Menu" with a query in place. Rules for all methods go, both counted and standing.
    m_faults.removeIf([&](const FaultRule &r) { return r.path.compare(path, Qt::CaseInsensitive) == 0; });
}

void BackOffice::clearFaults()
{
    m_faults.clear();
}

// The path ignores case, but a query in the rule must equal the whole decoded query. "Menu?a=1"
// matches "menu" with a=1, but not with a=1&b=2; a plain "Menu" matches both.
bool BackOffice::pathMatches(const QString &rulePath, const Request &request)
{
    if (rulePath == u"*")
        return true;
    const int q = rulePath.indexOf(u'?');
    if (q < 0)
        return rulePath.compare(request.path, Qt::CaseInsensitive) == 0;
    return rulePath.left(q).compare(request.path, Qt::CaseInsensitive) == 0 && rulePath.mid(q + 1) == request.query;
}

std::optional<BackOffice::Fault> BackOffice::takeFault(const Request &request)
{
    // One-shot faults first, in the order they were set; then standing ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_faults.size(); ++i) {
            FaultRule &rule = m_faults[i];
            // Pass 0 skips standing rules, whose count is -1, and pass 1 skips those with a
            // positive count.
            if ((pass == 0) != (rule.remaining > 0))
                continue;
            if (rule.method != Method::Any && rule.method != request.method)
                continue;
            if (!pathMatches(rule.path, request))
                continue;
            // Copied first, because rule refers into the list and is no longer valid after
            // removeAt().
            const Fault f = rule.fault;
            if (rule.remaining > 0 && --rule.remaining == 0)
                m_faults.removeAt(i);
            return f;
        }
    }
    return std::nullopt;
}

void BackOffice::route(const QString &path, Handler handler, Method method)
{
    // Put in front, so the newest route wins over older ones for the same path, and any route wins
    // over the built-in behaviour.
    m_routes.prepend({ path, method, std::move(handler) });
}

// --- dispatch -----------------------------------------------------------------------------------

void BackOffice::handle(const Request &request, std::function<void(const Reply &)> respond, std::function<void()> drop)
{
    m_requests.append(request);
    // Sent after recording but before the faults are looked up, so a directly connected slot can
    // still set a fault for this very request.
    Q_EMIT requestReceived(request);

    const std::optional<Fault> fault = takeFault(request);
    if (!fault && m_repliesFrozen && request.method == Method::Get) {
        // Built from the encoded parts, so targets that differ only in their escaping are kept as
        // separate entries.
        const QByteArray target = request.rawPath + '?' + request.rawQuery;
        auto it = m_frozenReplies.find(target);
        // The first GET for a target is really answered and its reply kept; later ones get that
        // copy, whatever has changed since. This path returns before commitLatePosts(), so late
        // requests stay pending while it is used.
        if (it == m_frozenReplies.end())
            it = m_frozenReplies.emplace(target, answer(request)).first;
        respond(it->second);
        return;
    }
    if (!fault) {
        respond(answer(request));
        // After the reply on purpose: this GET still shows the state without the late requests,
        // and the next one shows it with them.
        if (request.method == Method::Get)
            commitLatePosts();
        return;
    }
    switch (fault->kind) {
    case Fault::Kind::Status:
        respond({ fault->status, fault->body, "application/json; charset=utf-8" });
        break;
    case Fault::Kind::MalformedJson:
        respond({ fault->status, QByteArrayLiteral("{\"value\": [{\"id\": 1,"), "application/json; charset=utf-8" });
        break;
    case Fault::Kind::Drop:
        drop();
        break;
    case Fault::Kind::KeepThenDrop:
        // Called for its effect only; the reply is thrown away.
        answer(request);
        drop();
        break;
    case Fault::Kind::KeepThenStatus:
        answer(request);
        respond({ fault->status, fault->body, "application/json; charset=utf-8" });
        break;
    case Fault::Kind::CutBody: {
        Reply reply = answer(request);
        reply.cut = true;
        respond(reply);
        break;
    }
    case Fault::Kind::LateCommit:
        // Neither processed nor answered now, just kept for commitLatePosts().
        m_lateCommits.append(request);
        drop();
        break;
    case Fault::Kind::Delay: {
        // Computed before the wait, so the client later receives the state as it was when the
        // request arrived.
        const Reply reply = answer(request);
        QTimer::singleShot(fault->delayMs, this, [respond, reply]() { respond(reply); });
        break;
    }
    case Fault::Kind::SlowCommit:
        // Here the processing itself waits, so requests arriving in the meantime are handled
        // first. The lambda keeps its own copy of the request, and using this as context cancels
        // the timer if the object is destroyed.
        QTimer::singleShot(fault->delayMs, this, [this, request, respond, answerMs = fault->status]() {
            const Reply reply = answer(request);
            QTimer::singleShot(answerMs, this, [respond, reply]() { respond(reply); });
        });
        break;
    }
}

void BackOffice::setRepliesFrozen(bool frozen)
{
    m_repliesFrozen = frozen;
    // Cleared in both directions, so freezing again starts from current answers instead of old
    // ones.
    m_frozenReplies.clear();
}

// The first matching route answers, otherwise the built-in behaviour does. Exceptions become
// replies with a message: 400 for a bad query or JSON the handler cannot use, 500 for the rest.
// The specific types must be caught before std::exception, or their 400 would turn into 500.
BackOffice::Reply BackOffice::answer(const Request &request)
{
    try {
        for (const Route &r : m_routes) {
            if ((r.method == Method::Any || r.method == request.method) && pathMatches(r.path, request))
                return r.handler(request);
        }
        return builtIn(request);
    } catch (const odata::QueryError &e) {
        return Reply::message(QString::fromUtf8(e.what()), 400);
    } catch (const nlohmann::json::exception &e) {
        return Reply::message(QString::fromUtf8(e.what()), 400);
    } catch (const std::exception &e) {
        return Reply::message(QString::fromUtf8(e.what()), 500);
    }
}
