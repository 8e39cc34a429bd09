// The program ends cleanly while a request is in flight: the server client's network manager goes
// before the application does, and aborts what is still under way, so the caller awaiting it resumes
// and ends (under the sanitizers, frames left suspended are reported as leaks and fail the child).

#include "core/services/api_service/api.h"
#include "core/services/api_service/api_exchange.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <cstdio>

namespace {
const char kChildFlag[] = "--exit-with-request-in-flight";

// Answers the headers and the first bytes of a long body, then keeps the connection open in silence.
class StallingServer : public QTcpServer
{
public:
    int served = 0;

    StallingServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *s = nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s]() {
                    s->readAll();
                    if (s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    ++served;
                    s->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n[1,2,3");
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(serverPort()); }
};

// Read once the application is gone.
bool g_managerWentFirst = false;
bool g_replyAborted = false;
int g_callerStatus = -1; // the status the awaiting caller resumed with; -1 while it waits

QCoro::Task<void> readAndKeepStatus(QString base)
{
    auto get = API::GET(std::move(base), QStringLiteral("slow"));
    const GETResponse r = co_await get;
    g_callerStatus = r.statusCode;
}

// A reference read, whose bytes are taken on the reader thread.
QCoro::Task<void> readReferenceAndKeepStatus(QString base)
{
    auto get = API::ODATA_GET_RAW(std::move(base), QStringLiteral("slow"));
    const ODATAGETResponse r = co_await get;
    g_callerStatus = r.statusCode;
}

// Starts a read of this thread's manager and waits until its answer has begun to arrive (the manager's
// worker is busy with the socket).
int startPlainRead(const QString &base)
{
    auto read = readAndKeepStatus(base);
    QObject::connect(
        &API::network(), &QObject::destroyed, [] { g_managerWentFirst = QCoreApplication::instance() != nullptr; });
    const auto replies = API::network().findChildren<QNetworkReply *>();
    if (replies.size() != 1)
        return 3;
    QNetworkReply *reply = replies.first();
    QObject::connect(reply, &QNetworkReply::errorOccurred,
        [](QNetworkReply::NetworkError e) { g_replyAborted = e == QNetworkReply::OperationCanceledError; });
    // the client drains the body as it comes, so watch for the answer's headers rather than the buffer
    if (!waitUntil([reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); }, 10000))
        return 4;
    return 0;
}

// Starts a reference read and waits until the reader thread has taken the first bytes of its answer.
int startReferenceRead(const QString &base)
{
    static std::atomic<bool> reading = false;
    api_exchange::setBodyReadHook([] { reading = true; });
    auto read = readReferenceAndKeepStatus(base);
    if (!waitUntil([] { return reading.load(); }, 10000))
        return 4;
    return 0;
}

// The child program: starts a read and returns from main with the read unfinished.
int exitWithRequestInFlight(int argc, char **argv)
{
    const bool reference = qstrcmp(argv[3], "reference") == 0;
    {
        QCoreApplication app(argc, argv);
        API::setTimeout(std::chrono::minutes(1));
        const QString base = QString::fromLocal8Bit(argv[2]);
        const int started = reference ? startReferenceRead(base) : startPlainRead(base);
        if (started != 0)
            return started;
    }
    std::printf("manager gone before the application: %d, reply aborted: %d, caller resumed with: %d\n",
        g_managerWentFirst, g_replyAborted, g_callerStatus);
    // The caller resumes with a failure, not with the part of the answer that had arrived, and its frames end.
    // The reader thread's manager and reply are out of reach here: that the caller resumed says they ended.
    const bool ended = reference || (g_managerWentFirst && g_replyAborted);
    return ended && g_callerStatus == API::kSocketFailureStatus ? 0 : 5;
}
} // namespace

class TstApiExit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsCleanlyWithARequestInFlight_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("plain read") << QStringLiteral("plain");
        QTest::newRow("reference read on the reader thread") << QStringLiteral("reference");
    }

    void endsCleanlyWithARequestInFlight()
    {
        QFETCH(QString, read);
        // the fault was a race with the manager's worker thread: a few rounds give it more chances
        for (int round = 0; round < 5; ++round) {
            StallingServer server;
            QVERIFY(server.isListening());
            QProcess child;
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(
                QCoreApplication::applicationFilePath(), { QString::fromLatin1(kChildFlag), server.base(), read });
            QVERIFY(child.waitForStarted());
            QVERIFY(waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit, output.constData());
            QVERIFY2(child.exitCode() == 0, output.constData());
            QVERIFY2(!output.contains("QThread") && !output.contains("another thread"), output.constData());
            QCOMPARE(server.served, 1);
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0)
        return exitWithRequestInFlight(argc, argv);
    QCoreApplication app(argc, argv);
    TstApiExit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_api_exit.moc"
