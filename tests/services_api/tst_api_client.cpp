// The server client against the test back office over real HTTP on loopback.

#include "back_office.h"
#include "fake_ui.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/api_service/api_exchange.h"
#include "models/test_registry.h"

#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Filled by captureMessage(). A Qt message handler is a plain function and cannot carry a list of
// its own, so the list sits at file level.
QStringList g_log;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

// A port on loopback that nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port; once the server is closed again, a connection to
    // that number is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// Answers with headers, then one body byte every 50 ms: never silent, never finished in time.
class TricklingServer : public QTcpServer
{
public:
    // The reply promises 100000 bytes and sends 20 a second, so it would take 5000 seconds, yet
    // the connection is silent for only about 50 ms at a time. A limit on idle time would not end
    // such a call; a limit on the whole exchange does.
    TricklingServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied. The sockets are children of this server and go when it does.
            while (QTcpSocket *s = nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [s]() {
                    s->readAll();
                    // A request may arrive in several pieces; the flag keeps later pieces from
                    // starting a second answer and a second timer.
                    if (s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
                    auto *t = new QTimer(s);
                    connect(t, &QTimer::timeout, s, [s]() { s->write(" "); });
                    t->start(50);
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(serverPort()); }
};

// Answers every request with the same raw bytes, and keeps what it was sent.
class RawServer : public QTcpServer
{
public:
    QByteArray received;

    explicit RawServer(QByteArray answer) : m_answer(std::move(answer))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s]() {
                    received += s->readAll();
                    s->write(m_answer);
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(serverPort()); }

private:
    QByteArray m_answer;
};

// The body of the one file part of a multipart request.
QByteArray multipartFile(const BackOffice::Request &r, QByteArray *partHeaders)
{
    // Works on the raw bytes: find the delimiter named in the Content-Type, then the blank line
    // after the part's headers, then the next delimiter. If one of them is not found, the result
    // is empty and partHeaders keeps its old value.
    const QByteArray type = r.header("Content-Type");
    const int b = type.indexOf("boundary=");
    if (b < 0)
        return {};
    // The name and its equals sign take 9 characters. What follows up to the end of the header is
    // taken as the boundary, so it has to be the last parameter; quotes around it do not belong to
    // the delimiter used in the body.
    QByteArray boundary = type.mid(b + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const int start = r.body.indexOf(QByteArray("--" + boundary));
    const int headersEnd = r.body.indexOf("\r\n\r\n", start);
    // The line break before the closing delimiter belongs to the delimiter, so it is searched for
    // together with it and stays out of the file bytes.
    const int end = r.body.indexOf(QByteArray("\r\n--" + boundary), headersEnd);
    if (start < 0 || headersEnd < 0 || end < 0)
        return {};
    *partHeaders = r.body.mid(start, headersEnd - start);
    // Skips the 4 bytes that end the headers: with headersEnd 100 and end 150 the file is the 46
    // bytes from 104 to 149.
    return r.body.mid(headersEnd + 4, end - headersEnd - 4);
}

} // namespace

// Makes the client's calls against HTTP servers in the same process and checks both ends: the
// response the caller gets and the request the server recorded. init() gives each test and data
// row a new BackOffice and a reset App state; a typical test then sets a route or a fault, waits
// for the coroutine and compares. QCoro::waitFor() runs an event loop meanwhile, which lets
// servers living in this thread answer. The signed-in user, App::localApi, the time-out and the
// body hook are shared by the process, so a test that changes one depends on init(), cleanup() or
// its own reset.
class TstApiClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackOffice> bo;
    QString base;

    // Writes the user straight into the App state, without a sign-in request. The password holds a
    // colon, so the Basic header is tested with a value in which only the first colon separates
    // name and password.
    void signIn()
    {
        App::currentUser = UserModel {};
        App::currentUser.id = 2;
        App::currentUser.username = QStringLiteral("sokha");
        App::currentUser.password = QStringLiteral("s0kha:pass");
    }

private Q_SLOTS:
    void initTestCase() { Language::setCurrent(QStringLiteral("en")); }

    // The address is set after the App state is reset. App::localApi matters for
    // API::STORE_PROCEDURE, which takes no address; the other calls in these tests are given one
    // directly.
    void init()
    {
        App::resetForTests();
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        base = bo->baseUrl();
        App::localApi = base;
    }

    void cleanup()
    {
        // The time-out belongs to the whole client, not to one call, and some tests shorten it to
        // a few hundred milliseconds. Restoring it here also covers a test that stops at a failed
        // check.
        API::setTimeout(20s);
        bo.reset();
    }

    // --- status table -------------------------------------------------------------------------

    void statusTable_data()
    {
        // Only 200, 201 and 204 count as success. A range test from 200 to 299 would wrongly let
        // the rows 202, 203 and 206 through.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("200") << 200 << true << "success";
        QTest::newRow("201") << 201 << true << "created";
        QTest::newRow("204") << 204 << true << "no_content";
        QTest::newRow("202 is not a success") << 202 << false << "error";
        QTest::newRow("203") << 203 << false << "error";
        QTest::newRow("206") << 206 << false << "error";
        QTest::newRow("400") << 400 << false << "bad_request";
        QTest::newRow("401") << 401 << false << "unauthorized";
        QTest::newRow("403") << 403 << false << "forbidden";
        QTest::newRow("404") << 404 << false << "not_found";
        QTest::newRow("408 from the server") << 408 << false << "connection_timeout";
        QTest::newRow("409") << 409 << false << "conflict";
        QTest::newRow("418") << 418 << false << "error";
        QTest::newRow("500") << 500 << false << "internal_server_error";
        QTest::newRow("503") << 503 << false << "error";
    }

