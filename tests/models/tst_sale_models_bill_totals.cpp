// Computed amounts of bill lines and bills: the tax chains under the tax rule and the station's taxable
// rates, discounts, free and deleted lines, payments in other currencies, rounding, cost and profit, and
// that no amount ever becomes NaN or infinite.

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_product_model.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"
#include "models/test_registry.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace record_checks;

namespace {
// An absolute bound, used for amounts the tests work out by hand. The tax chains multiply decimal
// fractions such as 0.1 and 0.05, which a double can't hold exactly, so comparing with == would
// fail on correct results.
constexpr double kTolerance = 1e-9;

// A line as the sale engine makes it, with the given fields in place of the defaults.
Json lineJson(const Json &overrides)
{
    // The defaults come from the model's own writer, so a field added to the model reaches these
    // lines without a change here.
    return merged(SaleProductModel {}.toJson(), overrides);
}

// Takes the single-quoted notation of the data rows, read by jq. The line goes through fromJson
// like a line that was received, so amounts given in the overrides are held as stored values until
// a getter or the writer replaces them.
SaleProductModel makeLine(const char *overrides)
{
    return SaleProductModel::fromJson(lineJson(jq(overrides)));
}

// {'bill':{...fields}, 'lines':[{...}], 'payments':[{...}]}; lines and payments start from new records.
SaleModel makeBill(const Json &setup)
{
    // Every part of the setup is optional. Stored totals such as paid_amount can be given under
    // 'bill', which is how the rows tell a computed total from a kept one.
    Json bill = SaleModel {}.toJson();
    if (setup.contains("bill"))
        bill = merged(bill, setup.at("bill"));
    // The line list is written even when the setup has none, so such a bill holds an empty list.
    Json lines = Json::array();
    if (setup.contains("lines")) {
        for (const auto &l : setup.at("lines"))
            lines.push_back(lineJson(l));
    }
    bill["sale_products"] = lines;
    // Without the key the bill keeps whatever payments value a new bill writes. An empty list
    // given in the setup is passed on as an empty list, which the row about keeping the stored
    // paid amount relies on.
    if (setup.contains("payments")) {
        Json payments = Json::array();
        for (const auto &p : setup.at("payments"))
            payments.push_back(merged(SalePaymentModel {}.toJson(), p));
        bill["sale_payments"] = payments;
    }
    // Reading the tree back, rather than setting fields, gives the stored totals the same way a
    // received bill would.
    return SaleModel::fromJson(bill);
}

// Starts from a default rule on each call, so flags from an earlier call don't add up. The rule is
// station-wide state: it applies to every line computed afterwards, until the next call or init().
void setRule(const Json &overrides)
{
    App::taxRule = TaxRuleModel::fromJson(merged(TaxRuleModel {}.toJson(), overrides));
}

// Every key of `expected` in `written`, numbers to within rounding; empty when all match.
QString mismatch(const Json &written, const Json &expected)
{
    // Walks the expected keys alone, so a row names just the amounts it is about, and further keys
    // in the written record are ignored. It stops at the first difference and returns it as the
    // failure message.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!written.contains(it.key()))
            return QString::fromStdString("no key " + it.key());
        const Json &got = written.at(it.key());
        // Numbers are compared as doubles, so a row may write 12 where the record holds 12.0. A
        // NaN fails here, because a comparison with NaN is false. Null against a number goes to
        // the plain comparison and counts as different.
        const bool same = (it->is_number() && got.is_number())
            ? std::abs(got.get<double>() - it->get<double>()) <= kTolerance
            : got == *it;
        if (!same)
            return QString::fromStdString(it.key() + " = " + json::dumpStd(got) + ", expected " + json::dumpStd(*it));
    }
    return {};
}

// Works on the tree, not on its text: the JSON library dumps NaN and infinity as null, so a bad
// amount would no longer show there.
bool allFinite(const Json &j)
{
    // Integers, strings, booleans and null can't hold a non-finite value and fall through to true.
    if (j.is_number_float())
        return std::isfinite(j.get<double>());
    if (j.is_structured()) {
        // Iterating an object yields its values, so one loop serves both arrays and objects and
        // reaches the amounts of nested lines, modifiers and payments.
        for (const auto &item : j) {
            if (!allFinite(item))
                return false;
        }
    }
    return true;
}
} // namespace

// Table-driven checks of the amounts. Each _data function fills rows that the test of the same
// name fetches; most build a record from JSON and compare what its getters or writer give. Tax
// rule, taxable rates and language are global to the program, so Qt Test's call of init() before
// every row is what keeps rows apart: a test sets its rule and rates after init() and before it
// asks for an amount. The clock is replaced once for the whole run and put back at the end.
class TstSaleModelsBillTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void lineAmounts_data();
    void lineAmounts();
    void lineGettersStoreWhatTheyReturn();
    void lineTotalPriceAndInformation_data();
    void lineTotalPriceAndInformation();

    void billTotals_data();
    void billTotals();
    void billWithoutLinesAnswersStoredTotals();
    void billGettersLeaveTheLines();
    void taxSwitchedOffKeepsStoredAmount();
    void totalsFollowChangesMadeInPlace();
    void orderNumber_data();
    void orderNumber();

    void noNonFiniteAmount_data();
    void noNonFiniteAmount();

    void quantityText_data();
    void quantityText();

private:
    // Handed to clock_source by address, so it has to live as long as it is installed there. As a
    // member it outlives every test, and cleanupTestCase takes it out before this object goes
    // away.
    FakeClock m_clock;
};

// Runs once, before the first test, so that records created by the tests take their time from the
// fake clock and not from the machine's.
void TstSaleModelsBillTotals::initTestCase()
{
    clock_source::set(&m_clock);
}

void TstSaleModelsBillTotals::cleanupTestCase()
{
    // Must happen before m_clock is destroyed, or clock_source would be left with a dangling
    // pointer.
    clock_source::set(nullptr);
    App::resetForTests();
    // quantityText switches the language for its rows. This leaves a fixed one for whatever runs
    // next in the same program, whichever row came last.
    Language::setCurrent(QStringLiteral("kh"));
}

// Qt Test calls this before each row of a data-driven test too, not just once per function.
// lineAmounts changes the tax rule and three rates in every row and depends on that.
void TstSaleModelsBillTotals::init()
{
    App::resetForTests();
}

