#include "core/models/expense_models/expense_category_model.h"
#include "core/models/expense_models/expense_item_model.h"
#include "core/models/expense_models/expense_model.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <map>

using namespace record_checks;

namespace {
const std::map<QString, RoundTrip> &readers()
{
    static const std::map<QString, RoundTrip> r = {
        { "ExpenseModel", &roundTrip<ExpenseModel> },
        { "ExpenseCategoryModel", &roundTrip<ExpenseCategoryModel> },
        { "ExpenseItemModel", &roundTrip<ExpenseItemModel> },
    };
    return r;
}
} // namespace

class TstExpenseModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void absentAndNull_data();
    void absentAndNull();
    void wrongTypes_data();
    void wrongTypes();
    void malformed_data();
    void malformed();
    void baseAmountNeverNonFinite_data();
    void baseAmountNeverNonFinite();
    void baseAmountStaysAsReadUntilWritten();
    void constructorDefaults();
    void categoryItemList();

private:
    FakeClock m_clock;
    Json m_fixtures;
};

void TstExpenseModels::initTestCase()
{
    clock_source::set(&m_clock);
    m_fixtures = loadFixtures(QFINDTESTDATA("fixtures/expense_records.json"));
    QCOMPARE(m_fixtures.size(), readers().size());
}

void TstExpenseModels::cleanupTestCase()
{
    clock_source::set(nullptr);
}

void TstExpenseModels::roundTrip_data()
{
    QTest::addColumn<QString>("record");
    for (const auto &[name, read] : readers())
        QTest::newRow(qPrintable(name)) << name;
}

void TstExpenseModels::roundTrip()
{
    // The expense fixture's base amount (20.0) equals amount / rate (50.0 / 2.5), so the recomputing writer
    // gives back the same text.
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    QCOMPARE(json::dump(readers().at(record)(full)), json::dump(full));
}

void TstExpenseModels::absentAndNull_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("required"); // keys the reader cannot do without
    QTest::addColumn<QString>("written"); // keys that are not null after the read

    // amount and exchange_rate read as 0.0, and the writer recomputes the base amount from them.
    QTest::newRow("ExpenseModel") << "ExpenseModel"
                                  << "{'base_currency_amount':20}"
                                  << "{'amount':0.0,'exchange_rate':0.0,'base_currency_amount':0.0}";
    QTest::newRow("ExpenseCategoryModel") << "ExpenseCategoryModel"
                                          << "{}"
                                          << "{}";
    QTest::newRow("ExpenseItemModel") << "ExpenseItemModel"
                                      << "{}"
                                      << "{}";
}

void TstExpenseModels::absentAndNull()
{
    QFETCH(QString, record);
    QFETCH(QString, required);
    QFETCH(QString, written);
    const Json &full = m_fixtures.at(record.toStdString());
    const Json req = jq(required.toUtf8().constData());
    const QString expected = json::dump(merged(allNull(full), jq(written.toUtf8().constData())));
    const auto read = readers().at(record);
    QCOMPARE(json::dump(read(req)), expected);
    QCOMPARE(json::dump(read(merged(allNull(full), req))), expected);
}

void TstExpenseModels::wrongTypes_data()
{
    roundTrip_data();
}

void TstExpenseModels::wrongTypes()
{
    QFETCH(QString, record);
    const QString accepted = firstAcceptedWrongType(readers().at(record), m_fixtures.at(record.toStdString()));
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
}

void TstExpenseModels::malformed_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty expense") << "ExpenseModel"
                                   << "{}";
    QTest::newRow("null base amount") << "ExpenseModel"
                                      << "{'amount':10,'base_currency_amount':null}";
    QTest::newRow("base amount as text") << "ExpenseModel"
                                         << "{'base_currency_amount':'20'}";
    QTest::newRow("amount as text") << "ExpenseModel"
                                    << "{'amount':'10','base_currency_amount':1}";
    QTest::newRow("paymen_type_id 1.0") << "ExpenseModel"
                                        << "{'paymen_type_id':1.0,'base_currency_amount':1}";
    QTest::newRow("expense from a list") << "ExpenseModel"
                                         << "[{'base_currency_amount':1}]";
    QTest::newRow("items as an object") << "ExpenseCategoryModel"
                                        << "{'expense_items':{}}";
    QTest::newRow("bad item in the list") << "ExpenseCategoryModel"
                                          << "{'expense_items':[{'sort_order':'1'}]}";
    QTest::newRow("item from text") << "ExpenseItemModel"
                                    << "'item'";
}

void TstExpenseModels::malformed()
{
    QFETCH(QString, record);
    QFETCH(QString, text);
    const QString r = refusal(readers().at(record), jq(text.toUtf8().constData()));
    QVERIFY2(r.isEmpty(), qPrintable(r));
}