    void statusTable()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(QString, message);
        const QByteArray body = "{\"value\":[{\"id\":1}],\"message\":\"\"}";
        // The handler holds references to locals, so requests to this route have to be finished
        // before the function returns; the waits below see to that.
        bo->route(QStringLiteral("Probe"), [&](const BackOffice::Request &) {
            return BackOffice::Reply { status, body, "application/json" };
        });
        const QByteArray expectedContent = status == 204 ? QByteArray() : body;

        const GETResponse g = QCoro::waitFor(API::GET(base, QStringLiteral("Probe")));
        QCOMPARE(g.statusCode, status);
        QCOMPARE(g.isSuccess, success);
        QCOMPARE(g.message, message);
        QCOMPARE(g.content, success ? QString::fromUtf8(expectedContent) : QString());

        const POSTResponse p = QCoro::waitFor(API::POST(base, QStringLiteral("Probe"), QStringLiteral("{\"a\":1}")));
        QCOMPARE(p.statusCode, status);
        QCOMPARE(p.isSuccess, success);
        QCOMPARE(p.message, message);
        QCOMPARE(p.content, success ? QString::fromUtf8(expectedContent) : QString());

        const ODATAGETResponse o = QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Probe")));
        if (status == 204) {
            // A success without a body has no "value": a failed query read.
            QCOMPARE(o.statusCode, 0);
            QCOMPARE(o.isSuccess, false);
            QCOMPARE(o.message, QStringLiteral("error"));
        } else {
            QCOMPARE(o.statusCode, status);
            QCOMPARE(o.isSuccess, success);
            QCOMPARE(o.message, message);
            // The value comes decoded, so it is written back to text for the comparison. A failed
            // status leaves it unset although the reply held a readable one.
            QCOMPARE(o.value ? json::dump(*o.value) : QString(), success ? QStringLiteral("[{\"id\":1}]") : QString());
        }