// The running example: quantity 2 at 5 with a modifier of 1 (and a deleted one of 0.5), a 10 % line
// discount, cost 0.8 and tax rates 0.1, 0.05 and 0.02.
static const char *const kExample
    = "{'quantity':2,'price':5,'cost':0.8,'sale_product_discount_value':10,"
      "'tax_1_rate':0.1,'tax_2_rate':0.05,'tax_3_rate':0.02,'sale_product_modifiers':["
      "{'created_date':'2026-01-15T09:30:00','price':1,'reqular_price':1},"
      "{'created_date':'2026-01-15T09:30:00','price':0.5,'reqular_price':0.5,'is_deleted':true}]}";

// Most rows vary one thing in the running example. Its sub-total is 2 × (5 + 1) = 12, as the
// deleted modifier doesn't count; the 10 % line discount takes 1.2, which leaves 10.8 as the base
// for the taxes. The three doubles are the station's taxable rates for tax 1, 2 and 3, where 1
// taxes the whole base.
void TstSaleModelsBillTotals::lineAmounts_data()
{
    QTest::addColumn<QString>("changes"); // merged onto the example line
    QTest::addColumn<QString>("rule"); // merged onto the default tax rule
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<double>("r3");
    QTest::addColumn<QString>("expected");

    // Profit is the net sale less the cost of the quantity: 12 − 2 × 0.8 = 10.4.
    QTest::newRow("modifiers") << "{'sale_product_discount_value':0,'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
                               << "{}" << 1.0 << 1.0 << 1.0
                               << "{'total_modifier_amount':1,'sub_total':12,'net_sale':12,'total_amount':12,"
                                  "'profit':10.4}";
    QTest::newRow("percent line discount")
        << "{'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'sale_product_discount_amount':1.2,'sale_discount_amount':0,'total_discount_amount':1.2,"
           "'net_sale':10.8,'profit':9.2}";
    // Each tax is added to the base of the next: 10.8 × 0.1 = 1.08, then (10.8 + 1.08) × 0.05 =
    // 0.594, then (11.88 + 0.594) × 0.02 = 0.24948. The sum, 1.92348, goes on top of 10.8.
    QTest::newRow("tax chain, default rule")
        << "{}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'tax_1_taxable_amount':10.8,'tax_1_amount':1.08,'tax_2_taxable_amount':11.88,'tax_2_amount':0.594,"
           "'tax_3_taxable_amount':12.474,'tax_3_amount':0.24948,'total_tax_amount':1.92348,"
           "'total_amount':12.72348}";
    // The default rule applies the rate twice, to the base before tax 1 is added and again before
    // tax 2 is added: 10.8 × 0.5 + 1.08 = 6.48, then 6.48 × 0.5 + 0.594 = 3.834. Tax 2 itself is
    // not touched by this rate.
    QTest::newRow("tax-3 taxable rate applied in both stages")
        << "{}"
        << "{}" << 1.0 << 1.0 << 0.5 << "{'tax_3_taxable_amount':3.834,'tax_3_amount':0.07668,'tax_2_amount':0.594}";
    // The rate narrows the base of tax 1 alone. Tax 2 starts again from the full 10.8 and adds the
    // smaller tax: 10.8 + 0.54 = 11.34; tax 3 then adds 0.567 to reach 11.907.
    QTest::newRow("tax-1 taxable rate") << "{}"
                                        << "{}" << 0.5 << 1.0 << 1.0
                                        << "{'tax_1_taxable_amount':5.4,'tax_1_amount':0.54,"
                                           "'tax_2_taxable_amount':11.34,'tax_3_taxable_amount':11.907}";
    // By default the rate covers tax 1 as well: (10.8 + 1.08) × 0.5 = 5.94.
    QTest::newRow("tax-2 rate after tax 1")
        << "{}"
        << "{}" << 1.0 << 0.5 << 1.0 << "{'tax_2_taxable_amount':5.94,'tax_2_amount':0.297}";
    // With the flag off the rate is taken first and tax 1 is added whole: 10.8 × 0.5 + 1.08 =
    // 6.48.
    QTest::newRow("tax-2 rate before tax 1") << "{}"
                                             << "{'calc_tax_2_taxable_rate_after_adding_tax_1':false}" << 1.0 << 0.5
                                             << 1.0 << "{'tax_2_taxable_amount':6.48,'tax_2_amount':0.324}";
    // The flag moves the first of the two applications behind tax 1; the second stays before tax
    // 2: (10.8 + 1.08) × 0.5 × 0.5 + 0.594 = 3.564.
    QTest::newRow("tax-3 rate after tax 1") << "{}"
                                            << "{'calc_tax_3_taxable_rate_after_adding_tax_1':true}" << 1.0 << 1.0
                                            << 0.5 << "{'tax_3_taxable_amount':3.564}";
    // Here the second application moves behind tax 2, and the first stays on the bare base: (10.8
    // × 0.5 + 1.08 + 0.594) × 0.5 = 3.537.
    QTest::newRow("tax-3 rate after tax 2") << "{}"
                                            << "{'calc_tax_3_taxable_rate_after_adding_tax_2':true}" << 1.0 << 1.0
                                            << 0.5 << "{'tax_3_taxable_amount':3.537}";
    // Tax 1 is taken on the 12 before discount, giving 1.2. Tax 2 still starts from the discounted
    // 10.8, so its 12.0 is 10.8 + 1.2 and not the sub-total.
    QTest::newRow("tax 1 before discount") << "{}"
                                           << "{'calc_tax_1_after_discount':false}" << 1.0 << 1.0 << 1.0
                                           << "{'tax_1_taxable_amount':12,'tax_1_amount':1.2,"
                                              "'tax_2_taxable_amount':12.0}";
    // Leaving tax 1 out of the base of tax 2 doesn't leave it out of tax 3, which has a flag of
    // its own: 10.8 + 1.08 + 0.54 = 12.42.
    QTest::newRow("tax 2 without tax 1") << "{}"
                                         << "{'calc_tax_2_after_adding_tax_1':false}" << 1.0 << 1.0 << 1.0
                                         << "{'tax_2_taxable_amount':10.8,'tax_2_amount':0.54,"
                                            "'tax_3_taxable_amount':12.42}";
    QTest::newRow("tax 3 on the sub-total alone")
        << "{}"
        << "{'calc_tax_3_after_discount':false,'calc_tax_3_after_adding_tax_1':false,"
           "'calc_tax_3_after_adding_tax_2':false}"
        << 1.0 << 1.0 << 1.0 << "{'tax_3_taxable_amount':12,'tax_3_amount':0.24}";
    // A null flag counts as false, so each tax stands on the sub-total by itself: 12 × (0.1 + 0.05
    // + 0.02) = 2.04.
    QTest::newRow("tax rule without flags") << "{}"
                                            << "{'calc_tax_1_after_discount':null,'calc_tax_2_after_discount':null,"
                                               "'calc_tax_2_after_adding_tax_1':null,"
                                               "'calc_tax_2_taxable_rate_after_adding_tax_1':null,"
                                               "'calc_tax_3_taxable_rate_after_adding_tax_1':null,"
                                               "'calc_tax_3_taxable_rate_after_adding_tax_2':null,"
                                               "'calc_tax_3_after_discount':null,'calc_tax_3_after_adding_tax_1':null,"
                                               "'calc_tax_3_after_adding_tax_2':null}"
                                            << 1.0 << 1.0 << 1.0
                                            << "{'tax_1_taxable_amount':12,'tax_2_taxable_amount':12,"
                                               "'tax_3_taxable_amount':12,'total_tax_amount':2.04}";
    // A tax that is off gives 0 for its taxable amount too, and adds nothing to the next base: tax
    // 3 is left with 10.8 + 1.08 = 11.88.
    QTest::newRow("tax 2 switched off") << "{'is_sale_use_tax_2':false}"
                                        << "{}" << 1.0 << 1.0 << 1.0
                                        << "{'tax_2_taxable_amount':0,'tax_2_amount':0,'tax_3_taxable_amount':11.88,"
                                           "'tax_3_amount':0.2376}";
    QTest::newRow("tax 1 switched off") << "{'is_sale_use_tax_1':false}"
                                        << "{}" << 1.0 << 1.0 << 1.0
                                        << "{'tax_1_taxable_amount':0,'tax_1_amount':0,'tax_2_taxable_amount':10.8,"
                                           "'tax_3_taxable_amount':11.34}";
    // Only tax 2 remains, on the plain base: 10.8 × 0.05 = 0.54, for a total of 11.34.
    QTest::newRow("taxes null count as off") << "{'is_sale_use_tax_1':null,'is_sale_use_tax_3':null}"
                                             << "{}" << 1.0 << 1.0 << 1.0
                                             << "{'tax_1_amount':0,'tax_2_amount':0.54,'tax_3_amount':0,"
                                                "'total_amount':11.34}";
    // A free line sells for nothing but still costs its goods, so the profit is 0 − 2 × 0.8 =
    // −1.6.
    QTest::newRow("free line, percent discount")
        << "{'is_free':true,'sale_discount_value':5}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'sub_total':0,'sale_product_discount_amount':0,'sale_discount_amount':0,'net_sale':0,"
           "'total_amount':0,'profit':-1.6}";
    QTest::newRow("free line, amount discount: nothing to take off")
        << "{'is_free':true,'sale_product_discount_type':'Amount','sale_product_discount_value':2,"
           "'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'sub_total':0,'sale_product_discount_amount':0,'net_sale':0}";
    // The line's own discount is served first and held at 12. Nothing is left for the share of the
    // bill's discount, so that becomes 0 and the net sale doesn't go below 0.
    QTest::newRow("amount discount over the sub-total takes the sub-total")
        << "{'sale_product_discount_type':'Amount','sale_product_discount_value':15,'sale_discount_value':3,"
           "'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'sub_total':12,'sale_product_discount_amount':12,'sale_discount_amount':0,'net_sale':0}";
    // Both percentages are taken from the whole sub-total, 7.2 each. The share is then cut to what
    // the own discount leaves: 12 − 7.2 = 4.8.
    QTest::newRow("own and share together hold at the sub-total")
        << "{'sale_product_discount_value':60,'sale_discount_value':60,'tax_1_rate':0,'tax_2_rate':0,"
           "'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'sale_product_discount_amount':7.2,'sale_discount_amount':4.8,'net_sale':0}";
    // The line's discount type governs both values: 0.5 is taken as money for the share too, where
    // 0.5 % of 12 would be 0.06.
    QTest::newRow("amount discounts") << "{'sale_product_discount_type':'Amount','sale_product_discount_value':1.5,"
                                         "'sale_discount_value':0.5,'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
                                      << "{}" << 1.0 << 1.0 << 1.0
                                      << "{'sale_product_discount_amount':1.5,'sale_discount_amount':0.5,"
                                         "'total_discount_amount':2,'net_sale':10}";
    QTest::newRow("null discount type is an amount")
        << "{'sale_product_discount_type':null,'sale_product_discount_value':3}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'sale_product_discount_amount':3,'net_sale':9}";
    // The type is compared with its exact spelling. As a percentage, 3 would give 0.36.
    QTest::newRow("lower-case percent is an amount")
        << "{'sale_product_discount_type':'percent','sale_product_discount_value':3}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'sale_product_discount_amount':3}";
    QTest::newRow("share of a bill discount")
        << "{'sale_product_discount_value':0,'sale_discount_value':25,'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'sale_discount_amount':3,'total_discount_amount':3,'net_sale':9,'total_amount':9}";
    // With no modifiers to add up, the stored modifier amount stands and goes into the sub-total:
    // 2 × (5 + 2) = 14.
    QTest::newRow("no modifiers keeps the stored amount")
        << "{'sale_product_modifiers':[],'total_modifier_amount':2,'sale_product_discount_value':0,"
           "'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'total_modifier_amount':2,'sub_total':14}";
    QTest::newRow("null modifiers keep the stored amount")
        << "{'sale_product_modifiers':null,'total_modifier_amount':0.25,'sale_product_discount_value':0,"
           "'tax_1_rate':0,'tax_2_rate':0,'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0 << "{'total_modifier_amount':0.25,'sub_total':10.5}";
    // The limit at the sub-total is not applied to a negative base. Both 10 % discounts come out
    // as −1 and bring the amount nearer to zero: −10 + 1 + 1 = −8.
    QTest::newRow("percent of a negative base multiplies")
        << "{'price':-5,'sale_product_modifiers':[],'sale_discount_value':10,'tax_1_rate':0,'tax_2_rate':0,"
           "'tax_3_rate':0}"
        << "{}" << 1.0 << 1.0 << 1.0
        << "{'sub_total':-10,'sale_product_discount_amount':-1,'sale_discount_amount':-1,'net_sale':-8}";
}

