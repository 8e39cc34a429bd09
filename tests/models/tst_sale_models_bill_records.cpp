// JSON forms of the bill, its lines, payments and the line companions: round trips, reader defaults versus
// constructor defaults, required keys, malformed input and copies through JSON.

#include "bill_fixtures/bill_fixture.h"
#include "core/app/app.h"
#include "core/models/sale_models/group_sale_model.h"
#include "core/models/sale_models/payment_data_model.h"
#include "core/models/sale_models/sale_currency_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_more_option_model.h"
#include "core/models/sale_models/sale_order_model.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_product_data_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "core/models/sale_models/sale_product_modifier_model.h"
#include "core/models/sale_models/sale_product_print_queue_model.h"
#include "core/models/uuid.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"
#include "models/test_registry.h"

#include <QTest>
#include <map>

using namespace record_checks;

namespace {
// Keyed by model name, which ties three things together: the record's key in the fixture, the
// "record" column of the data rows and the function that reads and rewrites it. Lookups go through
// at(), so a name that is not here throws instead of being passed over.
const std::map<QString, RoundTrip> &readers()
{
    // Built on first use and kept for the whole run, so the returned reference stays valid. The
    // map sorts by name, and that is the order in which roundTrip_data() makes its rows.
    static const std::map<QString, RoundTrip> r = {
        { "SaleProductModifierModel", &roundTrip<SaleProductModifierModel> },
        { "SaleOrderModel", &roundTrip<SaleOrderModel> },
        { "SaleProductPrintQueueModel", &roundTrip<SaleProductPrintQueueModel> },
        { "SaleProductDataModel", &roundTrip<SaleProductDataModel> },
        { "PaymentDataModel", &roundTrip<PaymentDataModel> },
        { "SalePaymentModel", &roundTrip<SalePaymentModel> },
        { "SaleProductModel", &roundTrip<SaleProductModel> },
        { "SaleModel", &roundTrip<SaleModel> },
    };
    return r;
}

// A record made in code, as JSON.
const std::map<QString, Fresh> &freshRecords()
{
    // Needs the same names as readers(): newRecordsWriteTheFixtureKeys() takes its rows from
    // readers() but looks the record up here, so a model added there alone throws in at().
    static const std::map<QString, Fresh> f = {
        { "SaleProductModifierModel", &fresh<SaleProductModifierModel> },
        { "SaleOrderModel", &fresh<SaleOrderModel> },
        { "SaleProductPrintQueueModel", &fresh<SaleProductPrintQueueModel> },
        { "SaleProductDataModel", &fresh<SaleProductDataModel> },
        { "PaymentDataModel", &fresh<PaymentDataModel> },
        { "SalePaymentModel", &fresh<SalePaymentModel> },
        { "SaleProductModel", &fresh<SaleProductModel> },
        { "SaleModel", &fresh<SaleModel> },
    };
    return f;
}

// Gives the top-level keys in the object's own iteration order, without sorting. Comparing two
// results therefore checks the order of writing as well as the set of keys. Nested objects are not
// entered.
std::vector<std::string> keysOf(const Json &j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

// Qt Test runs the private slots. A slot named X_data fills the table whose rows X then reads with
// QFETCH, so the two names have to match and the column names and types have to agree.
class TstSaleModelsBillRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test recognises these three by name: initTestCase() runs once before the tests,
    // cleanupTestCase() once after them, and init() before each test function and again before
    // each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void wrongTypes_data();
    void wrongTypes();
    void absentAndNull_data();
    void absentAndNull();
    void malformed_data();
    void malformed();
    void deeplyNestedBillsFail();

    void newRecordsWriteTheirDefaults_data();
    void newRecordsWriteTheirDefaults();
    void newRecordsWriteTheFixtureKeys_data();
    void newRecordsWriteTheFixtureKeys();
    void modifierReaderDefaults();
    void printJobDefaultsAreNotReaderDefaults();
    void orderWithoutDate();
    void paymentReaderDefaults();

    void billCopyKeepsFieldsAndResetsWorkingOnes();
    void billReadWithoutListsWritesEmptyLists();
    void decodedTextFields_data();
    void decodedTextFields();
    void currencySnapshot();
    void groupSaleAndMoreOption();

private:
    // Installed by address in initTestCase(), so it has to live until cleanupTestCase() takes it
    // out again. The expected defaults contain fixed times such as 2026-01-15T09:30:00.000, which
    // real time could not give.
    FakeClock m_clock;
    // One full record for each model, under the model's name. It is loaded once and shared by the
    // tests, so a test that needs a changed record works on its own copy.
    Json m_fixtures;
};

void TstSaleModelsBillRecords::initTestCase()
{
    // From here on new records take their dates from the fixed clock, which makes their written
    // form repeatable.
    clock_source::set(&m_clock);
    m_fixtures = loadFixtures(QFINDTESTDATA("bill_fixtures/bill_records.json"));
    // Replaces the markers in the loaded records before a test compares against them. Expected
    // texts written in this file go through the same call, for example '@PaymentTypeModel' in the
    // payment row.
    bill_fixture::resolveMarkers(m_fixtures);
    // Equal sizes catch a fixture record that no reader covers, which the rows built from
    // readers() would otherwise skip silently. A name that differs between the two shows up later,
    // when at() throws.
    QCOMPARE(m_fixtures.size(), readers().size());
}

void TstSaleModelsBillRecords::cleanupTestCase()
{
    // Takes the pointer to m_clock out before this object, and the clock with it, is destroyed.
    clock_source::set(nullptr);
    App::resetForTests();
}

void TstSaleModelsBillRecords::init()
{
    // The fixture's amounts are worked out under the default tax rule and whole taxable bases.
    App::resetForTests();
}

// One row for each entry of readers(). Two other data functions call this one, so a model added to
// the map is covered by all three tests.
void TstSaleModelsBillRecords::roundTrip_data()
{
    QTest::addColumn<QString>("record");
    for (const auto &[name, read] : readers())
        QTest::newRow(qPrintable(name)) << name;
}

void TstSaleModelsBillRecords::roundTrip()
{
    // The fixture's computed amounts agree with its inputs, so the recomputing writers give back the text.
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    // Comparing the dumped text is stricter than comparing values: key order counts, and so does
    // the number form, since 2 and 2.0 give different texts.
    QCOMPARE(json::dump(readers().at(record)(full)), json::dump(full));
}

void TstSaleModelsBillRecords::wrongTypes_data()
{
    roundTrip_data();
}

// The helper tries wrong types against the full record and reports the first one the reader let
// through. An empty result means none was accepted; otherwise the text becomes the failure
// message.
void TstSaleModelsBillRecords::wrongTypes()
{
    QFETCH(QString, record);
    const QString accepted = firstAcceptedWrongType(readers().at(record), m_fixtures.at(record.toStdString()));
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
}

// Each row gives the smallest input its reader accepts and the values expected back. Keys of the
// full form that "written" does not name are expected as null, so a newly required key has to be
// added to both columns.
void TstSaleModelsBillRecords::absentAndNull_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("required"); // the keys a reader cannot do without
    QTest::addColumn<QString>("written"); // what is not null in the writing of that read