        // The check has a path of its own and does not touch the Probe route, so it gives 200 in
        // every row; the text of the reply is not handed over.
        const GETResponse c = QCoro::waitFor(API::CHECK_URL(base));
        QCOMPARE(c.statusCode, 200);
        QCOMPARE(c.content, QString());
    }

    // A redirect is a failure, never followed: it would take the authorization to another address.
    void redirectsAreNotFollowed()
    {
        // Signed in, so that there is an authorization header which a followed redirect could
        // carry along.
        signIn();
        RawServer redirecting(
            "HTTP/1.1 302 Found\r\nLocation: " + bo->baseUrl().toUtf8() + "SaleStatus\r\nContent-Length: 0\r\n\r\n");
        const GETResponse r = QCoro::waitFor(API::GET(redirecting.base(), QStringLiteral("SaleStatus")));
        QCOMPARE(r.statusCode, 302);
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.message, QStringLiteral("error"));
        QVERIFY(bo->requests().isEmpty());
    }

    // The client keeps nothing between calls: a cookie the server sets is never sent back, whichever
    // network manager (the screens' thread's or the reader thread's) made either call.
    void cookiesAreNeitherKeptNorSent()
    {
        signIn();
        RawServer server("HTTP/1.1 200 OK\r\nSet-Cookie: session=abc; Path=/\r\nContent-Type: application/json\r\n"
                         "Content-Length: 12\r\n\r\n{\"value\":[]}");
        // The order matters: GET and the raw read use different network managers, and both are
        // called again after a reply that set the cookie, the raw read directly and GET with two
        // raw reads in between.
        QVERIFY(QCoro::waitFor(API::GET(server.base(), QStringLiteral("SaleStatus"))).isSuccess);
        QVERIFY(QCoro::waitFor(API::ODATA_GET_RAW(server.base(), QStringLiteral("Menu"))).isSuccess);
        QVERIFY(QCoro::waitFor(API::ODATA_GET_RAW(server.base(), QStringLiteral("Menu"))).isSuccess);
        QVERIFY(QCoro::waitFor(API::GET(server.base(), QStringLiteral("SaleStatus"))).isSuccess);
        // Without this count the next check would also pass if no request had arrived.
        QCOMPARE(server.received.count("GET /api/"), 4);
        QVERIFY2(!server.received.toLower().contains("cookie"), server.received.constData());
    }

    void localCodesOfTheTable()
    {
        // The client sets 600, 700 and 0 itself, for no connection, a failed upload and a query
        // reply it cannot use; they are not HTTP statuses from a server.
        QCOMPARE(GETAPIMessage::fromStatus(600).message, QStringLiteral("you_are_no_internet_connection"));
        QCOMPARE(GETAPIMessage::fromStatus(600).isSuccess, false);
        QCOMPARE(GETAPIMessage::fromStatus(700).message, QStringLiteral("error"));
        QCOMPARE(GETAPIMessage::fromStatus(0).message, QStringLiteral("error"));
        QCOMPARE(POSTResponse(0).content, QString());
        QCOMPARE(ODATAGETResponse(200).count, 0);
    }

    // --- time-out and socket failures ---------------------------------------------------------

    void transportFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Five operations times four failures give 20 rows. The kind of failure alone decides the
        // result: too slow is 408, no usable connection is 600, whichever call was made.
        for (const char *op : { "GET", "POST", "ODATA_GET", "ODATA_GET_RAW", "CHECK_URL" }) {
            QTest::addRow("%s delayed reply", op) << op << "delay" << 408 << "connection_timeout";
            QTest::addRow("%s trickling reply", op) << op << "trickle" << 408 << "connection_timeout";
            QTest::addRow("%s refused connection", op) << op << "refused" << 600 << "you_are_no_internet_connection";
            QTest::addRow("%s dropped connection", op) << op << "drop" << 600 << "you_are_no_internet_connection";
        }
    }

    void transportFailures()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        QFETCH(int, status);
        QFETCH(QString, message);

        API::setTimeout(400ms);
        TricklingServer trickle;
        QString address = base;
        // The star applies the fault to all paths, which is needed because CHECK_URL asks for a
        // path of its own and not for Menu.
        if (failure == u"delay")
            bo->setFault(QStringLiteral("*"), BackOffice::Fault::delay(5000));
        else if (failure == u"drop")
            bo->setFault(QStringLiteral("*"), BackOffice::Fault::drop());
        else if (failure == u"refused")
            address = QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort());
        else if (failure == u"trickle")
            address = trickle.base();

        int got = -1;
        QString gotMessage;
        if (operation == u"GET") {
            const auto r = QCoro::waitFor(API::GET(address, QStringLiteral("Menu")));
            got = r.statusCode;
            gotMessage = r.message;
            QVERIFY(!r.isSuccess);
        } else if (operation == u"POST") {
            const auto r = QCoro::waitFor(API::POST(address, QStringLiteral("Sale/Save"), QStringLiteral("{}")));
            got = r.statusCode;
            gotMessage = r.message;
            QVERIFY(!r.isSuccess);
        } else if (operation == u"ODATA_GET") {
            const auto r = QCoro::waitFor(API::ODATA_GET(address, QStringLiteral("Menu")));
            got = r.statusCode;
            gotMessage = r.message;
            QVERIFY(!r.isSuccess);
        } else if (operation == u"ODATA_GET_RAW") {
            const auto r = QCoro::waitFor(API::ODATA_GET_RAW(address, QStringLiteral("Menu")));
            got = r.statusCode;
            gotMessage = r.message;
            QVERIFY(!r.isSuccess);
            QVERIFY(r.body.isEmpty());
        } else {
            const auto r = QCoro::waitFor(API::CHECK_URL(address));
            got = r.statusCode;
            gotMessage = r.message;
            QVERIFY(!r.isSuccess);
        }
        QCOMPARE(got, status);
        QCOMPARE(gotMessage, message);
    }

    // --- query reads --------------------------------------------------------------------------

    void queryReads_data()
    {
        // All these replies go out with HTTP 200, so a status of 0 in a row is the client's own
        // verdict: a reply without a usable value is a failed read, and its count is dropped too,
        // as in the row with a null value and count 3.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("count");
        QTest::newRow("empty value with count 0")
            << QByteArray("{\"@odata.count\":0,\"value\":[]}") << 200 << "[]" << 0;
        // The number stays 2.0 instead of becoming 2, and the escaped u1780 comes out as the
        // character itself.
        QTest::newRow("value and count") << QByteArray(
            "{\"value\":[{\"a\":2.0},{\"b\":\"\\u1780\"}],\"@odata.count\":41}")
                                         << 200 << QString::fromUtf8("[{\"a\":2.0},{\"b\":\"\u1780\"}]") << 41;
        QTest::newRow("no count") << QByteArray("{\"value\":[1]}") << 200 << "[1]" << 0;
        QTest::newRow("no value") << QByteArray("{\"items\":[]}") << 0 << "" << 0;
        QTest::newRow("value null") << QByteArray("{\"value\":null,\"@odata.count\":3}") << 0 << "" << 0;
        QTest::newRow("not an object") << QByteArray("[1,2]") << 0 << "" << 0;
        QTest::newRow("malformed") << QByteArray("{\"value\": [{\"id\": 1,") << 0 << "" << 0;
        QTest::newRow("empty body") << QByteArray() << 0 << "" << 0;
        // The object and the 63 lists inside it make 64 levels, which are still read. The next row
        // goes far beyond that and has to come back as an ordinary failed read.
        QTest::newRow("value nested 64 deep")
            << QByteArray("{\"value\":" + QByteArray(63, '[') + QByteArray(63, ']') + "}") << 200
            << QString(QString(63, u'[') + QString(63, u']')) << 0;
        QTest::newRow("value nested 10,000 deep")
            << QByteArray("{\"value\":" + QByteArray(10000, '[') + QByteArray(10000, ']') + "}") << 0 << "" << 0;
    }

    void queryReads()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, content);
        QFETCH(int, count);
        bo->route(QStringLiteral("Probe"), [&](const BackOffice::Request &) {
            return BackOffice::Reply { 200, reply, "application/json" };
        });
        const ODATAGETResponse r = QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Probe?$top=20&$skip=0")));
        QCOMPARE(r.statusCode, status);
        QCOMPARE(r.isSuccess, status == 200);
        QCOMPARE(r.message, status == 200 ? QStringLiteral("success") : QStringLiteral("error"));
        // The value is handed over decoded; it is not written back to text.
        QCOMPARE(r.value ? json::dump(*r.value) : QString(), content);
        QVERIFY(r.content.isEmpty());
        QCOMPARE(r.count, count);
        QCOMPARE(bo->requests().last().target(), QStringLiteral("Probe?$top=20&$skip=0"));
    }

    // A reference reply is taken out of the network buffers on another thread, whole and with the request's
    // headers, and its bytes are handed over as they came (here several megabytes, so they arrive in many
    // pieces); the screens' thread only sees the finished reply.
    void rawQueryReadTakesTheBytesOffThisThread()
    {
        signIn();
        QByteArray body = "{\"value\":[";
        for (int i = 0; body.size() < 2 * 1024 * 1024; ++i)
            body += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"\u1780 menu " + QByteArray::number(i) + "\"},";
        body.chop(1);
        body += "]}";
        bo->route(QStringLiteral("Probe"), [&](const BackOffice::Request &) {
            return BackOffice::Reply { 200, body, "application/json" };
        });
        // The hook runs in the thread that reads the body, so the set is shared between threads
        // and needs the lock.
        QMutex mutex;
        QSet<QThread *> readers;
        api_exchange::setBodyReadHook([&]() {
            const QMutexLocker lock(&mutex);
            readers.insert(QThread::currentThread());
        });
        const ODATAGETResponse r = QCoro::waitFor(API::ODATA_GET_RAW(base, QStringLiteral("Probe?$top=2")));
        // Takes the threads seen so far and empties the set, so that the plain read below is
        // recorded on its own. The raw read has finished by now.
        const QSet<QThread *> rawReaders = std::exchange(readers, {});
        // A plain query read is decoded here, so it is read here: the hook sees this thread then.
        const ODATAGETResponse plain = QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Probe?$top=2")));
        // The hook refers to mutex and readers in this function, so it is removed before the first
        // check that could leave the function early.
        api_exchange::setBodyReadHook({});
        QVERIFY(plain.isSuccess);
        QCOMPARE(readers, QSet<QThread *> { QThread::currentThread() });

        QCOMPARE(r.statusCode, 200);
        QVERIFY(r.isSuccess);
        QVERIFY(r.body == body);
        // The buffer must have at least kBodyPadding spare bytes behind the reply; a change that
        // shrinks it to the exact size would fail here.
        QVERIFY(r.body.capacity() >= body.size() + API::kBodyPadding);
        // One thread does all the reading, however many pieces the reply arrives in, and it is not
        // the one that waits.
        QCOMPARE(rawReaders.size(), 1);
        QVERIFY(!rawReaders.contains(QThread::currentThread()));
        // Both go out alike, headers and all.
        QCOMPARE(bo->requests().size(), 2);
        QCOMPARE(bo->requests().first().target(), QStringLiteral("Probe?$top=2"));
        QVERIFY(!bo->requests().first().header("authorization").isEmpty());
        QCOMPARE(bo->requests().first().headers, bo->requests().last().headers);
    }

    void queryReadOfFixtures()
    {
        const ODATAGETResponse r = QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Menu?$count=true&$top=2")));
        QVERIFY(r.isSuccess);
        // The count is that of the whole collection, while $top limits the returned list to 2
        // entries, so neither number may be derived from the other.
        QCOMPARE(r.count, int(bo->collection(QStringLiteral("Menu")).size()));
        QVERIFY(r.value);
        QCOMPARE(r.value->size(), std::size_t(2));
    }

    // --- POST ---------------------------------------------------------------------------------

    void postMessageRule_data()
    {
        // On a failed POST that carried a body, a non-empty text in the top-level message member
        // replaces the key from the status table. Otherwise the key stays; the rows after the
        // first go through such cases one by one.
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server message") << true << "{\"id\":1}" << 409
                                        << QByteArray("{\"message\":\"Table is locked\"}") << "Table is locked";
        QTest::newRow("empty message") << true << "{}" << 400 << QByteArray("{\"message\":\"\"}") << "bad_request";
        QTest::newRow("message not a text") << true << "{}" << 400 << QByteArray("{\"message\":5}") << "bad_request";
        QTest::newRow("no message member")
            << true << "{}" << 500 << QByteArray("{\"error\":\"x\"}") << "internal_server_error";
        QTest::newRow("a list") << true << "{}" << 500 << QByteArray("[{\"message\":\"x\"}]")
                                << "internal_server_error";
        QTest::newRow("not JSON") << true << "{}" << 500 << QByteArray("Server Error") << "internal_server_error";
        QTest::newRow("empty reply") << true << "{}" << 404 << QByteArray() << "not_found";
        // The message stands readable at the start, but the reply as a whole is nested too deeply
        // to be accepted, so the status key is used.
        QTest::newRow("nested 10,000 deep")
            << true << "{}" << 500
            << QByteArray("{\"message\":\"x\",\"detail\":" + QByteArray(10000, '[') + QByteArray(10000, ']') + "}")
            << "internal_server_error";
        QTest::newRow("no body: message not read")
            << false << "" << 409 << QByteArray("{\"message\":\"Table is locked\"}") << "conflict";
        QTest::newRow("empty body: message not read")
            << true << "" << 409 << QByteArray("{\"message\":\"Table is locked\"}") << "conflict";
        QTest::newRow("success keeps the key")
            << true << "{}" << 200 << QByteArray("{\"message\":\"saved\"}") << "success";
    }

    void postMessageRule()
    {
        QFETCH(bool, withBody);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        bo->route(QStringLiteral("Probe"), [&](const BackOffice::Request &) {
            return BackOffice::Reply { status, reply, "application/json" };
        });
        // No body and an empty body are different arguments, but both send zero bytes and both
        // leave the server's message unread.
        const POSTResponse r = QCoro::waitFor(API::POST(
            base, QStringLiteral("Probe"), withBody ? std::optional<QString>(body) : std::optional<QString>()));
        QCOMPARE(r.message, message);
        QCOMPARE(r.statusCode, status);

        const auto sent = bo->lastRequest(QStringLiteral("Probe"));
        QVERIFY(sent);
        QCOMPARE(sent->methodName, QStringLiteral("POST"));
        QCOMPARE(sent->body, body.toUtf8());
        QCOMPARE(sent->header("Content-Type"), QByteArray("application/json"));
    }

    void postSendsTheBodyAsUtf8()
    {
        const QString body = QString::fromUtf8("{\"note\":\"\u1780\u17D2\u179A\u17BB\u1798 \\\"x\\\"\"}");
        const POSTResponse r = QCoro::waitFor(API::POST(base, QStringLiteral("Note/Save"), body));
        QVERIFY(r.isSuccess);
        QCOMPARE(bo->lastRequest(QStringLiteral("Note/Save"))->body, body.toUtf8());
    }

    // --- addresses, text and encoding ---------------------------------------------------------

    void joinsBaseAndPathWithoutCorrection()
    {
        // Without its last slash the base ends in /api, and joining it to Menu as plain text makes
        // /apiMenu. The client adds no slash, and the server answers 404.
        const GETResponse r = QCoro::waitFor(API::GET(base.chopped(1), QStringLiteral("Menu")));
        QCOMPARE(r.statusCode, 404);
        QCOMPARE(bo->requests().last().path, QStringLiteral("apiMenu"));

        const POSTResponse p
            = QCoro::waitFor(API::POST(base, QStringLiteral("Sale/Save?is_edit=false"), QStringLiteral("{}")));
        QCOMPARE(bo->requests().last().target(), QStringLiteral("Sale/Save?is_edit=false"));
        QVERIFY(p.statusCode != 0);
    }

    void unusableAddressIsAFailureEnvelope()
    {
        // An empty base leaves the bare word Menu, which names no server. The caller gets an
        // ordinary failed response and no request is sent.
        const GETResponse r = QCoro::waitFor(API::GET(QString(), QStringLiteral("Menu")));
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.message, QStringLiteral("error"));
        QVERIFY(bo->requests().isEmpty());
    }

    void textDecodedByTheNamedCharset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        // The byte e9 is a whole character in Latin-1 but incomplete as UTF-8, so this row fails
        // if the named charset is ignored.
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << QByteArray("text/plain; charset=ISO-8859-1")
                                 << QString::fromUtf8("caf\u00e9");
        QTest::newRow("quoted utf-8") << QByteArray("\xe1\x9e\x80") << QByteArray("text/plain; charset=\"utf-8\"")
                                      << QString::fromUtf8("\u1780");
        QTest::newRow("no charset: utf-8")
            << QByteArray("\xe1\x9e\x80") << QByteArray("application/json") << QString::fromUtf8("\u1780");
        QTest::newRow("unknown charset: utf-8")
            << QByteArray("\xe1\x9e\x80") << QByteArray("text/plain; charset=x-none") << QString::fromUtf8("\u1780");
    }

    void textDecodedByTheNamedCharset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        bo->route(QStringLiteral("Probe"), [&](const BackOffice::Request &) {
            return BackOffice::Reply { 200, bytes, contentType };
        });
        QCOMPARE(QCoro::waitFor(API::GET(base, QStringLiteral("Probe"))).content, text);
    }

    // Four helpers for four places: a path segment and a query value are percent-encoded, an OData
    // literal is quoted first and then percent-encoded, and a stored procedure literal is only
    // quoted, because it travels in a JSON body and not in an address.
    void encodingHelpers_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("segment: uuid unchanged") << "segment"
                                                 << "5a000001-0000-4000-8000-000000000001"
                                                 << "5a000001-0000-4000-8000-000000000001";
        QTest::newRow("segment: code unchanged") << "segment"
                                                 << "CARD_0012.a~"
                                                 << "CARD_0012.a~";
        QTest::newRow("segment: separators") << "segment"
                                             << "a/b?c#d"
                                             << "a%2Fb%3Fc%23d";
        // Dots stay as they are, but the encoded slash keeps the two dots from standing as a
        // segment of their own, so the address cannot climb a level.
        QTest::newRow("segment: dot-dot stays one segment") << "segment"
                                                            << "../x"
                                                            << "..%2Fx";
        QTest::newRow("segment: blank and percent") << "segment"
                                                    << "50 %"
                                                    << "50%20%25";
        QTest::newRow("segment: khmer") << "segment" << QString::fromUtf8("\u1780") << "%E1%9E%80";
        // A plus in a query is commonly read as a blank, so it has to go out as %2B.
        QTest::newRow("query: ampersand, equals, plus") << "query"
                                                        << "a&b=c+d"
                                                        << "a%26b%3Dc%2Bd";
        QTest::newRow("query: plain keyword") << "query"
                                              << "noodle"
                                              << "noodle";
        QTest::newRow("odata: plain") << "odata"
                                      << "Cash"
                                      << "'Cash'";
        QTest::newRow("odata: quote doubled") << "odata"
                                              << "O'Brien"
                                              << "'O''Brien'";
        // Two steps are at work. Doubling the quote keeps the literal from closing early, and
        // encoding & as %26 keeps the server from seeing a new option; without either step the
        // rest of the value would become part of the query.
        QTest::newRow("odata: cannot end the option") << "odata"
                                                      << "x' or 1 eq 1&$top=1"
                                                      << "'x''%20or%201%20eq%201%26%24top%3D1'";
        QTest::newRow("procedure: plain") << "procedure"
                                          << "2026-01-15"
                                          << "N'2026-01-15'";
        QTest::newRow("procedure: quote doubled") << "procedure"
                                                  << "a'); drop table x; --"
                                                  << "N'a''); drop table x; --'";
        QTest::newRow("procedure: khmer kept")
            << "procedure" << QString::fromUtf8("\u1780") << QString::fromUtf8("N'\u1780'");
    }

    void encodingHelpers()
    {
        QFETCH(QString, helper);
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        if (helper == u"segment")
            QCOMPARE(API::encodePathSegment(value), encoded);
        else if (helper == u"query")
            QCOMPARE(API::encodeQueryValue(value), encoded);
        else if (helper == u"odata")
            QCOMPARE(API::odataLiteral(value), encoded);
        else
            QCOMPARE(API::storedProcedureLiteral(value), encoded);
    }

    // What the server decodes is exactly the value, whatever it holds.
    void encodedValuesArriveIntact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "plain";
        QTest::newRow("blank") << "A B";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("query characters") << "a?b#c&d=e+f";
        // The text already looks encoded. It has to go out as 50%2525; sent as it is, the server
        // would decode it to 50%.
        QTest::newRow("percent") << "50%25";
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("khmer") << QString::fromUtf8("\u1780\u17D2\u179A\u17BB\u1798");
        // Outside the 16-bit range: two UTF-16 units in the QString, but one character of four
        // bytes, %F0%9F%8D%B5, in the address.
        QTest::newRow("emoji") << QString::fromUtf8("tea \U0001F375");
    }

    void encodedValuesArriveIntact()
    {
        QFETCH(QString, value);
        // The same value goes into the path and into the query, because the two places have
        // different characters to protect and are checked separately below.
        QCoro::waitFor(API::GET(base,
            QStringLiteral("Customer/Code/") + API::encodePathSegment(value) + QStringLiteral("?keyword=")
                + API::encodeQueryValue(value)));
        const BackOffice::Request r = bo->requests().last();
        QCOMPARE(r.path, QStringLiteral("Customer/Code/") + value);
        QCOMPARE(r.queryItem(QStringLiteral("keyword")), value);

        QCoro::waitFor(
            API::ODATA_GET(base, QStringLiteral("Customer?$filter=customer_code eq ") + API::odataLiteral(value)));
        // Decoding the address removes the percent signs but not the doubled quotes, which belong
        // to the filter language: O'Brien arrives as 'O''Brien'.
        QString quoted = value;
        quoted.replace(u'\'', QStringLiteral("''"));
        QCOMPARE(bo->requests().last().queryItem(QStringLiteral("$filter")),
            QStringLiteral("customer_code eq '") + quoted + u'\'');
    }

    void safeIds_data()
    {
        // Only a bare UUID or a whole number passes, and the match has to cover the whole text: a
        // good start with something after it is refused.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("safe");
        QTest::newRow("uuid") << "5a000001-0000-4000-8000-000000000001" << true;
        QTest::newRow("upper-case uuid") << "5A000001-0000-4000-8000-00000000000F" << true;
        QTest::newRow("all-zero uuid") << "00000000-0000-0000-0000-000000000000" << true;
        QTest::newRow("integer") << "42" << true;
        QTest::newRow("negative integer") << "-1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("braced uuid") << "{5a000001-0000-4000-8000-000000000001}" << false;
        QTest::newRow("injection") << "1 or 1 eq 1" << false;
        QTest::newRow("uuid with tail") << "5a000001-0000-4000-8000-000000000001&$top=1" << false;
        QTest::newRow("decimal") << "1.5" << false;
        // A pattern that ends in $ also matches before a final line break, so this row catches a
        // match that is not anchored at the very end.
        QTest::newRow("trailing newline") << "42\n" << false;
    }

    void safeIds()
    {
        QFETCH(QString, value);
        QFETCH(bool, safe);
        QCOMPARE(API::isSafeId(value), safe);
    }

    // --- authorization ------------------------------------------------------------------------

    void authorizationOnlyWhenSignedIn()
    {
        // Covers a GET, a POST with and without a body, and a query read, so that the header rule
        // is checked for these kinds of call alike.
        const auto sendAll = [&]() {
            QCoro::waitFor(API::GET(base, QStringLiteral("SaleStatus")));
            QCoro::waitFor(API::POST(base, QStringLiteral("History/Save"), QStringLiteral("{}")));
            QCoro::waitFor(API::POST(base, QStringLiteral("SendSyncRequest")));
            QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Menu")));
        };

        sendAll();
        QCOMPARE(bo->requests().size(), 4);
        for (const auto &r : bo->requests()) {
            QVERIFY2(!r.hasHeader("authorization"), qPrintable(r.path));
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        }

        signIn();
        bo->clear();
        sendAll();
        // Name and password are joined by a colon and encoded in Base64; the second colon belongs
        // to the password and stays as it is.
        const QByteArray expected = "Basic " + QByteArray("sokha:s0kha:pass").toBase64();
        QCOMPARE(bo->requests().size(), 4);
        for (const auto &r : bo->requests())
            QCOMPARE(r.header("authorization"), expected);

        // The server check never carries it.
        bo->clear();
        // The user is still signed in here, so the absent header comes from the call itself and
        // not from an empty user.
        QVERIFY(QCoro::waitFor(API::CHECK_URL(base)).isSuccess);
        QCOMPARE(bo->requests().last().path, QStringLiteral("isClientAPIWork"));
        QVERIFY(!bo->requests().last().hasHeader("authorization"));
        QCOMPARE(bo->requests().last().header("Content-Type"), QByteArray("application/json"));

        // Cleared on sign-out: later calls carry none.
        App::currentUser = UserModel {};
        bo->clear();
        // The header follows App::currentUser at the time of the call; a value kept from an
        // earlier call would show up here.
        QCoro::waitFor(API::GET(base, QStringLiteral("SaleStatus")));
        QVERIFY(!bo->requests().last().hasHeader("authorization"));
    }

    void credentialsNeverLogged()
    {
        signIn();
        g_log.clear();
        // Everything the client side may say; the test server's own request dump is the peer's, not ours.
        QLoggingCategory::setFilterRules(
            QStringLiteral("*.debug=true\n*.info=true\nqt.httpserver*.debug=false\nqt.httpserver*.info=false"));
        // Messages go into g_log from here on instead of to the console. The earlier handler is
        // kept so that it can be put back.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

        QCoro::waitFor(API::GET(base, QStringLiteral("SaleStatus")));
        QCoro::waitFor(API::POST(base, QStringLiteral("Sale/Save?is_edit=false"), QStringLiteral("{\"x\":1}")));
        bo->failNext(QStringLiteral("Menu"), BackOffice::Fault::withStatus(401));
        QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Menu")));
        QCoro::waitFor(API::GET(QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort()), QStringLiteral("x")));
        API::setTimeout(200ms);
        bo->failNext(QStringLiteral("Menu"), BackOffice::Fault::delay(2000));
        QCoro::waitFor(API::GET(base, QStringLiteral("Menu")));
        {
            ScopedFakeUi fake;
            QCoro::waitFor(API::STORE_PROCEDURE(QStringLiteral("sp_missing"), QStringLiteral("N'x'")));
            QCOMPARE(fake.ui.snackbars.size(), 1);
            for (const auto &s : fake.ui.snackbars)
                QVERIFY(!s.message.contains(QStringLiteral("s0kha")));
        }

        // A marker that must turn up in the log. Without it an empty log, caused by the filter
        // rules or the handler, would pass all the checks below.
        qDebug("end of the logged calls");
        // Put back before the log is checked, so that failures are reported as usual and no new
        // message is added to g_log while it is being searched.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QVERIFY(g_log.contains(QStringLiteral("end of the logged calls")));
        const QString secret = QStringLiteral("s0kha:pass");
        // The header holds the credentials in Base64, so a search for the plain password alone
        // would miss a logged header.
        const QString encoded = QString::fromLatin1(QByteArray("sokha:s0kha:pass").toBase64());
        for (const QString &line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY2(!line.contains(encoded), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("Basic "), Qt::CaseInsensitive), qPrintable(line));
        }
    }

    // --- stored procedures --------------------------------------------------------------------

    void storedProcedurePostsItsBody()
    {
        signIn();
        BackOffice::Json reply = BackOffice::Json::array();
        reply.push_back({ { "total", 12.5 } });
        bo->setProcedure(QStringLiteral("sp_get_sale_summary"), reply);
        const QString parameter = API::storedProcedureLiteral(QStringLiteral("2026-01-15"));

        ScopedFakeUi fake;
        const auto content = QCoro::waitFor(API::STORE_PROCEDURE(QStringLiteral("sp_get_sale_summary"), parameter));
        QCOMPARE(content, std::optional<QString>(QStringLiteral("[{\"total\":12.5}]")));
        QVERIFY(fake.ui.snackbars.isEmpty());

        const auto sent = bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(sent);
        QCOMPARE(sent->methodName, QStringLiteral("POST"));
        // Compared as exact bytes, so the member names, their order and the untouched single
        // quotes are all fixed.
        QCOMPARE(sent->body,
            QByteArray("{\"procedure_name\":\"sp_get_sale_summary\",\"procedure_parameter\":\"N'2026-01-15'\"}"));
        QVERIFY(sent->hasHeader("authorization"));
    }

    // A failure is shown as the status number, a blank and the translated message; the error
    // snackbar rule (none while one is on screen) holds over real replies too.
    void storedProcedureFailureSnackbar_data()
    {
        // The text after the number is either the server's own message, as in the first row, or
        // the translated status key. The expected texts use translate() as well, so a reworded
        // translation does not break them.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown procedure")
            << "missing" << QStringLiteral("500 Could not find stored procedure 'sp_missing'.");
        QTest::newRow("status key translated")
            << "401" << QStringLiteral("401 ") + translate(QStringLiteral("unauthorized"));
        QTest::newRow("no connection") << "refused"
                                       << QStringLiteral("600 ")
                + translate(QStringLiteral("you_are_no_internet_connection"));
        QTest::newRow("time-out") << "delay"
                                  << QStringLiteral("408 ") + translate(QStringLiteral("connection_timeout"));
    }

    void storedProcedureFailureSnackbar()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // The row named missing needs no set-up here: the test server answers an unknown procedure
        // with 500 and a message of its own.
        if (failure == u"401")
            bo->failNext(QStringLiteral("GetData"), BackOffice::Fault::withStatus(401));
        if (failure == u"refused")
            App::localApi = QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort());
        if (failure == u"delay") {
            API::setTimeout(300ms);
            bo->failNext(QStringLiteral("GetData"), BackOffice::Fault::delay(3000));
        }

        ScopedFakeUi fake;
        const auto content = QCoro::waitFor(API::STORE_PROCEDURE(QStringLiteral("sp_missing"), QStringLiteral("N'1'")));
        QVERIFY(!content);
        QCOMPARE(fake.ui.snackbars.size(), 1);
        QCOMPARE(fake.ui.snackbars[0].kind, SnackbarKind::Error);
        QCOMPARE(fake.ui.snackbars[0].title, translate(QStringLiteral("error")));
        QCOMPARE(fake.ui.snackbars[0].message, message);

        // A second failure while the first is on screen is dropped.
        QVERIFY(!QCoro::waitFor(API::STORE_PROCEDURE(QStringLiteral("sp_missing"), QStringLiteral("N'1'"))));
        QCOMPARE(fake.ui.snackbars.size(), 1);
        // Once it has gone, the next one shows.
        fake.ui.finishSnackbars();
        // The repeated calls need no new fault, because sp_missing fails even when the server is
        // reached normally. Only the number of snackbars is compared, so their text may differ
        // from the first.
        QVERIFY(!QCoro::waitFor(API::STORE_PROCEDURE(QStringLiteral("sp_missing"), QStringLiteral("N'1'"))));
        QCOMPARE(fake.ui.snackbars.size(), 2);
    }

    // --- picture upload -----------------------------------------------------------------------

    void uploadResizesToJpeg()
    {
        signIn();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        // A wide PNG, so the result shows both steps: the format changes to JPEG, and 640 x 120
        // becomes 300 x 300 without keeping the proportions.
        QImage picture(640, 120, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "PNG"));

        const POSTResponse r
            = QCoro::waitFor(API::RESIZEUPLOADIMAGE(base, path, QStringLiteral("20260115093000photo.png")));
        QCOMPARE(r.statusCode, 200);
        QVERIFY(r.isSuccess);
        QCOMPARE(r.content, QString());

        const auto sent = bo->lastRequest(QStringLiteral("upload"));
        QVERIFY(sent);
        QCOMPARE(sent->methodName, QStringLiteral("POST"));
        // The user is signed in, yet this call sends no authorization header, unlike GET and POST.
        QVERIFY(!sent->hasHeader("authorization"));
        QVERIFY(sent->header("Content-Type").startsWith("multipart/form-data"));
        QByteArray headers;
        const QByteArray jpeg = multipartFile(*sent, &headers);
        // The name is sent as given, so it still ends in .png although the bytes are a JPEG.
        QVERIFY(headers.contains("name=\"file\"; filename=\"20260115093000photo.png\""));
        QVERIFY(headers.contains("Content-Type: application/octet-stream"));
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        const QImage uploaded = QImage::fromData(jpeg, "JPEG");
        QCOMPARE(uploaded.size(), QSize(300, 300));
    }

    void uploadFailures_data()
    {
        // All four rows end in 700, also the two connection failures that other calls report as
        // 600. What differs is how far the call got: only with the dropped connection does the
        // server see a request.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("requestSent");
        QTest::newRow("not a picture") << "text" << false;
        QTest::newRow("missing file") << "missing" << false;
        QTest::newRow("no connection") << "refused" << false;
        QTest::newRow("dropped connection") << "drop" << true;
    }

    void uploadFailures()
    {
        QFETCH(QString, failure);
        QFETCH(bool, requestSent);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QString address = base;
        if (failure == u"text") {
            // The file is closed at the end of this block, which also writes out its buffer before
            // the upload reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a picture");
        } else if (failure == u"missing") {
            path = dir.filePath(QStringLiteral("none.png"));
        } else {
            QImage picture(10, 10, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QVERIFY(picture.save(path, "JPEG"));
            if (failure == u"refused")
                address = QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort());
            else
                bo->setFault(QStringLiteral("upload"), BackOffice::Fault::drop());
        }
        const POSTResponse r = QCoro::waitFor(API::RESIZEUPLOADIMAGE(address, path, QStringLiteral("x.jpg")));
        QCOMPARE(r.statusCode, 700);
        QCOMPARE(r.message, QStringLiteral("error"));
        QCOMPARE(bo->requestsTo(QStringLiteral("upload")).isEmpty(), !requestSent);
    }

    void uploadNameCannotBreakThePartHeader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(path, "PNG"));
        // The quote would end the file name early and the line break would start a header of its
        // own. Both are dropped from the name and the rest is kept.
        QVERIFY(QCoro::waitFor(API::RESIZEUPLOADIMAGE(base, path, QStringLiteral("a\"b\r\nX-Evil: 1.png"))).isSuccess);
        QByteArray headers;
        multipartFile(*bo->lastRequest(QStringLiteral("upload")), &headers);
        QVERIFY(headers.contains("filename=\"abX-Evil: 1.png\""));
        QVERIFY(!headers.contains("\r\nX-Evil"));
    }
};

// Stands where a test with its own program would have a main(). The moc include below is needed
// because a class with Q_OBJECT is defined in a .cpp file.
ORLIX_REGISTER_TEST(TstApiClient)
#include "tst_api_client.moc"