void TstSaleModelsBillTotals::lineAmounts()
{
    QFETCH(QString, changes);
    QFETCH(QString, rule);
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(double, r3);
    QFETCH(QString, expected);
    // Rule and rates are read when an amount is computed, not when the line is built, so they have
    // to be in place before toJson below.
    setRule(jq(rule.toUtf8().constData()));
    App::stationTax1TaxableRate = r1;
    App::stationTax2TaxableRate = r2;
    App::stationTax3TaxableRate = r3;
    const SaleProductModel line
        = SaleProductModel::fromJson(merged(lineJson(jq(kExample)), jq(changes.toUtf8().constData())));
    // The writer computes the amounts as it writes, so this one call runs the whole chain of
    // getters.
    const QString diff = mismatch(line.toJson(), jq(expected.toUtf8().constData()));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// The getters are const and yet replace the field they compute, so reading an amount changes what
// the line holds. The test follows which fields each call refreshes and which keep the value they
// were read with.
void TstSaleModelsBillTotals::lineGettersStoreWhatTheyReturn()
{
    // Read with stale amounts; each getter replaces its field, and the writer sends the fresh values.
    Json j = lineJson(jq(kExample));
    // 99 is a value the example can't produce, so any field still holding it has not been computed
    // yet.
    j["sub_total"] = 99.0;
    j["tax_3_taxable_amount"] = 99.0;
    j["total_amount"] = 99.0;
    const SaleProductModel line = SaleProductModel::fromJson(j);
    QCOMPARE(line.sub_total, 99.0);
    QCOMPARE(line.total_amount, 99.0);

    QCOMPARE(line.get_sub_total(), 12.0);
    QCOMPARE(line.sub_total, 12.0);
    QCOMPARE(line.tax_3_taxable_amount, 99.0); // untouched until its getter runs
    const double t3 = line.get_tax_3_taxable_amount();
    QVERIFY(std::abs(t3 - 12.474) < kTolerance);
    QCOMPARE(line.tax_3_taxable_amount, t3);
    // Forming the chain also stored the two earlier taxes.
    QVERIFY(std::abs(line.tax_1_amount - 1.08) < kTolerance);
    QVERIFY(std::abs(line.tax_2_amount - 0.594) < kTolerance);

    // The getters read the tax rule and rates afresh each time.
    App::stationTax1TaxableRate = 0.5;
    // 10.8 × 0.5 × 0.1 = 0.54. A result remembered from the chain above would still be 1.08.
    QVERIFY(std::abs(line.get_tax_1_amount() - 0.54) < kTolerance);
    // Computing the taxes doesn't refresh the total; that happens when the total itself is asked
    // for or written.
    QCOMPARE(line.total_amount, 99.0);
    QVERIFY(std::abs(line.toJson().at("total_amount").get<double>() - line.total_amount) < kTolerance);
    QVERIFY(line.total_amount != 99.0);
}

// The information text is name, portion and modifier text joined by single spaces. An empty part
// keeps its space, which is why the expected texts hold double, leading and trailing ones. The
// price is for one unit, before discount and tax: 5 + 1 = 6.
void TstSaleModelsBillTotals::lineTotalPriceAndInformation_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<double>("totalPrice");
    QTest::addColumn<QString>("information");
    // The portion called Normal is left out of the text, but its place between two spaces remains.
    QTest::newRow("normal portion") << "{'product_name_en':'Soup','portion_name':'Normal',"
                                       "'sale_product_modifier_name':'No salt'}"
                                    << 6.0 << "Soup  No salt";
    QTest::newRow("another portion") << "{'product_name_en':'Soup','portion_name':'Large',"
                                        "'sale_product_modifier_name':''}"
                                     << 6.0 << "Soup Large ";
    QTest::newRow("no name, no portion") << "{'sale_product_modifier_name':'x'}" << 6.0 << "  x";
    // The stored modifier amount is set to 0 along with the empty list, since an empty list leaves
    // the stored amount in force.
    QTest::newRow("no modifiers") << "{'sale_product_modifiers':[],'total_modifier_amount':0}" << 5.0 << "  ";
}