    // These three keys are the ones the modifier reader insists on. The whole numbers 2 and 3 come
    // back as 2.0 and 3.0 because prices are held as doubles. The key is spelt reqular_price in
    // the stored form and has to stay so.
    QTest::newRow("SaleProductModifierModel")
        << "SaleProductModifierModel"
        << "{'created_date':'2024-03-01T08:00:00.000Z','price':2,'reqular_price':3}"
        << "{'created_date':'2024-03-01T08:00:00.000Z','price':2.0,'reqular_price':3.0}";
    // This and the next four rows have no required keys: an empty object reads, and its writing
    // has every key of the full form set to null.
    QTest::newRow("SaleOrderModel") << "SaleOrderModel"
                                    << "{}"
                                    << "{}";
    QTest::newRow("SaleProductPrintQueueModel") << "SaleProductPrintQueueModel"
                                                << "{}"
                                                << "{}";
    QTest::newRow("SaleProductDataModel") << "SaleProductDataModel"
                                          << "{}"
                                          << "{}";
    QTest::newRow("PaymentDataModel") << "PaymentDataModel"
                                      << "{}"
                                      << "{}";
    QTest::newRow("SalePaymentModel") << "SalePaymentModel"
                                      << "{}"
                                      << "{}";

    // Without modifiers the line keeps its modifier amount (1); a null discount type takes both discount
    // values as amounts; tax flags that are null switch every tax off.
    QTest::newRow("SaleProductModel")
        << "SaleProductModel"
        << "{'cost':1,'quantity':2,'price':5,'status':false,'sale_product_modifier_name':'',"
           "'profit':0,'total_modifier_amount':1,'sale_product_discount_value':1,'sale_product_discount_amount':0,"
           "'total_discount_amount':0,'sale_discount_amount':0,'sale_discount_value':0.5,'sub_total':0,"
           "'net_sale':0,'tax_1_rate':0.1,'tax_1_taxable_amount':9,'tax_1_amount':9,'tax_2_rate':0,"
           "'tax_2_taxable_amount':9,'tax_2_amount':9,'tax_3_rate':0,'tax_3_amount':9,'tax_3_taxable_amount':9,"
           "'total_tax_amount':9,'total_amount':0}"
        << "{'cost':1.0,'quantity':2.0,'price':5.0,'status':false,'sale':null,'profit':8.5,"
           "'total_modifier_amount':1.0,'sale_product_discount_value':1.0,'sale_product_discount_amount':1.0,"
           "'total_discount_amount':1.5,'sale_discount_amount':0.5,'sale_discount_value':0.5,'sub_total':12.0,"
           "'net_sale':10.5,'tax_1_rate':0.1,'tax_1_taxable_amount':0.0,'tax_1_amount':0.0,'tax_2_rate':0.0,"
           "'tax_2_taxable_amount':0.0,'tax_2_amount':0.0,'tax_3_rate':0.0,'tax_3_amount':0.0,"
           "'tax_3_taxable_amount':0.0,'total_tax_amount':0.0,'total_amount':10.5,"
           "'sale_product_modifier_name':''}";

