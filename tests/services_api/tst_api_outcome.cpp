// How a post ended, as the server client decides it: done, refused, or not known (the server may have
// committed it), against the test back office over real HTTP on loopback.

#include "back_office.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/api_service/api_post_message.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(PostOutcome)

namespace {

quint16 portNobodyListensOn()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

} // namespace

class TstApiOutcome : public QObject
{
    Q_OBJECT

    std::unique_ptr<BackOffice> bo;
    QString base;

private Q_SLOTS:
    void initTestCase() { Language::setCurrent(QStringLiteral("en")); }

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
        API::setTimeout(20s);
        bo.reset();
    }

    void statusDecidesTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("neverSent");
        QTest::addColumn<PostOutcome>("outcome");
        QTest::newRow("200") << 200 << false << PostOutcome::Done;
        QTest::newRow("201") << 201 << false << PostOutcome::Done;
        QTest::newRow("400") << 400 << false << PostOutcome::Refused;
        QTest::newRow("404") << 404 << false << PostOutcome::Refused;
        QTest::newRow("409") << 409 << false << PostOutcome::Refused;
        QTest::newRow("408, the deadline") << 408 << false << PostOutcome::Unknown;
        QTest::newRow("500") << 500 << false << PostOutcome::Unknown;
        QTest::newRow("503") << 503 << false << PostOutcome::Unknown;
        QTest::newRow("600, dropped after sending") << 600 << false << PostOutcome::Unknown;
        QTest::newRow("600, never connected") << 600 << true << PostOutcome::NothingSaved;
        QTest::newRow("0, an address the client cannot use") << 0 << true << PostOutcome::NothingSaved;
        // No status at all after the request left: the server may have acted on it.
        QTest::newRow("0, no status") << 0 << false << PostOutcome::Unknown;
        // Turned away before the server read it: nothing was saved, and it is not the server's word on the record.
        QTest::newRow("401, not signed in") << 401 << false << PostOutcome::NothingSaved;
        QTest::newRow("429, too many requests") << 429 << false << PostOutcome::NothingSaved;
        QTest::newRow("403") << 403 << false << PostOutcome::Refused;
    }

    void statusDecidesTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(bool, neverSent);
        QFETCH(PostOutcome, outcome);
        QCOMPARE(API::outcomeOf(status, neverSent), outcome);
        if (!neverSent)
            QCOMPARE(POSTResponse(status).outcome, outcome);
    }

    // Each way a post can end on the wire, and whether the server had the request in hand.
    void postsOverTheWire_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<PostOutcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("received"); // how often the server got the post
        QTest::newRow("answered") << "none" << 200 << PostOutcome::Done << "success" << 1;
        QTest::newRow("refused with a message") << "400" << 400 << PostOutcome::Refused << "Name is required." << 1;
        QTest::newRow("committed, answer lost past the deadline")
            << "delay" << 408 << PostOutcome::Unknown << "connection_timeout" << 1;
        QTest::newRow("server error with a message") << "500" << 500 << PostOutcome::Unknown << "Table.is locked." << 1;
        // The client must not send a post again by itself once its connection closed: the server may have kept it.
        QTest::newRow("connection dropped before an answer")
            << "drop" << 600 << PostOutcome::Unknown << "you_are_no_internet_connection" << 1;
        QTest::newRow("kept, then the connection dropped")
            << "keep-drop" << 600 << PostOutcome::Unknown << "you_are_no_internet_connection" << 1;
        // The server did it and began to answer success, but the body never arrived whole.
        QTest::newRow("kept, answer of success cut halfway")
            << "cut" << 600 << PostOutcome::Unknown << "you_are_no_internet_connection" << 1;
        QTest::newRow("connection refused")
            << "refused" << 600 << PostOutcome::NothingSaved << "you_are_no_internet_connection" << 0;
        // The server gone after what came before the post, with every connection closed: the post finds nobody.
        QTest::newRow("the server gone before the post")
            << "gone" << 600 << PostOutcome::NothingSaved << "you_are_no_internet_connection" << 0;
        QTest::newRow("the server gone once it answered the read before the post")
            << "gone after a read" << 600 << PostOutcome::NothingSaved << "you_are_no_internet_connection" << 0;
        QTest::newRow("turned away unread, 429")
            << "429" << 429 << PostOutcome::NothingSaved << "Too many requests." << 1;
    }

    void postsOverTheWire()
    {
        QFETCH(QString, failure);
        QFETCH(int, status);
        QFETCH(PostOutcome, outcome);
        QFETCH(QString, message);
        QFETCH(int, received);

        API::setTimeout(400ms);
        QString address = base;
        if (failure == u"delay")
            bo->setFault(QStringLiteral("Expense/save"), BackOffice::Fault::delay(3000));
        else if (failure == u"drop")
            bo->failNext(QStringLiteral("Expense/save"), BackOffice::Fault::drop());
        else if (failure == u"keep-drop")
            bo->failNext(QStringLiteral("Expense/save"), BackOffice::Fault::keepThenDrop());
        else if (failure == u"cut")
            bo->failNext(QStringLiteral("Expense/save"), BackOffice::Fault::cutBody());
        else if (failure == u"400")
            bo->setFault(QStringLiteral("Expense/save"),
                BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"Name is required.\"}")));
        else if (failure == u"429")
            bo->setFault(QStringLiteral("Expense/save"),
                BackOffice::Fault::withStatus(429, QByteArrayLiteral("{\"message\":\"Too many requests.\"}")));
        else if (failure == u"500")
            bo->setFault(QStringLiteral("Expense/save"),
                BackOffice::Fault::withStatus(500, QByteArrayLiteral("{\"message\":\"Table.is locked.\"}")));
        else if (failure == u"refused")
            address = QStringLiteral("http://127.0.0.1:%1/api/").arg(portNobodyListensOn());
        else if (failure == u"gone") {
            // A connection held open from a read before, which the going away closes a moment before the post.
            QVERIFY(QCoro::waitFor(API::GET(address, QStringLiteral("Expense"))).isSuccess);
            bo->goAwayAfter(0);
            QTest::qWait(50);
        } else if (failure == u"gone after a read") {
            bo->goAwayAfter(1);
            QVERIFY(QCoro::waitFor(API::GET(address, QStringLiteral("Expense"))).isSuccess);
        }

        const std::size_t expensesBefore = bo->collection(QStringLiteral("Expense")).size();
        const POSTResponse r = QCoro::waitFor(API::POST(address, QStringLiteral("Expense/save"), QStringLiteral("{}")));
        QCOMPARE(r.statusCode, status);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.isOutcomeUnknown(), outcome == PostOutcome::Unknown);
        QCOMPARE(r.neverSent, failure == u"refused" || failure.startsWith(u"gone"));
        QCOMPARE(r.isSuccess, outcome == PostOutcome::Done);
        QCOMPARE(r.message, message);
        QCOMPARE(bo->requestsTo(QStringLiteral("Expense/save")).size(), received);
        if (failure == u"keep-drop" || failure == u"cut")
            QCOMPARE(bo->collection(QStringLiteral("Expense")).size(), expensesBefore + 1);

        // A post without a body decides the same way (the fixture refuses an empty save, so only faults).
        // (The fixture answers an empty save with a refusal, so a cut one stays a refusal.)
        if (failure == u"none" || failure == u"cut")
            return;
        if (failure == u"drop" || failure == u"keep-drop")
            bo->failNext(QStringLiteral("Expense/save"),
                failure == u"drop" ? BackOffice::Fault::drop() : BackOffice::Fault::keepThenDrop());
        const POSTResponse bare = QCoro::waitFor(api_post::withServerMessage(address, QStringLiteral("Expense/save")));
        QCOMPARE(bare.outcome, outcome);
    }

    // A read whose answer of success is cut halfway is a failed read, never the half it got.
    void aCutReadFails()
    {
        bo->failNext(QStringLiteral("Expense"), BackOffice::Fault::cutBody(), BackOffice::Method::Get);
        const GETResponse r = QCoro::waitFor(API::GET(base, QStringLiteral("Expense")));
        QVERIFY(!r.isSuccess);
        QCOMPARE(r.content, QString());
        bo->failNext(QStringLiteral("Expense"), BackOffice::Fault::cutBody(), BackOffice::Method::Get);
        const ODATAGETResponse o = QCoro::waitFor(API::ODATA_GET(base, QStringLiteral("Expense")));
        QVERIFY(!o.isSuccess);
    }

    // A photo upload is held to the same deadline as every other request.
    void uploadEndsAtTheDeadline()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(path, "JPEG"));
        API::setTimeout(300ms);
        bo->setFault(QStringLiteral("upload"), BackOffice::Fault::delay(10000));
        QElapsedTimer clock;
        clock.start();
        const POSTResponse r = QCoro::waitFor(API::RESIZEUPLOADIMAGE(base, path, QStringLiteral("x.jpg")));
        QVERIFY2(clock.elapsed() < 5000, "the upload waited past its deadline");
        QCOMPARE(r.statusCode, 408);
        QCOMPARE(r.message, QStringLiteral("connection_timeout"));
        QVERIFY(r.isOutcomeUnknown());
    }
};

ORLIX_REGISTER_TEST(TstApiOutcome)
#include "tst_api_outcome.moc"