void TstSaleModelsBillTotals::lineTotalPriceAndInformation()
{
    QFETCH(QString, changes);
    QFETCH(double, totalPrice);
    QFETCH(QString, information);
    const SaleProductModel line
        = SaleProductModel::fromJson(merged(lineJson(jq(kExample)), jq(changes.toUtf8().constData())));
    QCOMPARE(line.total_price(), totalPrice);
    QCOMPARE(line.product_information(), information);
}

// Setups use the form makeBill takes, and fields not named keep the defaults of new records. The
// expected amounts are those of the written bill.
void TstSaleModelsBillTotals::billTotals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");

    // A line with a discount of its own is not open to the bill's, so 10 % is taken from 100 and
    // not from 150. The net sale is 150 − 10 − 5 = 135.
    QTest::newRow("bill and line discounts")
        << "{'bill':{'sale_discount_value':10},'lines':[{'price':100},"
           "{'price':50,'sale_product_discount_type':'Amount','sale_product_discount_value':5}]}"
        << "{'sub_total':150,'discountable_amount':100,'sale_discount_amount':10,"
           "'sale_product_discount_amount':5,'total_discount_amount':15,'total_net_sale':135,'total_amount':135}";
    QTest::newRow("amount bill discount")
        << "{'bill':{'sale_discount_value':7,'sale_discount_type':'Amount'},'lines':[{'price':100}]}"
        << "{'discountable_amount':100,'sale_discount_amount':7,'total_net_sale':93}";
    QTest::newRow("bill discount type other than Percent")
        << "{'bill':{'sale_discount_value':7,'sale_discount_type':'percent'},'lines':[{'price':100}]}"
        << "{'sale_discount_amount':7}";
    // Being open to the discount needs an explicit true: false and null both close a line. The 40,
    // the 60 and the 30 with its own discount drop out, leaving 50 % of 10.
    QTest::newRow("lines not open to discount")
        << "{'bill':{'sale_discount_value':50},'lines':[{'price':40,'is_allow_discount':false},"
           "{'price':60,'is_allow_discount':null},{'price':10},{'price':30,'sale_product_discount_value':10}]}"
        << "{'sub_total':140,'discountable_amount':10,'sale_discount_amount':5,'sale_product_discount_amount':3,"
           "'total_net_sale':132}";
    QTest::newRow("percent of a negative discountable amount multiplies")
        << "{'bill':{'sale_discount_value':10},'lines':[{'price':-20}]}"
        << "{'sub_total':-20,'discountable_amount':-20,'sale_discount_amount':-2,'total_net_sale':-18}";
    QTest::newRow("percent of no discountable amount")
        << "{'bill':{'sale_discount_value':10},'lines':[{'price':0}]}"
        << "{'sub_total':0,'discountable_amount':0,'sale_discount_amount':0,'total_net_sale':0}";
    // The list isn't empty, so the stored 25 and 0.1 no longer count. Totals come from the lines
    // that aren't deleted, and with none of those they are 0.
    QTest::newRow("only line deleted")
        << "{'bill':{'tax_1_rate':0.1,'sub_total':25},'lines':[{'price':10,'is_deleted':true,'tax_1_rate':0.1}]}"
        << "{'sub_total':0,'tax_1_rate':0,'tax_1_amount':0,'total_quantity':0,'total_amount':0}";
    // A free line adds nothing to the sub-total but counts in quantity and cost: 1 + 1 = 2 pieces,
    // and 4 − 2 = 2 profit.
    QTest::newRow("free line") << "{'lines':[{'price':10,'is_free':true,'cost':2},{'price':4}]}"
                               << "{'sub_total':4,'total_quantity':2,'total_cost':2,'total_profit':2}";
    // The bill shows one rate, taken from the first line in the list that isn't deleted and has a
    // rate above 0. The amount is still summed line by line: 10 × 0.1 + 10 × 0.08 = 1.8.
    QTest::newRow("first tax rate above 0")
        << "{'lines':[{'price':10,'tax_1_rate':0},{'price':10,'tax_1_rate':0.1,'is_deleted':true},"
           "{'price':10,'tax_1_rate':0.1},{'price':10,'tax_1_rate':0.08}]}"
        << "{'tax_1_rate':0.1,'tax_1_amount':1.8,'tax_2_rate':0,'total_tax_amount':1.8,'total_amount':31.8}";
    // The setup is cut off at the bracket on purpose: billTotals recognises the ending and puts
    // the running example in. Any other row must be complete JSON.
    QTest::newRow("taxes of the lines")
        << "{'lines':["
        << "{'tax_1_amount':1.08,'tax_2_amount':0.594,'tax_3_amount':0.24948,'total_tax_amount':1.92348,"
           "'total_net_sale':10.8,'total_amount':12.72348}";
    // The voucher is taken off after tax: 10 + 1 − 11 = 0.
    QTest::newRow("coupon voucher covers everything")
        << "{'bill':{'coupon_voucher_amount':11},'lines':[{'price':10,'tax_1_rate':0.1}]}"
        << "{'total_amount':0,'balance':0}";
    // A payment is divided by its exchange rate to get the bill's currency: 20 / 1 + 400 / 40 =
    // 30. The rounding comes off the balance and leaves the total as it is: 40 − 30 − 0.5 = 9.5.
    QTest::newRow("foreign-currency payment")
        << "{'bill':{'rounding_amount':0.5},'lines':[{'price':40}],'payments':["
           "{'payment_amount':20,'exchange_rate':1},{'payment_amount':400,'exchange_rate':40}]}"
        << "{'total_amount':40,'paid_amount':30,'balance':9.5}";
    // The payments add up to 30, but the paid amount is held at the total of 25. Rounding is
    // subtracted after that, so the balance can end up below 0.
    QTest::newRow("payments above the total")
        << "{'bill':{'rounding_amount':0.5},'lines':[{'price':25}],'payments':["
           "{'payment_amount':20,'exchange_rate':1},{'payment_amount':400,'exchange_rate':40}]}"
        << "{'total_amount':25,'paid_amount':25,'balance':-0.5}";
    // Change is in the currency of its payment and comes off before the division: (50 − 10) / 1 +
    // (8000 − 4000) / 4000 = 41.
    QTest::newRow("change given back")
        << "{'lines':[{'price':45}],'payments':[{'payment_amount':50,'change_amount':10,'exchange_rate':1},"
           "{'payment_amount':8000,'change_amount':4000,'exchange_rate':4000}]}"
        << "{'paid_amount':41,'balance':4}";
    // A payment counts when is_deleted is false. Null is not read as false here, so the 12 is left
    // out just like the deleted 15.
    QTest::newRow("deleted payments") << "{'lines':[{'price':40}],'payments':[{'payment_amount':10,'exchange_rate':1},"
                                         "{'payment_amount':15,'exchange_rate':1,'is_deleted':true},"
                                         "{'payment_amount':12,'exchange_rate':1,'is_deleted':null}]}"
                                      << "{'paid_amount':10,'balance':30}";
    // A list with payments in it decides even when none of them counts, so the stored 33 gives way
    // to 0. The next row shows the other case, where an empty list keeps the stored amount.
    QTest::newRow("no payment counts") << "{'bill':{'paid_amount':33},'lines':[{'price':40}],'payments':["
                                          "{'payment_amount':15,'exchange_rate':1,'is_deleted':true}]}"
                                       << "{'paid_amount':0,'balance':40}";
    QTest::newRow("no payments keeps the stored amount")
        << "{'bill':{'paid_amount':33},'lines':[{'price':40}],'payments':[]}"
        << "{'paid_amount':33,'balance':7}";
    // A missing rate means the bill's own currency, and missing change means none was given.
    QTest::newRow("payment without a rate counts at 1")
        << "{'lines':[{'price':40}],'payments':[{'payment_amount':15,'exchange_rate':null,'change_amount':null}]}"
        << "{'paid_amount':15}";
    // Unlike a missing rate, a rate of 0 or below makes the payment count as nothing: no division
    // by zero, and no negative payment.
    QTest::newRow("payment in a currency without a usable rate")
        << "{'lines':[{'price':40}],'payments':[{'payment_amount':15,'exchange_rate':0},"
           "{'payment_amount':15,'exchange_rate':-2},{'payment_amount':5,'exchange_rate':1}]}"
        << "{'paid_amount':5,'balance':35}";
    // The quantity of a time charge is time, not pieces. It counts in price and cost, 3 × 90 + 5 ×
    // 2 = 280 and 0.5 × 90 + 1 × 2 = 47, but not in the total quantity.
    QTest::newRow("time charge")
        << "{'lines':[{'price':3,'quantity':90,'is_time_charge':true,'cost':0.5},{'price':5,'quantity':2,'cost':1}]}"
        << "{'sub_total':280,'total_quantity':2,'total_cost':47,'total_profit':233}";
    QTest::newRow("cost of the quantity sold")
        << "{'lines':[{'price':4,'quantity':3,'cost':2},{'price':2,'quantity':3,'cost':1},"
           "{'price':9,'quantity':3,'cost':5,'is_deleted':true}]}"
        << "{'total_cost':9,'total_net_sale':18,'total_profit':9}";
    // Both flags are worked out from lines that aren't deleted, so the stored is_redeem_park of
    // true is dropped.
    QTest::newRow("parked and redeemed lines")
        << "{'bill':{'is_redeem_park':true},'lines':[{'is_park':true},{'is_redeem_park':true,'is_deleted':true}]}"
        << "{'is_park':true,'is_redeem_park':false}";
    // 10.02 − 10 − 0.02 need not be exactly 0 in doubles; the comparison within the tolerance
    // allows for that.
    QTest::newRow("rounding") << "{'bill':{'rounding_amount':0.02},'lines':[{'price':10.02}],'payments':["
                                 "{'payment_amount':10,'exchange_rate':1}]}"
                              << "{'total_amount':10.02,'paid_amount':10,'balance':0}";
}