    // A bill without lines answers from what it was read with; the amounts derived from them are
    // recomputed (a 10 % discount of 20, net 25 - 3, total 22 + 2.2, balance 24.2 - 0.2 - 5).
    QTest::newRow("SaleModel")
        << "SaleModel"
        << "{'rounding_amount':0.2,'is_partially_paid':true,'is_park':true,'is_redeem_park':false,"
           "'paid_amount':5,'balance':0,'total_quantity':3,'sub_total':25,'discountable_amount':20,"
           "'sale_discount_value':10,'sale_discount_type':'Percent','sale_discount_amount':0,"
           "'sale_product_discount_amount':1,'total_discount_amount':0,'total_net_sale':0,'total_amount':0,"
           "'tax_1_rate':0.1,'tax_1_amount':2.2,'tax_2_rate':0,'tax_2_amount':0,'tax_3_rate':0,"
           "'tax_3_amount':0,'total_tax_amount':0,'total_cost':7,'total_profit':0}"
        << "{'rounding_amount':0.2,'is_partially_paid':true,'is_park':true,'is_redeem_park':false,"
           "'paid_amount':5.0,'balance':19.0,'total_quantity':3.0,'sub_total':25.0,'discountable_amount':20.0,"
           "'sale_discount_value':10.0,'sale_discount_type':'Percent','sale_discount_amount':2.0,"
           "'sale_product_discount_amount':1.0,'total_discount_amount':3.0,'total_net_sale':22.0,"
           "'total_amount':24.2,'tax_1_rate':0.1,'tax_1_amount':2.2,'tax_2_rate':0.0,'tax_2_amount':0.0,"
           "'tax_3_rate':0.0,'tax_3_amount':0.0,'total_tax_amount':2.2,'total_cost':7.0,'total_profit':15.0,"
           "'histories':[],'sale_products':[]}";
}

