#include "core/models/history_models/history_model.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"

#include <QTest>
#include <cmath>

using namespace record_checks;

class TstHistoryModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void roundTripKeepsAllThirtyKeysInOrder();
    void absentAndNull();
    void wrongTypes();
    void malformed_data();
    void malformed();
    void constructorDefaults();
    void amountsAreDoubles();
    void snapshotsStayOpaqueText();

private:
    FakeClock m_clock;
    Json m_full;
};

void TstHistoryModels::initTestCase()
{
    clock_source::set(&m_clock);
    m_full = loadFixtures(QFINDTESTDATA("fixtures/history_records.json")).at("HistoryModel");
}

void TstHistoryModels::cleanupTestCase()
{
    clock_source::set(nullptr);
}

void TstHistoryModels::roundTripKeepsAllThirtyKeysInOrder()
{
    const Json written = HistoryModel::fromJson(m_full).toJson();
    QCOMPARE(written.size(), size_t(30));
    QCOMPARE(json::dump(written), json::dump(m_full));
    // The order the server expects, spelled out once.
    const char *const keys[] = { "id", "title", "description", "note", "transaction_date", "document_number", "module",
        "url", "amount", "old_amount", "created_by", "created_date", "customer_id", "sale_id", "sale_product_id",
        "product_id", "expense_id", "outlet_id", "outlet_name", "station_name", "business_branch_name", "table_name",
        "working_day_id", "cashier_shift_id", "is_synced", "shift_name", "currency_format", "expense_item",
        "sale_products", "sale_payments" };
    size_t i = 0;
    for (auto it = written.begin(); it != written.end(); ++it, ++i)
        QCOMPARE(QString::fromStdString(it.key()), QString::fromLatin1(keys[i]));
}

void TstHistoryModels::absentAndNull()
{
    // Not even amount, old_amount, is_synced and created_date keep their constructor defaults.
    const QString expected = json::dump(allNull(m_full));
    QCOMPARE(json::dump(HistoryModel::fromJson(Json::object()).toJson()), expected);
    QCOMPARE(json::dump(HistoryModel::fromJson(allNull(m_full)).toJson()), expected);
}

void TstHistoryModels::wrongTypes()
{
    const QString accepted = firstAcceptedWrongType(&roundTrip<HistoryModel>, m_full);
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
}

void TstHistoryModels::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a list") << "[{'id':'x'}]";
    QTest::newRow("a text") << "'History'";
    QTest::newRow("null") << "null";
    QTest::newRow("product_id 7.0") << "{'product_id':7.0}";
    QTest::newRow("amount as text") << "{'amount':'5'}";
    QTest::newRow("is_synced as 0") << "{'is_synced':0}";
    QTest::newRow("transaction_date unreadable") << "{'transaction_date':'2026-02-30T10:00:00'}";
    QTest::newRow("sale_payments as an object") << "{'sale_payments':{'received':[]}}";
}

void TstHistoryModels::malformed()
{
    QFETCH(QString, text);
    const QString r = refusal(&roundTrip<HistoryModel>, jq(text.toUtf8().constData()));
    QVERIFY2(r.isEmpty(), qPrintable(r));
}

void TstHistoryModels::constructorDefaults()
{
    const Json expected = merged(allNull(m_full),
        jq("{'amount':0.0,'old_amount':0.0,"
           "'created_date':'2026-01-15T09:30:00.000','is_synced':false}"));
    QCOMPARE(json::dump(HistoryModel {}.toJson()), json::dump(expected));
}

void TstHistoryModels::amountsAreDoubles()
{
    const HistoryModel h = HistoryModel::fromJson(jq("{'amount':5,'old_amount':-2,'product_id':12}"));
    QCOMPARE(h.amount, std::optional<double>(5.0));
    const Json written = h.toJson();
    QCOMPARE(json::dumpStd(written.at("amount")), std::string("5.0"));
    QCOMPARE(json::dumpStd(written.at("old_amount")), std::string("-2.0"));
    QCOMPARE(json::dumpStd(written.at("product_id")), std::string("12"));

    HistoryModel broken;
    broken.amount = std::nan("");
    broken.old_amount = 1.0 / std::sqrt(0.0);
    QVERIFY(broken.toJson().at("amount").is_null());
    QVERIFY(broken.toJson().at("old_amount").is_null());
}

void TstHistoryModels::snapshotsStayOpaqueText()
{
    // The payment snapshot is JSON text inside the entry: written as one escaped text, read back unchanged.
    HistoryModel h;
    h.sale_payments = QStringLiteral("{\"received\":[{\"amount\":10.0}],\"changed\":[]}");
    h.sale_products = QStringLiteral("1. Iced coffee x 2\n2. ទឹកក្រូច x 1");
    const Json written = h.toJson();
    QCOMPARE(written.at("sale_payments").get<std::string>(), h.sale_payments->toStdString());
    QVERIFY(json::dumpStd(written).find("\"sale_payments\":\"{\\\"received\\\":[{\\\"amount\\\":10.0}]")
        != std::string::npos);
    const HistoryModel back = HistoryModel::fromJson(json::parse(json::dumpStd(written)));
    QCOMPARE(back.sale_payments, h.sale_payments);
    QCOMPARE(back.sale_products, h.sale_products);
}

QTEST_GUILESS_MAIN(TstHistoryModels)
#include "tst_history_models.moc"