void TstSaleModelsBillTotals::billTotals()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    // This has to come before the setup is parsed, as the cut-off text is not valid JSON.
    if (setup.endsWith(QLatin1Char('['))) {
        // The running line example on a bill of its own.
        setup = QStringLiteral("{'lines':[") + QString::fromUtf8(kExample) + QStringLiteral("]}");
    }
    const SaleModel bill = makeBill(jq(setup.toUtf8().constData()));
    const Json written = bill.toJson();
    // Checked ahead of the expected amounts, so a NaN in a field the row doesn't name fails the
    // row as well.
    QVERIFY(allFinite(written));
    const QString diff = mismatch(written, jq(expected.toUtf8().constData()));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // The fields hold what was written.
    QCOMPARE(bill.balance, written.at("balance").get<double>());
    QCOMPARE(bill.total_amount, written.at("total_amount").get<double>());
}

// An empty line list means the bill's totals can't be recomputed, for instance on a bill read
// without its lines, so the getters answer what was stored.
void TstSaleModelsBillTotals::billWithoutLinesAnswersStoredTotals()
{
    Json j = SaleModel {}.toJson();
    j["sub_total"] = 25.0;
    j["discountable_amount"] = 20.0;
    j["sale_product_discount_amount"] = 1.0;
    j["tax_1_rate"] = 0.1;
    j["tax_1_amount"] = 2.4;
    j["total_quantity"] = 4.0;
    j["total_cost"] = 6.0;
    j["is_park"] = true;
    j["sale_products"] = Json::array();
    SaleModel bill = SaleModel::fromJson(j);
    QCOMPARE(bill.get_sub_total(), 25.0);
    QCOMPARE(bill.get_discountable_amount(), 20.0);
    QCOMPARE(bill.get_tax_1_rate(), 0.1);
    QCOMPARE(bill.get_tax_1_amount(), 2.4);
    QCOMPARE(bill.get_total_quantity(), 4.0);
    QCOMPARE(bill.get_total_cost(), 6.0);
    QCOMPARE(bill.get_is_park(), true);
    // Not stored but formed from stored parts: 25 − 1 = 24, and the profit below is 24 − 6 = 18.
    QCOMPARE(bill.get_total_net_sale(), 24.0);
    QCOMPARE(bill.get_total_profit(), 18.0);

    // Once lines arrive, they decide.
    bill.get_sale_products().push_back(makeLine("{'price':10,'tax_1_rate':0.05}"));
    // One line is enough to switch every total over: the stored 25, 0.1, true, 4 and 6 are all
    // replaced by what this line gives.
    QCOMPARE(bill.get_sub_total(), 10.0);
    QCOMPARE(bill.get_tax_1_rate(), 0.05);
    QCOMPARE(bill.get_is_park(), false);
    QCOMPARE(bill.get_total_quantity(), 1.0);
    QCOMPARE(bill.get_total_cost(), 0.0);
}