// Reads the minimal record twice, first with the other keys missing and then with them present but
// null. Both have to give the same writing, so a reader may not treat the two cases differently.
void TstSaleModelsBillRecords::absentAndNull()
{
    QFETCH(QString, record);
    QFETCH(QString, required);
    QFETCH(QString, written);
    const Json &full = m_fixtures.at(record.toStdString());
    const Json req = jq(required.toUtf8().constData());
    // Starts from the full form with null everywhere and lays the expected values over it, which
    // keeps the full key order. In the line row, for example, sub_total is 2 * (5 + 1) = 12,
    // discounts are 1 + 0.5 = 1.5, net is 10.5 and profit is 10.5 - 2 * 1 = 8.5.
    const Json expected = merged(allNull(full), jq(written.toUtf8().constData()));
    const auto read = readers().at(record);

    // Returns an empty text when both objects match, otherwise a description of the first
    // difference. Keys are compared first, in order, so the at() calls in the loop below cannot
    // miss.
    auto sameAmounts = [](const Json &got, const Json &want) -> QString {
        // Sums such as 22 + 2.2 are compared to within rounding; everything else exactly.
        if (keysOf(got) != keysOf(want))
            return QStringLiteral("keys differ: ") + json::dump(got);
        for (auto it = want.begin(); it != want.end(); ++it) {
            const Json &g = got.at(it.key());
            // The tolerance applies only when both sides are floating point. A number where null
            // is expected, or the reverse, falls through to the exact comparison and is reported.
            if (it->is_number_float() && g.is_number_float()) {
                if (std::abs(g.get<double>() - it->get<double>()) > 1e-9)
                    return QString::fromStdString(it.key() + " = " + json::dumpStd(g));
            } else if (g != *it) {
                return QString::fromStdString(it.key() + " = " + json::dumpStd(g));
            }
        }
        return QString();
    };
    QString diff = sameAmounts(read(req), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The required values go on top of the nulls; merged the other way round, the nulls would wipe
    // them out and the read would fail.
    diff = sameAmounts(read(merged(allNull(full), req)), expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Every row is input its reader has to refuse. A text starting with '@' describes one change to
// the full fixture record, so the refusal can be put down to that key alone; malformed() explains
// the notation.
void TstSaleModelsBillRecords::malformed_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");

    QTest::newRow("modifier without price") << "SaleProductModifierModel"
                                            << "{'created_date':'2024-03-01T08:00:00','reqular_price':1}";
    QTest::newRow("modifier with null price")
        << "SaleProductModifierModel"
        << "{'created_date':'2024-03-01T08:00:00','price':null,'reqular_price':1}";
    QTest::newRow("modifier without created_date") << "SaleProductModifierModel"
                                                   << "{'price':1,'reqular_price':1}";
    QTest::newRow("modifier with a bad date") << "SaleProductModifierModel"
                                              << "{'created_date':'soon','price':1,'reqular_price':1}";
    // The correct spelling does not count as the stored key: without reqular_price the record
    // lacks a required value and is refused.
    QTest::newRow("modifier regular_price spelt right") << "SaleProductModifierModel"
                                                        << "{'created_date':'2024-03-01','price':1,'regular_price':1}";
    QTest::newRow("order as a list") << "SaleOrderModel"
                                     << "[]";
    QTest::newRow("order date as a number") << "SaleOrderModel"
                                            << "{'created_date':20240301}";
    // A whole value written as a float is still no integer: 9100.0 is refused where 9100 would be
    // the right form. The rows for payment order 1.0 and guest cover 2.0 hold the same rule for
    // other fields.
    QTest::newRow("print job port 9100.0") << "SaleProductPrintQueueModel"
                                           << "{'printer_port':9100.0}";
    QTest::newRow("print job quantity as text") << "SaleProductPrintQueueModel"
                                                << "{'quantity':'1'}";
    QTest::newRow("summary quantity as text") << "SaleProductDataModel"
                                              << "{'quantity':'2'}";
    // The single quotes make this a JSON string that contains [], not an empty list.
    QTest::newRow("payment summary as text") << "PaymentDataModel"
                                             << "'[]'";
    QTest::newRow("payment type as a list") << "SalePaymentModel"
                                            << "{'payment_type':[]}";
    QTest::newRow("payment type as text") << "SalePaymentModel"
                                          << "{'payment_type':'Cash'}";
    QTest::newRow("payment order 1.0") << "SalePaymentModel"
                                       << "{'order':1.0}";
    QTest::newRow("payment date unreadable") << "SalePaymentModel"
                                             << "{'payment_date':'yesterday'}";
    QTest::newRow("payment amount as text") << "SalePaymentModel"
                                            << "{'payment_amount':'5'}";
    QTest::newRow("empty line") << "SaleProductModel"
                                << "{}";
    QTest::newRow("line from null") << "SaleProductModel"
                                    << "null";
    // No '=' follows the key, so this row removes quantity from the full line.
    QTest::newRow("line without quantity") << "SaleProductModel"
                                           << "@line-quantity";
    QTest::newRow("line with null status") << "SaleProductModel"
                                           << "@line-status=null";
    QTest::newRow("line quantity as text") << "SaleProductModel"
                                           << "@line-quantity='2'";
    QTest::newRow("line product id 3.5") << "SaleProductModel"
                                         << "@line-product_id=3.5";
    QTest::newRow("line modifiers as an object") << "SaleProductModel"
                                                 << "@line-sale_product_modifiers={}";
    // A nested record is held to its own reader's rules: this modifier has neither created_date
    // nor reqular_price, so the whole line is refused.
    QTest::newRow("line with a bad modifier") << "SaleProductModel"
                                              << "@line-sale_product_modifiers=[{'price':1}]";
    QTest::newRow("line with a bad print job") << "SaleProductModel"
                                               << "@line-sale_product_print_queues=[{'is_printed':'no'}]";
    QTest::newRow("line order as text") << "SaleProductModel"
                                        << "@line-sale_order='x'";
    // The line's bill may be null, as the minimal line row in absentAndNull_data() shows, but an
    // object there has to be a complete bill, and {} is not.
    QTest::newRow("line with an unreadable bill") << "SaleProductModel"
                                                  << "@line-sale={}";
    QTest::newRow("empty bill") << "SaleModel"
                                << "{}";
    QTest::newRow("bill without total_amount") << "SaleModel"
                                               << "@bill-total_amount";
    QTest::newRow("bill with null is_park") << "SaleModel"
                                            << "@bill-is_park=null";
    // The bill is stricter than its lines here: a line with a null discount type reads and takes
    // its discount values as amounts, whereas a bill has to name the type.
    QTest::newRow("bill discount type null") << "SaleModel"
                                             << "@bill-sale_discount_type=null";
    QTest::newRow("bill guest cover 2.0") << "SaleModel"
                                          << "@bill-guest_cover=2.0";
    QTest::newRow("bill table id as text") << "SaleModel"
                                           << "@bill-table_id='7'";
    QTest::newRow("bill with a bad line") << "SaleModel"
                                          << "@bill-sale_products=[{}]";
    QTest::newRow("bill with a bad payment") << "SaleModel"
                                             << "@bill-sale_payments=[{'exchange_rate':'4000'}]";
    // The outer list is well formed; its single entry is itself a list where a history record is
    // needed.
    QTest::newRow("bill with a bad history") << "SaleModel"
                                             << "@bill-histories=[[]]";
    QTest::newRow("bill with a bad customer") << "SaleModel"
                                              << "@bill-customer=[]";
    QTest::newRow("bill created date unreadable") << "SaleModel"
                                                  << "@bill-created_date='1/2/2024'";
    QTest::newRow("bill payment data as a list") << "SaleModel"
                                                 << "@bill-payment_data=[]";
}

// Builds the input from the row's notation, then expects the reader to refuse it. For
// "@bill-guest_cover=2.0" the part after the first '-' is "guest_cover=2.0", which puts 2.0 in
// place of the bill's guest_cover.
void TstSaleModelsBillRecords::malformed()
{
    QFETCH(QString, record);
    QFETCH(QString, text);
    Json j;
    // "@line-key" / "@bill-key": the fixture without that key; "...=value": with that value in its place.
    if (text.startsWith(QLatin1Char('@'))) {
        // The word before the '-' is there for the reader of the table only; which fixture gets
        // changed is decided by the record column.
        const QString spec = text.mid(text.indexOf(QLatin1Char('-')) + 1);
        // Assigns a copy, so the change below does not reach the shared fixture and the rows after
        // this one.
        j = m_fixtures.at(record.toStdString());
        // Splits at the first '=', so the value itself may contain further ones. Without an '='
        // the key is erased; a value of null keeps the key and sets it to null, which is a
        // separate case.
        const int eq = spec.indexOf(QLatin1Char('='));
        if (eq < 0)
            j.erase(spec.toStdString());
        else
            j[spec.left(eq).toStdString()] = jq(spec.mid(eq + 1).toUtf8().constData());
    } else {
        j = jq(text.toUtf8().constData());
    }
    // An empty text means the reader refused the input as it should; anything else is the reason
    // for the failure.
    const QString r = refusal(readers().at(record), j);
    QVERIFY2(r.isEmpty(), qPrintable(r));
}

void TstSaleModelsBillRecords::deeplyNestedBillsFail()
{
    // A bill whose line carries a bill whose line carries a bill ... is refused as its text is read,
    // never a stack overflow in the reader.
    const Json bill = m_fixtures.at("SaleModel");
    Json nested = bill;
    // Each pass wraps the bill built so far in the first line of a new one. A pass adds three
    // levels of JSON (bill object, line list, line object), so 100 passes give a nesting of more
    // than 300.
    for (int i = 0; i < 100; ++i) {
        Json outer = bill;
        // Moving hands the subtree over instead of copying it at each pass. The moved-from
        // variable is given its new value on the next line, before it is used again.
        outer["sale_products"][0]["sale"] = std::move(nested);
        nested = std::move(outer);
    }
    // The bill goes through text on purpose: handing the Json object straight to fromJson() would
    // bypass the parser, where the depth is meant to be refused.
    QVERIFY_THROWS_EXCEPTION(JsonError, SaleModel::fromJson(json::parse(json::dumpStd(nested))));

    // The nesting a park list really sends reads.
    Json shallow = bill;
    shallow["sale_products"][0]["sale"] = bill;
    const SaleModel read = SaleModel::fromJson(json::parse(json::dumpStd(shallow)));
    QVERIFY(read.get_sale_products().at(0).sale.has_value());
    // The inner bill has to arrive with its line, not merely be present. The fixture bill has one
    // line, hence the 1.
    QCOMPARE(read.get_sale_products().at(0).sale->get_sale_products().size(), size_t(1));
}

// Expected values of records built by their constructors. The keys listed are a selection; that
// the complete set is written is checked by newRecordsWriteTheFixtureKeys().
void TstSaleModelsBillRecords::newRecordsWriteTheirDefaults_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("expected"); // keys of the new record's writing, each checked exactly

    QTest::newRow("modifier") << "SaleProductModifierModel"
                              << "{'id':null,'created_date':'2026-01-15T09:30:00.000','is_deleted':false,"
                                 "'deleted_date':null,'status':true,'price':0.0,'reqular_price':0.0}";
    QTest::newRow("print job") << "SaleProductPrintQueueModel"
                               << "{'is_printed':false,'sale_product_status_note':'','group_item_type_id':1,"
                                  "'quantity':null,'created_date':null}";
    // The payment type is written out as a whole record, given here by its marker. A payment read
    // from {} has null there instead, as paymentReaderDefaults() checks.
    QTest::newRow("payment") << "SalePaymentModel"
                             << "{'created_date':'2026-01-15T09:30:00.000','is_deleted':false,'status':true,"
                                "'payment_amount':0.0,'payment_note':'','is_create_payment_in_sale_order':true,"
                                "'is_payment_from_pos':true,'is_credit':false,'order':0,'currency_id':null,"
                                "'exchange_rate':0.0,'change_exchange_rate':0.0,'payment_fee':0.0,"
                                "'payment_fee_amount':0.0,'change_amount':0.0,'currency_name_en':'',"
                                "'currency_name_kh':'','payment_type_name_en':'','payment_type_name_kh':'',"
                                "'payment_type_group':'','currency_format':null,'payment_type':'@PaymentTypeModel'}";
    QTest::newRow("line") << "SaleProductModel"
                          << "{'generateId':null,'spQuantity':0.0,'groupSplitIndex':1,'isRemoved':false,"
                             "'sort_order':0,'id':null,'sale_order':{'id':null,'created_by':null,'created_date':null},"
                             "'status_id':1,'status_name':'New','multiplier':1.0,'is_inventory_product':false,"
                             "'is_allow_discount':true,'is_free':false,'cost':0.0,'quantity':1.0,'old_quantity':0.0,"
                             "'reqular_price':0.0,'price':0.0,'old_price':0.0,'is_allow_free':true,"
                             "'is_allow_change_price':true,'is_sale_use_tax_1':true,'is_sale_use_tax_2':true,"
                             "'is_sale_use_tax_3':true,'created_date':'2026-01-15T09:30:00.000','is_deleted':false,"
                             "'status':true,'is_park':false,'is_redeem_park':false,'is_time_charge':false,"
                             "'sale':null,'sale_product_discount_type':'Percent','total_amount':0.0,"
                             "'sale_product_modifier_name':'','sale_product_modifiers':[],"
                             "'sale_product_print_queues':[]}";
    QTest::newRow("bill") << "SaleModel"
                          << "{'id':null,'document_number':'New','rounding_amount':0.0,"
                             "'last_modified_date':'2026-01-15T09:30:00.000','working_date':'2026-01-15T09:30:00.000',"
                             "'guest_cover':1,'created_date':'2026-01-15T09:30:00.000','is_deleted':false,"
                             "'status':true,'is_closed':false,'status_id':null,'is_foc':false,'is_checked_out':false,"
                             "'is_synced':false,'is_sale_use_tax_1':true,'is_sale_use_tax_2':true,"
                             "'is_sale_use_tax_3':true,'currency_exchange_rate_data':'[]','is_partially_paid':false,"
                             "'is_paid':false,'is_print_invoice':false,'pos_invoice':'','sale_seat':'',"
                             "'total_credit':0.0,'is_park':false,'sale_discount_type':'Percent',"
                             "'sale_discount_value':0.0,'total_amount':0.0,'coupon_voucher_amount':0.0,"
                             "'temp_coupon_voucher_amount':0.0,'sale_payments':[],'histories':[],"
                             "'sale_products':[],'sale_product_data':null}";
}

void TstSaleModelsBillRecords::newRecordsWriteTheirDefaults()
{
    QFETCH(QString, record);
    QFETCH(QString, expected);
    const Json written = freshRecords().at(record)();
    Json want = jq(expected.toUtf8().constData());
    // The expected text is made here and not loaded with the fixtures, so its markers still have
    // to be replaced before the comparison.
    bill_fixture::resolveMarkers(want);
    // Runs over the expected keys only. Since at() throws for a missing key, an expected null
    // means that the key is written with null, not that it is left out.
    for (auto it = want.begin(); it != want.end(); ++it)
        QVERIFY2(written.at(it.key()) == *it,
            qPrintable(QString::fromStdString(it.key()) + " = " + json::dump(written.at(it.key()))));
}

void TstSaleModelsBillRecords::newRecordsWriteTheFixtureKeys_data()
{
    roundTrip_data();
}

void TstSaleModelsBillRecords::newRecordsWriteTheFixtureKeys()
{
    // A new record writes exactly the keys of the full form, in the same order (the fixture lists 105 bill
    // keys and 90 line keys).
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    const Json written = freshRecords().at(record)();
    // Order matters as well as presence, because keysOf() does not sort.
    QCOMPARE(keysOf(written), keysOf(full));
    if (record == QLatin1String("SaleModel"))
        QCOMPARE(full.size(), size_t(105));
    // The fixed counts notice a key dropped from the fixture and the writer alike, which the
    // comparison above would accept. Adding or removing a field means changing the count too.
    if (record == QLatin1String("SaleProductModel"))
        QCOMPARE(full.size(), size_t(90));
}

// A modifier read with nothing but its required keys leaves the other fields unset. A new one
// differs: it starts with status true and is_deleted false, and the reader must not fill those in.
void TstSaleModelsBillRecords::modifierReaderDefaults()
{
    const auto m = SaleProductModifierModel::fromJson(
        jq("{'created_date':'2024-03-01T08:00:00.000','price':2,'reqular_price':2}"));
    QCOMPARE(m.price, 2.0);
    QCOMPARE(m.reqular_price, 2.0);
    QVERIFY(!m.status.has_value());
    QVERIFY(!m.is_deleted.has_value());
    QVERIFY(!m.id && !m.created_by && !m.deleted_by && !m.product_modifier_id && !m.modifier_name && !m.sale_product_id
        && !m.modifier_id);
    // A time without a zone suffix is read as local time, so 08:00 stays 08:00 wherever the test
    // runs.
    QCOMPARE(m.created_date, DateTime::local(2024, 3, 1, 8));
    QCOMPARE(json::dumpStd(m.toJson().at("price")), std::string("2.0"));
}

// The constructor's defaults survive a write and a read because they are written out as values.
// Reading an empty object does not bring them back: the same fields stay unset.
void TstSaleModelsBillRecords::printJobDefaultsAreNotReaderDefaults()
{
    const SaleProductPrintQueueModel fresh;
    const auto copy = SaleProductPrintQueueModel::fromJson(json::parse(json::dump(fresh.toJson())));
    QCOMPARE(copy.is_printed, std::optional<bool>(false));
    // An empty note is a value of its own and differs from an unset one; the copy has to keep it
    // as empty text, not turn it into null.
    QCOMPARE(copy.sale_product_status_note, std::optional<QString>(QString()));
    QCOMPARE(copy.group_item_type_id, std::optional<int>(1));

    const auto empty = SaleProductPrintQueueModel::fromJson(Json::object());
    QVERIFY(!empty.is_printed.has_value());
    QVERIFY(!empty.sale_product_status_note.has_value());
    QVERIFY(!empty.group_item_type_id.has_value());
}

void TstSaleModelsBillRecords::orderWithoutDate()
{
    // The fields are filled by position: id, created_by, created_date. Reordering the members of
    // the struct would change what this line means.
    const SaleOrderModel order { uuid::kEmpty, QStringLiteral("alice"), std::nullopt };
    const Json written = order.toJson();
    // An unset date is still written, as null, so at() finds the key.
    QVERIFY(written.at("created_date").is_null());
    const auto back = SaleOrderModel::fromJson(json::parse(json::dump(written)));
    QVERIFY(!back.created_date.has_value());
    QCOMPARE(back.id, std::optional<QString>(uuid::kEmpty));
    QCOMPARE(back.created_by, std::optional<QString>(QStringLiteral("alice")));
}

void TstSaleModelsBillRecords::paymentReaderDefaults()
{
    const auto empty = SalePaymentModel::fromJson(Json::object());
    QVERIFY(!empty.payment_type.has_value());
    // A new payment starts with values in these fields, for example an amount of 0.0 and status
    // true. A payment read from an empty object has none of them, which keeps "not sent" apart
    // from zero or false.
    QVERIFY(!empty.payment_amount && !empty.payment_note && !empty.is_create_payment_in_sale_order
        && !empty.is_payment_from_pos && !empty.is_credit && !empty.order && !empty.exchange_rate
        && !empty.change_amount && !empty.created_date && !empty.is_deleted && !empty.status);
    QVERIFY(empty.toJson().at("payment_type").is_null());

    // A payment type with nothing but an id is enough for the nested reader.
    const auto five = SalePaymentModel::fromJson(jq("{'payment_amount':5,'payment_type':{'id':3}}"));
    QCOMPARE(five.payment_amount, std::optional<double>(5.0));
    QCOMPARE(json::dumpStd(five.toJson().at("payment_amount")), std::string("5.0"));
    QVERIFY(five.payment_type.has_value());
    QCOMPARE(five.payment_type->id, std::optional<int>(3));
}

void TstSaleModelsBillRecords::billCopyKeepsFieldsAndResetsWorkingOnes()
{
    SaleModel bill = SaleModel::fromJson(m_fixtures.at("SaleModel"));
    // Taken by reference, so the two changes below are made to the line inside the bill and show
    // up in its writing. A copy of the line would leave the bill as it was.
    SaleProductModel &line = bill.get_sale_products().at(0);
    // A working value that is not part of the written form, so the copy starts again at 0.0.
    line.selectedQuantity = 1.5;
    // With three units the subtotal becomes 18.0, that is 6.0 a unit. The writer works this out
    // anew; the amount read from the fixture is no longer right.
    line.quantity = 3; // changed after the read: the copy carries the recomputed amounts

    const QString text = json::dump(bill.toJson());
    const SaleModel copy = SaleModel::fromJson(json::parse(text));
    QCOMPARE(copy.get_sale_products().at(0).selectedQuantity, 0.0);
    QCOMPARE(copy.get_sale_products().at(0).quantity, 3.0);
    // Has to stay ahead of the copy's toJson() below, which recomputes the amounts and would hide
    // a subtotal that was written wrongly.
    QCOMPARE(copy.sub_total, 18.0); // as written, before any getter of the copy runs
    QCOMPARE(copy.get_sale_products().at(0).sub_total, 18.0);
    // Every serialised field survives: the copy writes the same text.
    QCOMPARE(json::dump(copy.toJson()), text);

    // A line copied alone behaves the same.
    const SaleProductModel lineCopy = SaleProductModel::fromJson(json::parse(json::dump(line.toJson())));
    // The bill's own line still holds 1.5 here; only its copy starts from zero.
    QCOMPARE(lineCopy.selectedQuantity, 0.0);
    QCOMPARE(json::dump(lineCopy.toJson()), json::dump(line.toJson()));
}

// Takes away lists in both ways, by a missing key and by null. Lines and histories come back as
// empty lists, while payments and total_credit stay null, so "absent" is kept for those two.
void TstSaleModelsBillRecords::billReadWithoutListsWritesEmptyLists()
{
    Json j = m_fixtures.at("SaleModel");
    j.erase("sale_products");
    j["histories"] = nullptr;
    j["sale_payments"] = nullptr;
    j.erase("total_credit");
    const SaleModel bill = SaleModel::fromJson(j);
    // Has to be checked before the getter and the writer run, because the list is filled in by
    // then.
    QVERIFY(!bill.sale_products.has_value());
    QVERIFY(!bill.total_credit.has_value());
    QVERIFY(bill.get_sale_products().empty());
    const Json written = bill.toJson();
    QCOMPARE(json::dumpStd(written.at("sale_products")), std::string("[]"));
    QCOMPARE(json::dumpStd(written.at("histories")), std::string("[]"));
    QVERIFY(written.at("sale_payments").is_null());
    QVERIFY(written.at("total_credit").is_null());
    // The missing list has been set to an empty one in the bill itself, although the bill is const
    // here. Code that needs to know whether lines were read has to ask before using the getter or
    // writing the bill.
    QVERIFY(bill.sale_products.has_value());
}

void TstSaleModelsBillRecords::decodedTextFields_data()
{
    QTest::addColumn<QString>("text"); // "<null>" for an absent text
    // A negative count stands for an expected failure, so that an empty result (0) and a failed
    // decode stay separate.
    QTest::addColumn<int>("count"); // -1: the decode fails
    QTest::newRow("absent") << "<null>" << 0;
    QTest::newRow("empty list") << "[]" << 0;
    QTest::newRow("two entries") << "[{},{}]" << 2;
    // Text without content is not the same as no text: an unset field decodes to an empty list,
    // this one is an error.
    QTest::newRow("empty text") << "" << -1;
    QTest::newRow("blank text") << " " << -1;
    QTest::newRow("an object") << "{}" << -1;
    QTest::newRow("list of numbers") << "[1]" << -1;
    QTest::newRow("not JSON") << "[{" << -1;
    // Carries a wrong value for both record kinds, since the same text is given to the payment
    // list, which reads payment_amount, and to the product list, which reads quantity.
    QTest::newRow("entry of the wrong type") << "[{'payment_amount':'x','quantity':'x'}]" << -1;
}

void TstSaleModelsBillRecords::decodedTextFields()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    SaleModel bill;
    if (text != QLatin1String("<null>")) {
        // Only the quotes are exchanged and the text is not parsed, because the field holds raw
        // text and some rows are deliberately broken JSON.
        bill.payment_data = QString(text).replace(QLatin1Char('\''), QLatin1Char('"'));
        bill.sale_product_data = bill.payment_data;
    }
    if (count < 0) {
        // The failure belongs to the decoding call. Storing the bad text above goes through
        // without an error, so callers meet the exception when they ask for the list.
        QVERIFY_THROWS_EXCEPTION(JsonError, bill.payment_datas());
        QVERIFY_THROWS_EXCEPTION(JsonError, bill.sale_product_data_list());
    } else {
        QCOMPARE(bill.payment_datas().size(), size_t(count));
        QCOMPARE(bill.sale_product_data_list().size(), size_t(count));
    }
}

