/*
 * Runs a CustomerDisplayServer over loopback TCP against fake displays and checks the bytes they
 * receive. A test takes the server that init() started, connects one or more FakeDisplay sockets
 * to its port, then either sends through MySocketService or writes text from one display to be
 * relayed to the others. The connected clients and the feature switch live in App globals, which
 * init() and cleanup() put back between tests. A display is greeted with a config frame as soon as
 * it connects, so a test that compares later bytes must first take that frame out of the buffer.
 */
#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/services/websocket_services/customer_display_server.h"
#include "core/services/websocket_services/my_socket_service.h"
#include "core/services/websocket_services/socket_client.h"
#include "fake_display.h"
#include "wait_until.h"

#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
// Compared byte for byte, so the key order and the lack of spaces matter; no line end or other
// mark follows a frame.
const QByteArray kPaymentScreenFrame
    = "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"payment\"}]}";

// The terminal's side of a fake display's connection.
QPointer<SocketClient> servedSide(const FakeDisplay &d)
{
    // The displays share one address, so the port tells them apart: the port the terminal sees as
    // the remote one is the local port of the display's own socket.
    for (const auto &c : App::socketClientList) {
        if (c && c->port() == d.socket->localPort())
            return c;
    }
    // Null as long as the terminal has not listed the connection, so callers wait for the list to
    // reach its full size first.
    return nullptr;
}

// The feature is on when the list holds an entry with the code "CDS". The list is emptied in both
// cases, so repeated calls do not pile up entries, but other feature codes are lost too.
void enableDisplays(bool on)
{
    App::systemFeatureList.clear();
    if (on) {
        SystemFeatureModel cds;
        cds.feature_code = QStringLiteral("CDS");
        App::systemFeatureList.push_back(cds);
    }
}
} // namespace

class TstCustomerDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        App::resetForTests();
        enableDisplays(true);
        server = std::make_unique<CustomerDisplayServer>();
        // Port 0 lets the system pick a free port, which the tests read back with server->port();
        // a fixed one could clash with another process.
        QVERIFY(server->listen(0));
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed check as well, so a test that returned early
        // leaves neither a listening server nor stale clients to the next one.
        server.reset();
        App::socketClientList.clear();
    }

    void greetsEachDisplayWithItsConfigFrame()
    {
        // These values must be in App before the display connects, because the greeting is built
        // from them and goes out without being asked for.
        App::localApi = QStringLiteral("http://10.0.0.5:1111/api/");
        CurrencyModel usd;
        usd.id = 1;
        App::currencyList = { usd };
        SettingModel s52;
        // The row with id 52 is the one whose value comes back below as
        // getNumberFormatSettingValue.
        s52.id = 52;
        s52.setting_value = QStringLiteral("#,##0.00");
        App::settingList = { s52 };

        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        const QByteArray bytes = d.takeFrame();
        QVERIFY(!bytes.isEmpty());
        // The whole greeting is a single frame, so nothing may be left behind it.
        QVERIFY(d.received.isEmpty());
        const Json frame = json::parse(bytes);
        QCOMPARE(json::str(frame["type"].get<std::string>()), QStringLiteral("config"));
        QStringList names;
        for (const auto &v : frame["data"])
            names << json::str(v["name"].get<std::string>());
        // Compared as an ordered list: an added, missing or moved entry fails here, before the
        // checks below that pick values by position, such as data[4] for the number format.
        QCOMPARE(names,
            QStringList({ "localApi", "getBusinessInfo", "getCurrencyList", "getTaxRule", "getNumberFormatSettingValue",
                "getSaleProductStatusList" }));
        QCOMPARE(json::str(frame["data"][0]["value"].get<std::string>()), App::localApi);
        QCOMPARE(json::str(frame["data"][1]["value"].get<std::string>()), QString()); // no such row
        QVERIFY(frame["data"][2]["value"].is_string());
        // A list travels as JSON text inside a string, so it takes a second parse: the outer one
        // yields the text "[{...}]", the inner one the row with id 1.
        QCOMPARE(json::parse(json::str(frame["data"][2]["value"].get<std::string>()))[0]["id"].get<int>(), 1);
        QCOMPARE(json::str(frame["data"][4]["value"].get<std::string>()), QStringLiteral("#,##0.00"));
        // A list without rows is sent as "[]", while the missing single row above is sent as empty
        // text.
        QCOMPARE(json::str(frame["data"][5]["value"].get<std::string>()), QStringLiteral("[]"));
        QCOMPARE(App::socketClientList.size(), 1);
    }

    void sendsFramesByteForByteAndBackToBack()
    {
        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        // A TCP connect can complete on the display's side before the server has accepted it; a
        // frame sent in that gap would miss the display.
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 1; }, 3000));
        QVERIFY(d.takeConfigFrame());

        // Four sends follow each other without a wait, so their frames must come out in call order
        // and joined with nothing between them. They also cover the calls without arguments, which
        // still send a frame, with an empty value.
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        SalePaymentCustomerDisplayModel pay;
        pay.paid_amount = 12.5;
        pay.change_amount = 0;
        pay.receive_amount = 12.5;
        MySocketService::onSendDataToCDS(nullptr, &pay);
        MySocketService::onSendDataToCDS();
        MySocketService::onCDSChangeScreen();
        // The payment is itself JSON text within a string, hence the escaped quotes. Its amounts
        // are doubles: the 0 assigned to change_amount is written as 0.0.
        const QByteArray expected
            = "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"sale\"}]}"
              "{\"type\":\"salePayment\",\"data\":[{\"name\":\"salePayment\",\"value\":"
              "\"{\\\"paid_amount\\\":12.5,\\\"change_amount\\\":0.0,\\\"receive_amount\\\":12.5}\"}]}"
              "{\"type\":\"sendData\",\"data\":[{\"name\":\"sendData\",\"value\":\"\"}]}"
              "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"\"}]}";
        QVERIFY(d.waitFor(expected.size()));
        QCOMPARE(d.take(), expected);

        // The bill travels as its own JSON text inside the value; it wins over a payment summary.
        SaleModel sale;
        MySocketService::onSendDataToCDS(&sale, &pay);
        // dumpStd gives the bill's JSON text, Json(...) makes a string value of it, and dumpUtf8
        // writes that string with quotes and escapes: {"a":1} becomes "{\"a\":1}".
        const QByteArray saleFrame = "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":"
            + json::dumpUtf8(Json(json::dumpStd(sale.toJson()))) + "}]}";
        QVERIFY(d.waitFor(saleFrame.size()));
        QCOMPARE(d.take(), saleFrame);
    }

    // The bill's frame is written in one pass; its bytes are those of the bill's text written into a
    // string value.
    void aBillFrameCarriesTheBillsTextAsOneStringValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Fried rice");
        // The text is escaped twice, once in the bill and once in the frame: a quote becomes \" in
        // the bill's text and \\\" in the frame, and a single backslash ends up as four.
        QTest::newRow("quotes and backslashes") << QStringLiteral("6\" \"Pizza\" \\ C:\\n \\\"");
        QTest::newRow("control characters") << QString::fromUtf8("a\x01\x1f\b\f\n\r\t\x7f z");
        QTest::newRow("Khmer and emoji") << QStringLiteral("បាយឆា ត្រី 🍜🔥 \"👍\"");
    }
    void aBillFrameCarriesTheBillsTextAsOneStringValue()
    {
        QFETCH(QString, text);
        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        QVERIFY(d.takeConfigFrame());

        SaleModel sale;
        sale.customer_name = text;
        sale.sale_note = text + text;
        // The assignment gives the optional a value, which it must have before the next lines
        // dereference it. The last note puts a backslash directly before the text, where a wrong
        // escape would swallow its first character.
        sale.sale_products = std::vector<SaleProductModel>(2);
        (*sale.sale_products)[0].product_name_en = text;
        (*sale.sale_products)[1].product_name_kh = text;
        (*sale.sale_products)[1].note = QStringLiteral("\\") + text;
        MySocketService::onSendDataToCDS(&sale);
        const QByteArray expected = "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":"
            + json::dumpUtf8(Json(json::dumpStd(sale.toJson()))) + "}]}";
        QVERIFY(d.waitFor(expected.size()));
        QCOMPARE(d.take(), expected);
        // The expected bytes come from the same JSON helpers, so they are also read back through
        // both levels to show that the original text survives.
        const Json frame = json::parse(expected);
        QCOMPARE(
            json::str(json::parse(frame["data"][0]["value"].get<std::string>())["customer_name"].get<std::string>()),
            text);
    }

    void sendsNothingWhenTheFeatureIsOff()
    {
        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        QVERIFY(d.takeConfigFrame());
        // The display stays connected while the feature goes off, so what is tested is the check
        // made at each send, not the one at connecting.
        enableDisplays(false);
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        MySocketService::onSendDataToCDS();
        // Frames go out in order: once the feature is back, the next one is the first to arrive.
        enableDisplays(true);
        MySocketService::onCDSChangeScreen(QStringLiteral("payment"));
        QCOMPARE(d.takeFrame(), kPaymentScreenFrame);
        QVERIFY(d.received.isEmpty());
    }

    void relaysTextToTheOtherDisplaysOnly()
    {
        FakeDisplay a(server->port());
        FakeDisplay b(server->port());
        QVERIFY(a.waitConnected() && b.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 2; }, 3000));
        QVERIFY(a.takeConfigFrame() && b.takeConfigFrame());

        // The byte 0xe9 followed by "t" is not valid UTF-8 and must still pass unchanged. Spaces
        // and the "\r\n" around the text are trimmed, and the relayed line ends in a single "\n".
        a.socket->write("  hello \xe9t\xe9 \r\n");
        const QByteArray line
            = "127.0.0.1:" + QByteArray::number(a.socket->localPort()) + " Message: hello \xe9t\xe9\n";
        QVERIFY(b.waitFor(line.size()));
        QCOMPARE(b.take(), line);
        // b's answer reaches a after anything a's own line could have sent back to it.
        b.socket->write("ok\n");
        const QByteArray answer = "127.0.0.1:" + QByteArray::number(b.socket->localPort()) + " Message: ok\n";
        QVERIFY(a.waitFor(answer.size()));
        // The whole buffer must equal b's answer, so an echo of a's own line would fail here.
        QCOMPARE(a.take(), answer);
    }

    void aClosedDisplayIsRemovedAndOthersGoOn()
    {
        auto a = std::make_unique<FakeDisplay>(server->port());
        FakeDisplay b(server->port());
        QVERIFY(a->waitConnected() && b.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 2; }, 3000));
        // Destroying the display closes its socket, which is why this one lives on the heap. The
        // terminal learns of it through the event loop, hence the wait for the list to shrink.
        a.reset();
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 1; }, 3000));
        QVERIFY(b.takeConfigFrame());
        MySocketService::onCDSChangeScreen(QStringLiteral("payment"));
        QCOMPARE(b.takeFrame(), kPaymentScreenFrame);
    }

    void aFloodingDisplayDoesNotStallTheTerminal()
    {
        FakeDisplay flooder(server->port());
        FakeDisplay quiet(server->port());
        QVERIFY(flooder.waitConnected() && quiet.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 2; }, 3000));
        // Garbage, including bytes that are not text and no line ends, in large amounts.
        QByteArray garbage(256 * 1024, '\0');
        // 131 is odd and so shares no factor with 256: each run of 256 bytes holds every byte
        // value once, starting 0, 131, 6, 137.
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 131) % 256);
        // Only queues 2 MiB in the socket; the bytes leave while the wait below runs the event
        // loop.
        for (int i = 0; i < 8; ++i)
            flooder.socket->write(garbage);
        // The terminal keeps serving: a frame sent now still reaches the quiet display.
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        // Looks for the frame anywhere in the stream, because the greeting and relayed garbage may
        // lie around it.
        QVERIFY(waitUntil([&] { return quiet.received.contains("\"switchScreen\""); }, 5000));
    }

    void floodingSendersCannotPushAReadingDisplayOut()
    {
        // Two displays send junk as fast as they can and never read; a third only reads.
        FakeDisplay a(server->port());
        FakeDisplay b(server->port());
        FakeDisplay reader(server->port());
        QVERIFY(a.waitConnected() && b.waitConnected() && reader.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 3; }, 3000));
        a.stopReading();
        b.stopReading();
        // The pointers turn null if the terminal drops a connection, so the checks below can tell
        // a dropped client from a throttled one.
        const QPointer<SocketClient> served = servedSide(reader);
        const QPointer<SocketClient> floodA = servedSide(a);
        const QPointer<SocketClient> floodB = servedSide(b);
        QVERIFY(served && floodA && floodB);

        // Each sends far more than the terminal lets a reader fall behind by, and more than the
        // system's socket buffers toward the other flooder can hold.
        const QByteArray junk(1024 * 1024, 'x');
        // 32 MiB from each flooder, written in turns so that both press on the terminal at once.
        for (int i = 0; i < 32; ++i) {
            a.socket->write(junk);
            b.socket->write(junk);
        }
        // Both flooders end up held back: their text waits in each other's queue, which nobody reads.
        QVERIFY(waitUntil([&] { return floodA && floodB && floodA->isThrottled() && floodB->isThrottled(); }, 20000));
        // The budget may be overrun, but by no more than two read chunks and 4096 bytes; the bound
        // has nothing to do with how much was sent.
        QVERIFY(floodA->relayInFlight() <= SocketClient::kRelayBudget + 2 * SocketClient::kReadChunk + 4096);
        QVERIFY(floodB->relayInFlight() <= SocketClient::kRelayBudget + 2 * SocketClient::kReadChunk + 4096);

        // The reader got the relayed text and is still served: a frame sent now reaches it.
        QVERIFY(served);
        QCOMPARE(App::socketClientList.size(), 3);
        // The junk holds no line end, so this also shows that an unfinished line is passed on in
        // pieces and not held until its "\n" comes.
        QVERIFY(reader.received.contains(" Message: xxx"));
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        QVERIFY(waitUntil([&] { return reader.received.contains("\"switchScreen\""); }, 5000));
        QCOMPARE(reader.socket->state(), QAbstractSocket::ConnectedState);
    }

    void aThrottledSenderGoesOnOnceItsTextIsTaken()
    {
        FakeDisplay sender(server->port());
        FakeDisplay slow(server->port());
        QVERIFY(sender.waitConnected() && slow.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 2; }, 3000));
        QVERIFY(slow.waitFor(10) && sender.waitFor(10)); // the greetings
        const QPointer<SocketClient> served = servedSide(sender);
        QVERIFY(served);
        // The slow display reads nothing at first, so the sender runs into its budget once the system's
        // socket buffers are full.
        slow.stopReading();
        // Drops what has arrived of the greeting, whose names contain the letter counted below, as
        // in getCurrencyList.
        slow.take();
        const QByteArray text(16 * 1024 * 1024, 'y');
        sender.socket->write(text);
        QVERIFY(waitUntil([&] { return served && served->isThrottled(); }, 20000));
        // Once the display reads, everything the sender sent arrives.
        slow.resumeReading();
        // The text is counted and not compared, since the sender prefix and line ends are mixed
        // into it; neither contains a 'y'. The scan position is kept between polls, so each poll
        // looks only at new bytes, which requires that nothing is taken from the buffer meanwhile.
        qsizetype arrived = 0;
        qsizetype scanned = 0;
        QVERIFY(waitUntil(
            [&] {
                for (; scanned < slow.received.size(); ++scanned)
                    arrived += slow.received.at(scanned) == 'y';
                return arrived == text.size();
            },
            30000));
        QVERIFY(served && !served->isThrottled());
        // Must return to exactly zero: bytes that were counted in but not out would shrink the
        // sender's budget for as long as it stays connected.
        QCOMPARE(served->relayInFlight(), 0);
    }

    void anUnboundPortIsNotAnError()
    {
        CustomerDisplayServer second;
        // The first server still holds the port, so listen() reports the failure by its result and
        // the object stays usable and idle.
        QVERIFY(!second.listen(server->port())); // taken
        QVERIFY(!second.isListening());
    }

private:
    std::unique_ptr<CustomerDisplayServer> server;
};

// The sockets need an event loop but no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstCustomerDisplay)
#include "tst_customer_display.moc"