// The bill's totals are computed from its lines without writing them: a line keeps the amounts it was read with
// until its own getters or the writer compute them.
void TstSaleModelsBillTotals::billGettersLeaveTheLines()
{
    Json lineJ = lineJson(jq(kExample));
    // Neither 50 can come out of the example, so a bill getter that wrote to the line would show
    // at once.
    lineJ["tax_2_amount"] = 50.0;
    lineJ["sub_total"] = 50.0;
    const SaleModel bill = makeBill(Json::object());
    bill.get_sale_products().push_back(SaleProductModel::fromJson(lineJ));
    // The right tax in spite of the stored 50, so the bill computes each line's tax and doesn't
    // add up the stored fields.
    QVERIFY(std::abs(bill.get_total_tax_amount() - 1.92348) < kTolerance);
    const SaleProductModel &line = bill.get_sale_products().front();
    QCOMPARE(line.tax_2_amount, 50.0);
    QCOMPARE(line.sub_total, 50.0);
    // Writing the bill does compute the lines, which is where the stale 50s are replaced.
    const Json written = bill.toJson()["sale_products"][0];
    QVERIFY(std::abs(written["tax_2_amount"].get<double>() - 0.594) < kTolerance);
    QCOMPARE(written["sub_total"].get<double>(), 12.0);

    // active_sale_products is a new list; the bill's lines stay.
    bill.get_sale_products().push_back(makeLine("{'is_deleted':true}"));
    QCOMPARE(bill.active_sale_products().size(), size_t(1));
    QCOMPARE(bill.get_sale_products().size(), size_t(2));
}

// While the bill's own switch for a tax isn't true, the getter returns the stored amount without
// recomputing it. The first call matters: it stores the 10 that the later checks find.
void TstSaleModelsBillTotals::taxSwitchedOffKeepsStoredAmount()
{
    SaleModel bill = makeBill(jq("{'lines':[{'price':100,'tax_2_rate':0.1}]}"));
    QCOMPARE(bill.get_tax_2_amount(), 10.0);
    bill.is_sale_use_tax_2 = false;
    // At the new price the tax would be 20, so a 10 afterwards shows that the stored amount was
    // used.
    bill.get_sale_products().front().price = 200;
    QCOMPARE(bill.get_tax_2_amount(), 10.0);
    bill.is_sale_use_tax_2 = std::nullopt;
    QCOMPARE(bill.get_tax_2_amount(), 10.0);
    // The total includes the kept tax: 200 + 10.
    QCOMPARE(bill.get_total_amount(), 210.0);
    bill.is_sale_use_tax_2 = true;
    QCOMPARE(bill.get_tax_2_amount(), 20.0);
}

