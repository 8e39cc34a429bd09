/*
 * Tests the history entry: its thirty keys and their order, its amounts, and the sale snapshots it
 * carries as plain text. A fixture and tables of expected and refused JSON go to the base class,
 * while the slots send entries through fromJson() and toJson() and compare keys, numbers or raw
 * text. A snapshot stays one string value even where its content is itself JSON.
 */
#include "core/models/history_models/history_model.h"
#include "fixtures/record_test.h"
#include "test_registry.h"

#include <QTest>
#include <cmath>

using namespace record_checks;

namespace {
std::vector<Record> records()
{
    return {
        // A read keeps no constructor default, not even amount, old_amount, is_synced and created_date.
        record<HistoryModel>("HistoryModel",
            { .defaults = "{'amount':0.0,'old_amount':0.0,'created_date':'2026-01-15T09:30:00.000',"
                          "'is_synced':false}" }),
    };
}

// Texts a reader must refuse.
std::vector<Refusal> refusals()
{
    // A null document is refused and not taken as an empty entry. The payment snapshot must be
    // text, so the same kind of data given as a real JSON object is refused.
    return {
        { "a list", "HistoryModel", "[{'id':'x'}]" },
        { "a text", "HistoryModel", "'History'" },
        { "null", "HistoryModel", "null" },
        { "product_id 7.0", "HistoryModel", "{'product_id':7.0}" },
        { "amount as text", "HistoryModel", "{'amount':'5'}" },
        { "is_synced as 0", "HistoryModel", "{'is_synced':0}" },
        { "transaction_date unreadable", "HistoryModel", "{'transaction_date':'2026-02-30T10:00:00'}" },
        { "sale_payments as an object", "HistoryModel", "{'sale_payments':{'received':[]}}" },
    };
}
} // namespace

class TstHistoryModels : public RecordTest
{
    Q_OBJECT
public:
    TstHistoryModels() : RecordTest(QFINDTESTDATA("fixtures/history_records.json"), records(), refusals()) { }

private Q_SLOTS:
    void roundTripKeepsAllThirtyKeysInOrder();
    void amountsAreDoubles();
    void snapshotsStayOpaqueText();
};

void TstHistoryModels::roundTripKeepsAllThirtyKeysInOrder()
{
    const Json written = HistoryModel::fromJson(fixture("HistoryModel")).toJson();
    // This check must stay ahead of the loop below: a failed QCOMPARE leaves the slot, so the loop
    // cannot run past the thirty names in keys.
    QCOMPARE(written.size(), size_t(30));
    QCOMPARE(json::dump(written), json::dump(fixture("HistoryModel")));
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

void TstHistoryModels::amountsAreDoubles()
{
    const HistoryModel h = HistoryModel::fromJson(jq("{'amount':5,'old_amount':-2,'product_id':12}"));
    QCOMPARE(h.amount, std::optional<double>(5.0));
    const Json written = h.toJson();
    QCOMPARE(json::dumpStd(written.at("amount")), std::string("5.0"));
    QCOMPARE(json::dumpStd(written.at("old_amount")), std::string("-2.0"));
    // product_id is an integer field and stays 12, while the whole-number amounts gain their .0.
    QCOMPARE(json::dumpStd(written.at("product_id")), std::string("12"));

    HistoryModel broken;
    broken.amount = std::nan("");
    // sqrt(0.0) is 0.0, so this is +Infinity.
    broken.old_amount = 1.0 / std::sqrt(0.0);
    QVERIFY(broken.toJson().at("amount").is_null());
    QVERIFY(broken.toJson().at("old_amount").is_null());
}

void TstHistoryModels::snapshotsStayOpaqueText()
{
    // The payment snapshot is JSON text inside the entry: written as one escaped text, read back unchanged.
    HistoryModel h;
    h.sale_payments = QStringLiteral("{\"received\":[{\"amount\":10.0}],\"changed\":[]}");
    // A real line break and Khmer letters must survive the trip as well.
    h.sale_products = QStringLiteral("1. Iced coffee x 2\n2. ទឹកក្រូច x 1");
    const Json written = h.toJson();
    QCOMPARE(written.at("sale_payments").get<std::string>(), h.sale_payments->toStdString());
    QVERIFY(json::dumpStd(written).find("\"sale_payments\":\"{\\\"received\\\":[{\\\"amount\\\":10.0}]")
        != std::string::npos);
    // The entry goes through text and parser, not straight from the tree, so both the escaping and
    // its reversal are tested.
    const HistoryModel back = HistoryModel::fromJson(json::parse(json::dumpStd(written)));
    QCOMPARE(back.sale_payments, h.sale_payments);
    QCOMPARE(back.sale_products, h.sale_products);
}

ORLIX_REGISTER_TEST(TstHistoryModels)
#include "tst_history_models.moc"