// The snapshot has shorter keys of its own: exchange_rate 4100 becomes ex_rate 4100.0 and
// is_show_in_bill becomes show. is_main is not carried over. A currency with nothing set still
// writes all ten keys, as null.
void TstSaleModelsBillRecords::currencySnapshot()
{
    const auto currency = CurrencyModel::fromJson(
        jq("{'id':2,'currency_name_en':'Riel','currency_name_kh':'រៀល','currency_format':'#,###',"
           "'exchange_rate':4100,'change_exchange_rate':4000.5,'is_main':false,'symbol':null,"
           "'is_prefix_symbol':false,'is_show_in_bill':true,'sort':2}"));
    const Json written = SaleCurrencyModel::fromCurrency(currency).toJson();
    QCOMPARE(json::dump(written),
        json::dump(jq("{'id':2,'ex_rate':4100.0,'ch_ex_rate':4000.5,'name_en':'Riel','name_kh':'រៀល',"
                      "'format':'#,###','symbol':null,'prefix_symbol':false,'show':true,'sort':2}")));
    // The bill keeps the list as JSON text.
    QCOMPARE(json::listToText(std::vector<SaleCurrencyModel> { SaleCurrencyModel::fromCurrency(CurrencyModel {}) }),
        QStringLiteral("[{\"id\":null,\"ex_rate\":null,\"ch_ex_rate\":null,\"name_en\":null,\"name_kh\":null,"
                       "\"format\":null,\"symbol\":null,\"prefix_symbol\":null,\"show\":null,\"sort\":null}]"));
}