// Lines, payments and discounts are changed in place by whoever holds the bill: every total read afterwards
// must be the one a fresh copy of the changed bill gives, never one left from before the change.
void TstSaleModelsBillTotals::totalsFollowChangesMadeInPlace()
{
    // Two lines and two payments, so that a change to one leaves another to add up. The payments
    // come to 10 + 8000 / 4000 = 12; with the first set to 1, for example, they come to 3.
    const char *setup
        = "{'bill':{'sale_discount_value':5},"
          "'lines':[{'price':10,'quantity':2,'is_allow_discount':true,'tax_1_rate':0.1,'tax_2_rate':0.05,"
          "'sale_product_modifiers':[{'created_date':'2026-01-15T09:30:00','price':1,'reqular_price':1}]},"
          "{'price':4,'tax_3_rate':0.02,'cost':1}],"
          "'payments':[{'payment_amount':10,'exchange_rate':1},{'payment_amount':8000,'exchange_rate':4000}]}";
    // Each change is applied to a bill of its own, not on top of the one before. The last two
    // leave the bill alone and alter the station's settings, which the totals must follow as well.
    const std::vector<std::pair<const char *, std::function<void(SaleModel &)>>> changes = {
        { "quantity", [](SaleModel &b) { b.get_sale_products()[0].quantity = 3; } },
        { "price", [](SaleModel &b) { b.get_sale_products()[1].price = 6; } },
        { "modifier price", [](SaleModel &b) { b.get_sale_products()[0].sale_product_modifiers->at(0).price = 2; } },
        { "modifier deleted",
            [](SaleModel &b) { b.get_sale_products()[0].sale_product_modifiers->at(0).is_deleted = true; } },
        { "line discount", [](SaleModel &b) { b.get_sale_products()[0].sale_product_discount_value = 10; } },
        { "line discount as amount",
            [](SaleModel &b) {
                b.get_sale_products()[1].sale_product_discount_type = QStringLiteral("Amount");
                b.get_sale_products()[1].sale_product_discount_value = 1;
            } },
        { "line deleted", [](SaleModel &b) { b.get_sale_products()[1].is_deleted = true; } },
        { "line added", [](SaleModel &b) { b.get_sale_products().push_back(makeLine("{'price':3}")); } },
        { "free line", [](SaleModel &b) { b.get_sale_products()[0].is_free = true; } },
        { "bill discount", [](SaleModel &b) { b.sale_discount_value = 20; } },
        { "bill discount as amount", [](SaleModel &b) { b.sale_discount_type = QStringLiteral("Amount"); } },
        { "coupon", [](SaleModel &b) { b.coupon_voucher_amount = 3; } },
        { "payment", [](SaleModel &b) { b.sale_payments->at(0).payment_amount = 1; } },
        { "payment deleted", [](SaleModel &b) { b.sale_payments->at(1).is_deleted = true; } },
        { "tax switched off", [](SaleModel &b) { b.is_sale_use_tax_1 = false; } },
        { "taxable rate", [](SaleModel &) { App::stationTax2TaxableRate = 0.5; } },
        { "tax rule", [](SaleModel &) { setRule(jq("{'calc_tax_2_after_adding_tax_1':false}")); } },
    };
    for (const auto &[name, change] : changes) {
        init(); // the station's rates and the tax rule as every test starts
        SaleModel bill = makeBill(jq(setup));
        const QString before = json::dump(bill.toJson());
        // Gives a getter that keeps results the chance to do so before the change. Without this
        // call a stale total could go unnoticed.
        bill.get_balance();
        change(bill);
        // Read before the writer runs, since toJson refreshes the fields and would hide a getter
        // that lags behind.
        const double balance = bill.get_balance();
        const double total = bill.get_total_amount();
        const Json written = bill.toJson();
        // The fresh bill is read from the tree, not from text, so its doubles are the same and its
        // totals are computed from nothing but the written fields.
        const Json fresh = SaleModel::fromJson(written).toJson();
        // Guards the table itself: a change that altered nothing in the written bill would make
        // the checks below pass without proving anything.
        QVERIFY2(json::dump(written) != before, name);
        QVERIFY2(json::dump(written) == json::dump(fresh), name);
        // Exact equality is meant: the same steps on the same inputs give the same double, so no
        // tolerance is needed.
        QVERIFY2(balance == fresh.at("balance").get<double>(), name);
        QVERIFY2(total == fresh.at("total_amount").get<double>(), name);
    }
}

// The number is normally the document followed by the sale number in brackets. A document of New
// is the exception: the sale number takes its place if there is one with text in it.
void TstSaleModelsBillTotals::orderNumber_data()
{
    QTest::addColumn<QString>("document"); // "<null>" for absent
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("number");
    QTest::newRow("new, empty sale number") << "New"
                                            << ""
                                            << "New";
    QTest::newRow("new, sale number") << "New"
                                      << "12"
                                      << "12";
    QTest::newRow("new, no sale number") << "New"
                                         << "<null>"
                                         << "New";
    QTest::newRow("document and sale") << "INV-7"
                                       << "12"
                                       << "INV-7(12)";
    // An absent sale number is shown as New, while an empty one in the next row leaves the
    // brackets empty.
    QTest::newRow("document, no sale number") << "INV-7"
                                              << "<null>"
                                              << "INV-7(New)";
    QTest::newRow("document, empty sale number") << "INV-7"
                                                 << ""
                                                 << "INV-7()";
    QTest::newRow("no document") << "<null>"
                                 << "12"
                                 << "(12)";
}

void TstSaleModelsBillTotals::orderNumber()
{
    QFETCH(QString, document);
    QFETCH(QString, sale);
    QFETCH(QString, number);
    // Data columns hold plain strings, so a marker stands for absence; an empty string has to stay
    // a value of its own.
    const auto opt = [](const QString &s) {
        return s == QLatin1String("<null>") ? std::optional<QString>() : std::optional<QString>(s);
    };
    SaleModel bill;
    bill.document_number = opt(document);
    bill.sale_number = opt(sale);
    QCOMPARE(bill.order_number(), number);
}

