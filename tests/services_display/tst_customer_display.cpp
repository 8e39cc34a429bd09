#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/services/websocket_services/customer_display_server.h"
#include "core/services/websocket_services/my_socket_service.h"
#include "core/services/websocket_services/socket_client.h"
#include "wait_until.h"

#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {
// The length of the first whole JSON object at the start of the bytes, 0 while it is incomplete.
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
            return i + 1;
        }
    }
    return 0;
}

// A display on loopback that collects everything it receives.
struct FakeDisplay
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;

    explicit FakeDisplay(quint16 port)
    {
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    bool waitConnected() { return socket->waitForConnected(3000); }
    bool waitFor(int bytes)
    {
        return waitUntil([&] { return received.size() >= bytes; }, 3000);
    }
    QByteArray take()
    {
        QByteArray r = received;
        received.clear();
        return r;
    }
    // Waits for the next whole frame and takes it; empty when none came.
    QByteArray takeFrame()
    {
        if (!waitUntil([&] { return frameLength(received) > 0; }, 3000))
            return {};
        const int n = frameLength(received);
        const QByteArray frame = received.left(n);
        received.remove(0, n);
        return frame;
    }
    // The greeting every display gets first.
    bool takeConfigFrame()
    {
        const QByteArray frame = takeFrame();
        return frame.startsWith("{\"type\":\"config\"") && json::parse(frame).is_object();
    }
};

const QByteArray kPaymentScreenFrame
    = "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"payment\"}]}";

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
        QVERIFY(server->listen(0));
    }
    void cleanup()
    {
        server.reset();
        App::socketClientList.clear();
    }

    void greetsEachDisplayWithItsConfigFrame()
    {
        App::localApi = QStringLiteral("http://10.0.0.5:1111/api/");
        CurrencyModel usd;
        usd.id = 1;
        App::currencyList = {usd};
        SettingModel s52;
        s52.id = 52;
        s52.setting_value = QStringLiteral("#,##0.00");
        App::settingList = {s52};

        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        const QByteArray bytes = d.takeFrame();
        QVERIFY(!bytes.isEmpty());
        QVERIFY(d.received.isEmpty());
        const Json frame = json::parse(bytes);
        QCOMPARE(json::str(frame["type"].get<std::string>()), QStringLiteral("config"));
        QStringList names;
        for (const auto &v : frame["data"])
            names << json::str(v["name"].get<std::string>());
        QCOMPARE(names, QStringList({"localApi", "getBusinessInfo", "getCurrencyList", "getTaxRule",
                                     "getNumberFormatSettingValue", "getSaleProductStatusList"}));
        QCOMPARE(json::str(frame["data"][0]["value"].get<std::string>()), App::localApi);
        QCOMPARE(json::str(frame["data"][1]["value"].get<std::string>()), QString()); // no such row
        QVERIFY(frame["data"][2]["value"].is_string());
        QCOMPARE(json::parse(json::str(frame["data"][2]["value"].get<std::string>()))[0]["id"].get<int>(), 1);
        QCOMPARE(json::str(frame["data"][4]["value"].get<std::string>()), QStringLiteral("#,##0.00"));
        QCOMPARE(json::str(frame["data"][5]["value"].get<std::string>()), QStringLiteral("[]"));
        QCOMPARE(App::socketClientList.size(), 1);
    }

    void sendsFramesByteForByteAndBackToBack()
    {
        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 1; }, 3000));
        QVERIFY(d.takeConfigFrame());

        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        SalePaymentCustomerDisplayModel pay;
        pay.paid_amount = 12.5;
        pay.change_amount = 0;
        pay.receive_amount = 12.5;
        MySocketService::onSendDataToCDS(nullptr, &pay);
        MySocketService::onSendDataToCDS();
        MySocketService::onCDSChangeScreen();
        const QByteArray expected =
            "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"sale\"}]}"
            "{\"type\":\"salePayment\",\"data\":[{\"name\":\"salePayment\",\"value\":"
            "\"{\\\"paid_amount\\\":12.5,\\\"change_amount\\\":0.0,\\\"receive_amount\\\":12.5}\"}]}"
            "{\"type\":\"sendData\",\"data\":[{\"name\":\"sendData\",\"value\":\"\"}]}"
            "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"\"}]}";
        QVERIFY(d.waitFor(expected.size()));
        QCOMPARE(d.take(), expected);

        // The bill travels as its own JSON text inside the value; it wins over a payment summary.
        SaleModel sale;
        MySocketService::onSendDataToCDS(&sale, &pay);
        const QByteArray saleFrame = "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":" +
                                     json::dumpUtf8(Json(json::dumpStd(sale.toJson()))) + "}]}";
        QVERIFY(d.waitFor(saleFrame.size()));
        QCOMPARE(d.take(), saleFrame);
    }

    void sendsNothingWhenTheFeatureIsOff()
    {
        FakeDisplay d(server->port());
        QVERIFY(d.waitConnected());
        QVERIFY(d.takeConfigFrame());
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

        a.socket->write("  hello \xe9t\xe9 \r\n");
        const QByteArray line = "127.0.0.1:" + QByteArray::number(a.socket->localPort()) + " Message: hello \xe9t\xe9\n";
        QVERIFY(b.waitFor(line.size()));
        QCOMPARE(b.take(), line);
        // b's answer reaches a after anything a's own line could have sent back to it.
        b.socket->write("ok\n");
        const QByteArray answer = "127.0.0.1:" + QByteArray::number(b.socket->localPort()) + " Message: ok\n";
        QVERIFY(a.waitFor(answer.size()));
        QCOMPARE(a.take(), answer);
    }

    void aClosedDisplayIsRemovedAndOthersGoOn()
    {
        auto a = std::make_unique<FakeDisplay>(server->port());
        FakeDisplay b(server->port());
        QVERIFY(a->waitConnected() && b.waitConnected());
        QVERIFY(waitUntil([&] { return App::socketClientList.size() == 2; }, 3000));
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
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 131) % 256);
        for (int i = 0; i < 8; ++i)
            flooder.socket->write(garbage);
        // The terminal keeps serving: a frame sent now still reaches the quiet display.
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        QVERIFY(waitUntil([&] { return quiet.received.contains("\"switchScreen\""); }, 5000));
    }

    void anUnboundPortIsNotAnError()
    {
        CustomerDisplayServer second;
        QVERIFY(!second.listen(server->port())); // taken
        QVERIFY(!second.isListening());
    }

private:
    std::unique_ptr<CustomerDisplayServer> server;
};

QTEST_GUILESS_MAIN(TstCustomerDisplay)
#include "tst_customer_display.moc"
