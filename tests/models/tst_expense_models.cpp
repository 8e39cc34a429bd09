/*
 * Tests expenses and their categories and items, above all the rule that an expense's base
 * currency amount is its amount divided by its exchange rate. get_base_currency_amount() computes
 * and stores it, toJson() brings it up to date as it writes, and fromJson() only keeps what it
 * read, so the value may change at the moment of writing. The slots follow this path from set
 * fields or read JSON to the written text and back. Inputs with no usable quotient must end as
 * 0.0.
 */
#include "core/models/expense_models/expense_category_model.h"
#include "core/models/expense_models/expense_item_model.h"
#include "core/models/expense_models/expense_model.h"
#include "fixtures/record_test.h"
#include "test_registry.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace record_checks;

namespace {
std::vector<Record> records()
{
    return {
        // The fixture's base amount (20.0) equals amount / rate (50.0 / 2.5), so the recomputing writer
        // gives back the same text. A read without amount and exchange_rate takes 0.0 for both, and the
        // writer recomputes the base amount from them.
        record<ExpenseModel>("ExpenseModel",
            {
                .required = "{'base_currency_amount':20}",
                .written = "{'amount':0.0,'exchange_rate':0.0,'base_currency_amount':0.0}",
                .defaults = "{'amount':0.0,'exchange_rate':0.0,'base_currency_amount':0.0,'is_synced':false,"
                            "'created_date':'2026-01-15T09:30:00.000','last_modified_by':'',"
                            "'last_modified_date':'2026-01-15T09:30:00.000','is_deleted':false,'deleted_by':'',"
                            "'deleted_note':'','deleted_date':'2026-01-15T09:30:00.000','status':true}",
            }),
        record<ExpenseCategoryModel>("ExpenseCategoryModel"),
        record<ExpenseItemModel>("ExpenseItemModel"),
    };
}

// Texts a reader must refuse.
std::vector<Refusal> refusals()
{
    // The base amount is required, so rows aimed at another key of an expense supply it; without
    // it they would be refused for the missing amount and would prove nothing about their own key.
    return {
        { "empty expense", "ExpenseModel", "{}" },
        { "null base amount", "ExpenseModel", "{'amount':10,'base_currency_amount':null}" },
        { "base amount as text", "ExpenseModel", "{'base_currency_amount':'20'}" },
        { "amount as text", "ExpenseModel", "{'amount':'10','base_currency_amount':1}" },
        { "paymen_type_id 1.0", "ExpenseModel", "{'paymen_type_id':1.0,'base_currency_amount':1}" },
        { "expense from a list", "ExpenseModel", "[{'base_currency_amount':1}]" },
        { "items as an object", "ExpenseCategoryModel", "{'expense_items':{}}" },
        { "bad item in the list", "ExpenseCategoryModel", "{'expense_items':[{'sort_order':'1'}]}" },
        { "item from text", "ExpenseItemModel", "'item'" },
    };
}
} // namespace

class TstExpenseModels : public RecordTest
{
    Q_OBJECT
public:
    TstExpenseModels() : RecordTest(QFINDTESTDATA("fixtures/expense_records.json"), records(), refusals()) { }

private Q_SLOTS:
    void baseAmountNeverNonFinite_data();
    void baseAmountNeverNonFinite();
    void baseAmountStaysAsReadUntilWritten();
    void categoryItemList();
};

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
    // -0.0 compares equal to 0.0, but 10 divided by it would be -Infinity.
    QTest::newRow("rate -0") << 10.0 << -0.0 << 0.0;
    // A negative rate counts as unusable even though 10 / -2 has a finite result of -5.
    QTest::newRow("negative rate") << 10.0 << -2.0 << 0.0;
    QTest::newRow("rate NaN") << 10.0 << std::nan("") << 0.0;
    QTest::newRow("rate infinite") << 10.0 << inf << 0.0;
    QTest::newRow("amount 0 rate 0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("amount infinite") << inf << 2.0 << 0.0;
    QTest::newRow("amount NaN") << std::nan("") << 2.0 << 0.0;
    // Both inputs are finite here, but 1e308 / 1e-10 would be 1e318, above the largest double of
    // about 1.8e308. Checking the inputs alone is therefore not enough; the quotient must be
    // checked too.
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
    // The call above also stores its result in the field, and this line depends on that order.
    QCOMPARE(expense.base_currency_amount, base);

    const Json written = expense.toJson();
    QCOMPARE(written.at("base_currency_amount").get<double>(), base);
    const std::string text = json::dumpStd(written);
    // The letters are searched in the whole text, so neither amount nor exchange_rate may be
    // written as a non-finite number, even in the rows that set them so.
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
    // Writing replaces the 7 that was read with 10 / 2 = 5, and the next line finds that 5 in the
    // record as well as in the JSON.
    QCOMPARE(json::dumpStd(written.at("base_currency_amount")), std::string("5.0"));
    QCOMPARE(e.base_currency_amount, 5.0);

    // A missing rate reads as 0.0, so the written base amount is 0.0, never a division by nothing.
    ExpenseModel noRate = ExpenseModel::fromJson(jq("{'amount':10,'base_currency_amount':7}"));
    QCOMPARE(noRate.exchange_rate, 0.0);
    QCOMPARE(json::dumpStd(noRate.toJson().at("base_currency_amount")), std::string("0.0"));

    // The payment-type keys keep their short spelling; the long one is not read.
    const ExpenseModel paid
        = ExpenseModel::fromJson(jq("{'payment_type_id':3,'paymen_type':'Cash','base_currency_amount':0}"));
    // The value 3 came under a key the reader does not know, so the id stays absent and no error
    // is raised.
    QVERIFY(!paid.paymen_type_id);
    QCOMPARE(paid.paymen_type, std::optional<QString>(QStringLiteral("Cash")));
}

void TstExpenseModels::categoryItemList()
{
    // An empty list and a missing one stay distinct: [] reads as a present, empty list and is
    // written as [] again, while a category without the key has no list.
    const ExpenseCategoryModel empty = ExpenseCategoryModel::fromJson(jq("{'expense_items':[]}"));
    QVERIFY(empty.expense_items && empty.expense_items->empty());
    QCOMPARE(json::dumpStd(empty.toJson().at("expense_items")), std::string("[]"));

    const ExpenseCategoryModel none = ExpenseCategoryModel::fromJson(jq("{'id':'c1'}"));
    QVERIFY(!none.expense_items);

    const ExpenseCategoryModel two = ExpenseCategoryModel::fromJson(jq(
        "{'expense_items':[{'expense_item_name':'Ice','sort_order':2},{'expense_item_name':'Gas','sort_order':1}]}"));
    QCOMPARE(two.expense_items->size(), size_t(2));
    QCOMPARE(two.expense_items->at(0).expense_item_name, std::optional<QString>(QStringLiteral("Ice")));
    // The items arrive with sort orders 2 and 1 and keep their places, so reading does not sort.
    QCOMPARE(two.expense_items->at(1).sort_order, std::optional<int>(1));
}

ORLIX_REGISTER_TEST(TstExpenseModels)
#include "tst_expense_models.moc"