// Each row puts one difficult value into an otherwise ordinary sale with a payment of 20. The last
// column is what counts as paid: the payment over its rate, held at the bill's total, or 0 when
// the rate is unusable.
void TstSaleModelsBillTotals::noNonFiniteAmount_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("discount"); // bill discount in percent
    QTest::addColumn<double>("taxableRate");
    QTest::addColumn<double>("rate"); // exchange rate of the one payment
    QTest::addColumn<double>("paid");

    QTest::newRow("usable rate") << 10.0 << 2.0 << 10.0 << 1.0 << 4.0 << 5.0;
    QTest::newRow("rate 0") << 10.0 << 2.0 << 10.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("rate -0") << 10.0 << 2.0 << 10.0 << 1.0 << -0.0 << 0.0;
    QTest::newRow("negative rate") << 10.0 << 2.0 << 10.0 << 1.0 << -4.0 << 0.0;
    QTest::newRow("rate NaN") << 10.0 << 2.0 << 10.0 << 1.0 << nan << 0.0;
    QTest::newRow("rate infinite") << 10.0 << 2.0 << 10.0 << 1.0 << inf << 0.0;
    // The rate is above 0 and finite, but 20 / 1e-320 is beyond the largest double. The result of
    // the division has to be checked, not just the rate.
    QTest::newRow("tiny rate overflows") << 10.0 << 2.0 << 10.0 << 1.0 << 1e-320 << 0.0;
    QTest::newRow("zero base") << 0.0 << 2.0 << 10.0 << 1.0 << 1.0 << 0.0;
    // Its own 5 % gives no amount above 0 on a negative base, and still keeps it from a share of the bill's.
    QTest::newRow("negative base") << -10.0 << 2.0 << 10.0 << 1.0 << 1.0 << -22.3839;
    // The total is 0, so the payment is held at 0 although its rate is fine.
    QTest::newRow("no quantity") << 10.0 << 0.0 << 10.0 << 1.0 << 1.0 << 0.0;
    QTest::newRow("price NaN") << nan << 2.0 << 10.0 << 1.0 << 1.0 << 0.0;
    QTest::newRow("price infinite") << inf << 2.0 << 10.0 << 1.0 << 1.0 << 0.0;
    // Price and quantity are both finite; it is their product that overflows.
    QTest::newRow("amount overflows") << 1e308 << 10.0 << 10.0 << 1.0 << 1.0 << 0.0;
    // The total is 19 plus tax, about 22.38, so the payment of 20 counts in full.
    QTest::newRow("discount NaN") << 10.0 << 2.0 << nan << 1.0 << 1.0 << 20.0;
    QTest::newRow("discount infinite") << 10.0 << 2.0 << inf << 1.0 << 1.0 << 20.0;
    // A rate that isn't finite brings no tax. The total is 20 less the line's own 5 %, which is
    // 19, and the payment is held there.
    QTest::newRow("taxable rate NaN") << 10.0 << 2.0 << 10.0 << nan << 1.0 << 19.0;
    QTest::newRow("taxable rate infinite") << 10.0 << 2.0 << 10.0 << inf << 1.0 << 19.0;
    // The line's own discount keeps it from the bill's: the bill discount has nothing to take, and no share.
    QTest::newRow("negative taxable rate") << 10.0 << 2.0 << 10.0 << -1.0 << 1.0 << 16.6459;
}

void TstSaleModelsBillTotals::noNonFiniteAmount()
{
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(double, discount);
    QFETCH(double, taxableRate);
    QFETCH(double, rate);
    QFETCH(double, paid);
    // One rate serves all three taxes. For the row with −1, on a net sale of 19: tax 1 is −1.9;
    // tax 2 is (19 − 1.9) × −1 × 0.05 = −0.855; the base of tax 3 is (−19 − 1.9) × −1 − 0.855 =
    // 20.045, giving 0.4009. The total is 16.6459, which is where the payment of 20 is held.
    App::stationTax1TaxableRate = taxableRate;
    App::stationTax2TaxableRate = taxableRate;
    App::stationTax3TaxableRate = taxableRate;

    SaleModel bill;
    SaleProductModel line = makeLine("{'tax_1_rate':0.1,'tax_2_rate':0.05,'tax_3_rate':0.02,"
                                     "'sale_product_discount_value':5,'cost':1}");
    // Set on the record after it is built, so NaN and infinity reach the getters as they are,
    // without passing through JSON, which has no way to write them.
    line.price = price;
    line.quantity = quantity;
    line.sale_discount_value = discount;
    bill.get_sale_products().push_back(line);
    bill.sale_discount_value = discount;
    SalePaymentModel payment;
    payment.payment_amount = 20;
    payment.exchange_rate = rate;
    bill.sale_payments = std::vector<SalePaymentModel> { payment };

    // The getters are asked before the writer runs, so each has to give a finite amount by itself
    // and not through fields that toJson has refreshed.
    const double getters[] = { bill.get_sub_total(), bill.get_discountable_amount(), bill.get_sale_discount_amount(),
        bill.get_total_net_sale(), bill.get_total_tax_amount(), bill.temp_total_amount(), bill.get_total_amount(),
        bill.get_paid_amount(), bill.get_balance(), bill.get_total_quantity(), bill.get_total_cost(),
        bill.get_total_profit(), bill.get_sale_products().front().get_profit(),
        bill.get_sale_products().front().get_total_amount() };
    for (double v : getters)
        QVERIFY(std::isfinite(v));
    QCOMPARE(bill.get_paid_amount(), paid);

    const Json written = bill.toJson();
    // The writer covers more amounts than the getters listed above, among them the taxable amounts
    // of the line.
    QVERIFY(allFinite(written));
    const std::string text = json::dumpStd(written);
    QVERIFY(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos);
    // What was written reads back.
    QCOMPARE(json::dump(SaleModel::fromJson(json::parse(text)).toJson()), json::str(text));
}

void TstSaleModelsBillTotals::quantityText_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain quantity") << "{'quantity':1234.5}"
                                    << "en"
                                    << "1,234.5";
    QTest::newRow("time charge null is not one") << "{'quantity':2,'is_time_charge':null}"
                                                 << "en"
                                                 << "2";
    // Quantity times multiplier is the time in seconds: 2.5 × 30 = 75, shown as one minute and 15
    // seconds.
    QTest::newRow("time charge") << "{'quantity':2.5,'multiplier':30,'is_time_charge':true}"
                                 << "en"
                                 << "01:15 min";
    // Minutes don't roll over into hours: 3665 seconds are 61 × 60 + 5.
    QTest::newRow("time charge over a day") << "{'quantity':3665,'multiplier':1,'is_time_charge':true}"
                                            << "en"
                                            << "61:05 min";
    // A missing multiplier counts as 0, not 1, so the time shown is zero.
    QTest::newRow("time charge without multiplier") << "{'quantity':5,'multiplier':null,'is_time_charge':true}"
                                                    << "en"
                                                    << "00:00 min";
    QTest::newRow("time charge in Khmer") << "{'quantity':1,'multiplier':60,'is_time_charge':true}"
                                          << "kh" << QString::fromUtf8("01:00 នាទី");
}

void TstSaleModelsBillTotals::quantityText()
{
    QFETCH(QString, changes);
    QFETCH(QString, language);
    QFETCH(QString, text);
    // The language is global and must be set before the text is made, since the unit after the
    // time depends on it. Every row sets its own, so the order of rows doesn't matter.
    Language::setCurrent(language);
    const SaleProductModel line = makeLine(changes.toUtf8().constData());
    QCOMPARE(App::getSaleProductQauntityFormat(line), text);
}

ORLIX_REGISTER_TEST(TstSaleModelsBillTotals)
#include "tst_sale_models_bill_totals.moc"