void TstExpenseModels::baseAmountNeverNonFinite_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("base");
    QTest::newRow("usable rate") << 50.0 << 2.5 << 20.0;
    QTest::newRow("rate 1") << 12.75 << 1.0 << 12.75;
    QTest::newRow("negative amount") << -10.0 << 4.0 << -2.5;
    QTest::newRow("rate 0") << 10.0 << 0.0 << 0.0;
    QTest::newRow("rate -0") << 10.0 << -0.0 << 0.0;
    QTest::newRow("negative rate") << 10.0 << -2.0 << 0.0;
    QTest::newRow("rate NaN") << 10.0 << std::nan("") << 0.0;
    QTest::newRow("rate infinite") << 10.0 << inf << 0.0;
    QTest::newRow("amount 0 rate 0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("amount infinite") << inf << 2.0 << 0.0;
    QTest::newRow("amount NaN") << std::nan("") << 2.0 << 0.0;
    QTest::newRow("quotient overflows") << 1e308 << 1e-10 << 0.0;
}

void TstExpenseModels::baseAmountNeverNonFinite()
{
    QFETCH(double, amount);
    QFETCH(double, rate);
    QFETCH(double, base);
    ExpenseModel expense;
    expense.amount = amount;
    expense.exchange_rate = rate;
    QCOMPARE(expense.get_base_currency_amount(), base);
    QCOMPARE(expense.base_currency_amount, base);

    const Json written = expense.toJson();
    QCOMPARE(written.at("base_currency_amount").get<double>(), base);
    const std::string text = json::dumpStd(written);
    QVERIFY(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos);
    // What was written reads back.
    QCOMPARE(ExpenseModel::fromJson(json::parse(text)).base_currency_amount, base);
}

void TstExpenseModels::baseAmountStaysAsReadUntilWritten()
{
    ExpenseModel e = ExpenseModel::fromJson(jq("{'amount':10,'exchange_rate':2,'base_currency_amount':7}"));
    QCOMPARE(e.amount, 10.0);
    QCOMPARE(e.exchange_rate, 2.0);
    QCOMPARE(e.base_currency_amount, 7.0);
    const Json written = e.toJson();
    QCOMPARE(json::dumpStd(written.at("base_currency_amount")), std::string("5.0"));
    QCOMPARE(e.base_currency_amount, 5.0);

    // A missing rate reads as 0.0, so the written base amount is 0.0, never a division by nothing.
    ExpenseModel noRate = ExpenseModel::fromJson(jq("{'amount':10,'base_currency_amount':7}"));
    QCOMPARE(noRate.exchange_rate, 0.0);
    QCOMPARE(json::dumpStd(noRate.toJson().at("base_currency_amount")), std::string("0.0"));

    // The payment-type keys keep their short spelling; the long one is not read.
    const ExpenseModel paid
        = ExpenseModel::fromJson(jq("{'payment_type_id':3,'paymen_type':'Cash','base_currency_amount':0}"));
    QVERIFY(!paid.paymen_type_id);
    QCOMPARE(paid.paymen_type, std::optional<QString>(QStringLiteral("Cash")));
}

void TstExpenseModels::constructorDefaults()
{
    const Json expected = merged(allNull(m_fixtures.at("ExpenseModel")),
        jq("{'amount':0.0,'exchange_rate':0.0,'base_currency_amount':0.0,'is_synced':false,"
           "'created_date':'2026-01-15T09:30:00.000','last_modified_by':'',"
           "'last_modified_date':'2026-01-15T09:30:00.000','is_deleted':false,'deleted_by':'',"
           "'deleted_note':'','deleted_date':'2026-01-15T09:30:00.000','status':true}"));
    QCOMPARE(json::dump(ExpenseModel {}.toJson()), json::dump(expected));
    QCOMPARE(json::dump(ExpenseCategoryModel {}.toJson()), json::dump(allNull(m_fixtures.at("ExpenseCategoryModel"))));
    QCOMPARE(json::dump(ExpenseItemModel {}.toJson()), json::dump(allNull(m_fixtures.at("ExpenseItemModel"))));
}

void TstExpenseModels::categoryItemList()
{
    const ExpenseCategoryModel empty = ExpenseCategoryModel::fromJson(jq("{'expense_items':[]}"));
    QVERIFY(empty.expense_items && empty.expense_items->empty());
    QCOMPARE(json::dumpStd(empty.toJson().at("expense_items")), std::string("[]"));

    const ExpenseCategoryModel none = ExpenseCategoryModel::fromJson(jq("{'id':'c1'}"));
    QVERIFY(!none.expense_items);

    const ExpenseCategoryModel two = ExpenseCategoryModel::fromJson(jq(
        "{'expense_items':[{'expense_item_name':'Ice','sort_order':2},{'expense_item_name':'Gas','sort_order':1}]}"));
    QCOMPARE(two.expense_items->size(), size_t(2));
    QCOMPARE(two.expense_items->at(0).expense_item_name, std::optional<QString>(QStringLiteral("Ice")));
    QCOMPARE(two.expense_items->at(1).sort_order, std::optional<int>(1));
}

QTEST_GUILESS_MAIN(TstExpenseModels)
#include "tst_expense_models.moc"