void TstSaleModelsBillRecords::groupSaleAndMoreOption()
{
    GroupSaleModel group;
    group.generateId = QStringLiteral("g-1");
    group.no = 2;
    group.sale = SaleModel::fromJson(m_fixtures.at("SaleModel"));
    const Json written = group.toJson();
    // The extra parentheses keep the commas of the initialiser list from being taken as separate
    // macro arguments.
    QCOMPARE(keysOf(written),
        (std::vector<std::string> { "generateId", "no", "isVisibled", "isUpdated", "sale", "isCanDownloadItem" }));
    // The group number has to be written as 2, not 2.0, unlike the amounts, which are doubles.
    QVERIFY(written.at("no").is_number_integer());
    // The nested bill is written just as it is on its own, with its amounts recomputed to the
    // fixture's values.
    QCOMPARE(json::dump(written.at("sale")), json::dump(m_fixtures.at("SaleModel")));
    QCOMPARE(json::dump(written.at("isVisibled")), QStringLiteral("true"));
    QCOMPARE(json::dump(written.at("isUpdated")), QStringLiteral("false"));
    QCOMPARE(json::dump(written.at("isCanDownloadItem")), QStringLiteral("false"));

    SaleMoreOptionModel option;
    option.key = QStringLiteral("deleteBill");
    option.title = QStringLiteral("Delete bill");
    // Only key and title were set, so this also checks the defaults: visible, and an icon code
    // that is written as null.
    QCOMPARE(json::dump(option.toJson()),
        json::dump(jq("{'key':'deleteBill','title':'Delete bill','isVisibled':true,'iconCode':null}")));
}

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file and not in a header; without it the meta-object code would be missing at link time.
ORLIX_REGISTER_TEST(TstSaleModelsBillRecords)
#include "tst_sale_models_bill_records.moc"
