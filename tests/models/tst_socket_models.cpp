/*
 * Pins the exact text that socket frames carry, down to key order and escaping. A frame is a type
 * plus a list of name and value pairs, and a value is a string even when it holds JSON, so nested
 * JSON is written as text first and escaped again with the frame. The helpers build such frames
 * and payment texts, one table-driven test compares the bytes, another reads a frame back in two
 * steps, and the last feeds infinite and NaN amounts through the same payment text.
 */
#include "core/models/socket_models/sale_payment_customer_display_model.h"
#include "core/models/socket_models/socket_data_model.h"
#include "core/models/socket_models/socket_event_model.h"
#include "models/test_registry.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {
// Takes the values by value and moves them on, so a caller can pass a braced list or a vector it
// still needs.
SocketDataModel frame(const QString &type, std::vector<SocketEventModel> values)
{
    return SocketDataModel { type, std::move(values) };
}

// Returns the inner JSON as text, ready to be the value of a frame. The three doubles go in the
// order paid, change, received, which is also the order of the written keys.
QString paymentText(double paid, double change, double received)
{
    return json::dump(SalePaymentCustomerDisplayModel { paid, change, received }.toJson());
}
} // namespace

class TstSocketModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frameText_data();
    void frameText();
    void paymentSummaryDecodesTwice();
    void paymentSummaryNeverNonFinite_data();
    void paymentSummaryNeverNonFinite();
};

void TstSocketModels::frameText_data()
{
    QTest::addColumn<QString>("type");
    // A flat list in which even positions are names and odd positions are their values;
    // frameText() pairs them up again.
    QTest::addColumn<QStringList>("namesAndValues");
    QTest::addColumn<QByteArray>("expected"); // the bytes on the wire

    QTest::newRow("no values") << "config" << QStringList() << QByteArray("{\"type\":\"config\",\"data\":[]}");
    QTest::newRow("switch to payment")
        << "switchScreen" << QStringList { "switchScreen", "payment" }
        << QByteArray("{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"payment\"}]}");
    QTest::newRow("switch back") << "switchScreen" << QStringList { "switchScreen", "" }
                                 << QByteArray("{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\","
                                               "\"value\":\"\"}]}");
    QTest::newRow("send data") << "sendData" << QStringList { "sendData", "" }
                               << QByteArray(
                                      "{\"type\":\"sendData\",\"data\":[{\"name\":\"sendData\",\"value\":\"\"}]}");
    // The 0 passed as change comes out as 0.0, so whole amounts keep a decimal part on the wire.
    QTest::newRow("payment summary")
        << "salePayment" << QStringList { "salePayment", paymentText(12.5, 0, 12.5) }
        << QByteArray("{\"type\":\"salePayment\",\"data\":[{\"name\":\"salePayment\",\"value\":"
                      "\"{\\\"paid_amount\\\":12.5,\\\"change_amount\\\":0.0,\\\"receive_amount\\\":12.5}\"}]}");
    // A bill travels as its own JSON text; a quote inside one of its texts is escaped twice in the frame.
    QTest::newRow("sale") << "sale"
                          << QStringList { "sale",
                                 "{\"id\":\"b1\",\"table_name\":\"T \\\"1\\\"\",\"grand_total\":4.5}" }
                          << QByteArray(
                                 "{\"type\":\"sale\",\"data\":[{\"name\":\"sale\",\"value\":\"{\\\"id\\\":\\\"b1\\\","
                                 "\\\"table_name\\\":\\\"T \\\\\\\"1\\\\\\\"\\\",\\\"grand_total\\\":4.5}\"}]}");
    QTest::newRow("config greeting")
        << "config"
        << QStringList { "localApi", "http://192.168.1.10:1111/api/", "getBusinessInfo", "", "getCurrencyList",
               "[{\"id\":1,\"symbol\":\"៛\"}]", "getTaxRule", "{}", "getNumberFormatSettingValue", "#,##0.####",
               "getSaleProductStatusList", "[]" }
        << QByteArray(
               "{\"type\":\"config\",\"data\":["
               "{\"name\":\"localApi\",\"value\":\"http://192.168.1.10:1111/api/\"},"
               "{\"name\":\"getBusinessInfo\",\"value\":\"\"},"
               "{\"name\":\"getCurrencyList\",\"value\":\"[{\\\"id\\\":1,\\\"symbol\\\":\\\"\xe1\x9f\x9b\\\"}]\"},"
               "{\"name\":\"getTaxRule\",\"value\":\"{}\"},"
               "{\"name\":\"getNumberFormatSettingValue\",\"value\":\"#,##0.####\"},"
               "{\"name\":\"getSaleProductStatusList\",\"value\":\"[]\"}]}");
}

void TstSocketModels::frameText()
{
    QFETCH(QString, type);
    QFETCH(QStringList, namesAndValues);
    QFETCH(QByteArray, expected);
    std::vector<SocketEventModel> values;
    // Steps over pairs. The bound i + 1 keeps the value index inside the list: for an empty list 1
    // < 0 fails at once, and a last name without a value would be left out.
    for (qsizetype i = 0; i + 1 < namesAndValues.size(); i += 2)
        values.push_back(SocketEventModel { namesAndValues[i], namesAndValues[i + 1] });
    QCOMPARE(json::dumpUtf8(frame(type, values).toJson()), expected);
}

void TstSocketModels::paymentSummaryDecodesTwice()
{
    const QByteArray wire
        = json::dumpUtf8(frame("salePayment", { { "salePayment", paymentText(20.0, 7.25, 27.25) } }).toJson());
    const Json outer = json::parse(wire);
    const Json &value = outer.at("data").at(0).at("value");
    // The value has to be a string here; a nested object would mean the payment was put into the
    // frame without being dumped first.
    QVERIFY(value.is_string());
    const Json inner = json::parse(value.get<std::string>());
    // 20.0 is a whole number, so this fails if the writer shortens it to 20, which would parse
    // back as an integer.
    QVERIFY(inner.at("paid_amount").is_number_float());
    QCOMPARE(inner.at("paid_amount").get<double>(), 20.0);
    QCOMPARE(inner.at("change_amount").get<double>(), 7.25);
    QCOMPARE(inner.at("receive_amount").get<double>(), 27.25);
}

void TstSocketModels::paymentSummaryNeverNonFinite_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << 10.0 << 0.5 << "{\"paid_amount\":10.0,\"change_amount\":0.5,\"receive_amount\":10.5}";
    // The received amount is computed as 10 + infinity, which is infinite too, so both it and the
    // change become 0.0 while the finite paid amount stays 10.0.
    QTest::newRow("change from a rate of 0")
        << 10.0 << inf << "{\"paid_amount\":10.0,\"change_amount\":0.0,\"receive_amount\":0.0}";
    // NaN + 0.0 is NaN, so the bad paid amount also spoils the received one and both are written
    // as 0.0.
    QTest::newRow("not a number") << std::nan("") << 0.0
                                  << "{\"paid_amount\":0.0,\"change_amount\":0.0,\"receive_amount\":0.0}";
}

void TstSocketModels::paymentSummaryNeverNonFinite()
{
    QFETCH(double, paid);
    QFETCH(double, change);
    QFETCH(QString, expected);
    // The received amount is derived here and has no column, so a non-finite input always reaches
    // two fields.
    QCOMPARE(paymentText(paid, change, paid + change), expected);
}

ORLIX_REGISTER_TEST(TstSocketModels)
#include "tst_socket_models.moc"
