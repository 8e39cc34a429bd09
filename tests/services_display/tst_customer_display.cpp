#include "core/app/app.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/services/websocket_services/customer_display_server.h"
#include "core/services/websocket_services/my_socket_service.h"
#include "core/services/websocket_services/socket_client.h"

#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {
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
        return QTest::qWaitFor([&] { return received.size() >= bytes; }, 3000);
    }
    QByteArray take()
    {
        QByteArray r = received;
        received.clear();
        return r;
    }
};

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
        QVERIFY(QTest::qWaitFor([&] { return !d.received.isEmpty() && d.received.endsWith("]}"); }, 3000));
        const Json frame = json::parse(d.take());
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
        QVERIFY(QTest::qWaitFor([&] { return App::socketClientList.size() == 1; }, 3000));
        QVERIFY(d.waitFor(10));
        d.take();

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
        QVERIFY(d.waitFor(10));
        d.take();
        enableDisplays(false);
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        MySocketService::onSendDataToCDS();
        QTest::qWait(50);
        QVERIFY(d.received.isEmpty());
    }

    void relaysTextToTheOtherDisplaysOnly()
    {
        FakeDisplay a(server->port());
        FakeDisplay b(server->port());
        QVERIFY(a.waitConnected() && b.waitConnected());
        QVERIFY(QTest::qWaitFor([&] { return App::socketClientList.size() == 2; }, 3000));
        QVERIFY(a.waitFor(10) && b.waitFor(10));
        QTest::qWait(20);
        a.take();
        b.take();

        a.socket->write("  hello \xe9t\xe9 \r\n");
        const QByteArray line = "127.0.0.1:" + QByteArray::number(a.socket->localPort()) + " Message: hello \xe9t\xe9\n";
        QVERIFY(b.waitFor(line.size()));
        QCOMPARE(b.take(), line);
        QTest::qWait(50);
        QVERIFY(a.received.isEmpty());
    }

    void aClosedDisplayIsRemovedAndOthersGoOn()
    {
        auto a = std::make_unique<FakeDisplay>(server->port());
        FakeDisplay b(server->port());
        QVERIFY(a->waitConnected() && b.waitConnected());
        QVERIFY(QTest::qWaitFor([&] { return App::socketClientList.size() == 2; }, 3000));
        a.reset();
        QVERIFY(QTest::qWaitFor([&] { return App::socketClientList.size() == 1; }, 3000));
        QVERIFY(b.waitFor(10));
        b.take();
        MySocketService::onCDSChangeScreen(QStringLiteral("payment"));
        QVERIFY(b.waitFor(20));
    }

    void aFloodingDisplayDoesNotStallTheTerminal()
    {
        FakeDisplay flooder(server->port());
        FakeDisplay quiet(server->port());
        QVERIFY(flooder.waitConnected() && quiet.waitConnected());
        QVERIFY(QTest::qWaitFor([&] { return App::socketClientList.size() == 2; }, 3000));
        // Garbage, including bytes that are not text and no line ends, in large amounts.
        QByteArray garbage(256 * 1024, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 131) % 256);
        for (int i = 0; i < 8; ++i)
            flooder.socket->write(garbage);
        // The terminal keeps serving: a frame sent now still reaches the quiet display.
        MySocketService::onCDSChangeScreen(QStringLiteral("sale"));
        QVERIFY(QTest::qWaitFor([&] { return quiet.received.contains("\"switchScreen\""); }, 5000));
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
