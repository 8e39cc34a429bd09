/*
 * Tests the customer, its cards and groups, and the discount promotion: their JSON forms, the
 * texts their readers refuse, and the display texts built from a customer's phones and names. The
 * record and refusal tables go to the base class through the constructor; the phone and name slots
 * run over their own tables, whose input cells pass through opt() so that a row can tell an absent
 * text from an empty one. The remaining slots check card dates, nesting between customers and
 * cards, and non-finite amounts.
 */
#include "core/models/customer_models/customer_card_model.h"
#include "core/models/customer_models/customer_group_model.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/customer_models/discount_promotion_model.h"
#include "fixtures/record_test.h"
#include "test_registry.h"

#include <QTest>
#include <cmath>

using namespace record_checks;

namespace {
// Table cells hold "(null)" for an absent text.
std::optional<QString> opt(const QString &cell)
{
    // Only the exact cell "(null)" maps to nullopt; an empty cell stays a present, empty text.
    return cell == QLatin1String("(null)") ? std::nullopt : std::optional<QString>(cell);
}

std::vector<Record> records()
{
    return {
        // customer_code "New" and status true are constructor defaults only; a read never keeps them.
        record<CustomerModel>("CustomerModel", { .defaults = "{'customer_code':'New','status':true}" }),
        record<CustomerCardModel>("CustomerCardModel"),
        record<CustomerGroupModel>("CustomerGroupModel"),
        record<DiscountPromotionModel>("DiscountPromotionModel"),
    };
}

// Texts a reader must refuse.
std::vector<Refusal> refusals()
{
    // A date with the right shape is not enough: 1990-02-30 names no real day and is refused.
    // Errors inside nested records count for the outer one too, as with the text discount in the
    // card list and the text group id under a card's customer.
    return {
        { "group id as text", "CustomerModel", "{'customer_group_id':'3'}" },
        { "group id 3.0", "CustomerModel", "{'customer_group_id':3.0}" },
        { "birth date unreadable", "CustomerModel", "{'date_of_birth':'1990-02-30'}" },
        { "cards as an object", "CustomerModel", "{'customer_cards':{'id':'x'}}" },
        { "bad card in the list", "CustomerModel", "{'customer_cards':[{'discount_value':'10'}]}" },
        { "customer from a list", "CustomerModel", "[]" },
        { "card customer as text", "CustomerCardModel", "{'customer':'c1'}" },
        { "card customer with text group", "CustomerCardModel", "{'customer':{'customer_group_id':'3'}}" },
        { "card created_date as a number", "CustomerCardModel", "{'created_date':20260115}" },
        { "card expiry unreadable", "CustomerCardModel", "{'expiry_date':'never'}" },
        { "group id 1.5", "CustomerGroupModel", "{'id':1.5}" },
        { "promotion pc_id as text", "DiscountPromotionModel", "{'pc_id':'4'}" },
        { "promotion is_hour as 1", "DiscountPromotionModel", "{'is_hour':1}" },
        { "promotion start as a number", "DiscountPromotionModel", "{'start':0}" },
    };
}
} // namespace

class TstCustomerModels : public RecordTest
{
    Q_OBJECT
public:
    TstCustomerModels() : RecordTest(QFINDTESTDATA("fixtures/customer_records.json"), records(), refusals()) { }

private Q_SLOTS:
    void phone_data();
    void phone();
    void customerName_data();
    void customerName();
    void cardKeepsCreatedDateText();
    void nestedCustomerAndCards();
    void nonFiniteAmountsAreNeverWritten();
};

// The separator " / " belongs only between two non-empty numbers, so "012" and "099" give "012 /
// 099". An absent number and an empty one are separate states of the field, and both must drop out
// without leaving a separator.
void TstCustomerModels::phone_data()
{
    QTest::addColumn<QString>("phone1");
    QTest::addColumn<QString>("phone2");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first only") << "012 345"
                                << ""
                                << "012 345";
    QTest::newRow("second only") << ""
                                 << "099 1"
                                 << "099 1";
    QTest::newRow("null first") << "(null)"
                                << "099 1"
                                << "099 1";
    QTest::newRow("null second") << "012"
                                 << "(null)"
                                 << "012";
    QTest::newRow("both") << "012"
                          << "099"
                          << "012 / 099";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("both null") << "(null)"
                               << "(null)"
                               << "";
}

void TstCustomerModels::phone()
{
    QFETCH(QString, phone1);
    QFETCH(QString, phone2);
    QFETCH(QString, expected);
    CustomerModel c;
    c.phone_1 = opt(phone1);
    c.phone_2 = opt(phone2);
    QCOMPARE(c.phone(), expected);
}

// getCustomerName() puts the Khmer name first and the English one in brackets, and its result
// keeps a trailing blank when just one name is there. bothNames() takes the order from its
// argument and has no such blank, so the expected columns differ in the one-name rows.
void TstCustomerModels::customerName_data()
{
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("kh");
    QTest::addColumn<QString>("expected");
    // bothNames: English first, Khmer first; no name is shown in brackets alone.
    QTest::addColumn<QString>("englishFirst");
    QTest::addColumn<QString>("khmerFirst");
    QTest::newRow("both differ") << "Dara"
                                 << "ដារ៉ា"
                                 << "ដារ៉ា (Dara)"
                                 << "Dara (ដារ៉ា)"
                                 << "ដារ៉ា (Dara)";
    QTest::newRow("english only keeps a blank") << "Dara"
                                                << "(null)"
                                                << "Dara "
                                                << "Dara"
                                                << "Dara";
    QTest::newRow("english with empty khmer") << "Dara"
                                              << ""
                                              << "Dara "
                                              << "Dara"
                                              << "Dara";
    QTest::newRow("khmer only keeps a blank") << "(null)"
                                              << "ដារ៉ា"
                                              << "ដារ៉ា "
                                              << "ដារ៉ា"
                                              << "ដារ៉ា";
    // Equal names collapse to one, "Dara" and not "Dara (Dara)", in all three forms and without
    // the trailing blank.
    QTest::newRow("equal names once") << "Dara"
                                      << "Dara"
                                      << "Dara"
                                      << "Dara"
                                      << "Dara";
    QTest::newRow("both null") << "(null)"
                               << "(null)"
                               << ""
                               << ""
                               << "";
    QTest::newRow("both empty") << ""
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("empty and null") << ""
                                    << "(null)"
                                    << ""
                                    << ""
                                    << "";
}

void TstCustomerModels::customerName()
{
    QFETCH(QString, en);
    QFETCH(QString, kh);
    QFETCH(QString, expected);
    CustomerModel c;
    c.customer_name_en = opt(en);
    c.customer_name_kh = opt(kh);
    QCOMPARE(c.getCustomerName(), expected);
    // QTEST fetches the expected value from the named column of the current row, so these strings
    // must match the addColumn() names exactly.
    QTEST(c.bothNames(true), "englishFirst");
    QTEST(c.bothNames(false), "khmerFirst");
    QCOMPARE(c.customer_name_en, opt(en)); // the getters change nothing
}

void TstCustomerModels::cardKeepsCreatedDateText()
{
    // The card's creation time is text as the server sent it; a date-time form is not normalised either.
    for (const char *text : { "15/01/2026 09:30", "2026-01-15 09:30:00", "2026-01-15T09:30:00+07:00", "" }) {
        // The empty text matters as well: it must come back as a present, empty value, not as
        // absent. Unlike expiry_date, where an unreadable text is refused, nothing here is parsed
        // as a date.
        Json j = Json::object();
        j["created_date"] = text;
        const CustomerCardModel card = CustomerCardModel::fromJson(j);
        QCOMPARE(card.created_date, std::optional<QString>(QString::fromUtf8(text)));
        QCOMPARE(card.toJson().at("created_date").get<std::string>(), std::string(text));
    }
}

void TstCustomerModels::nestedCustomerAndCards()
{
    const CustomerCardModel card = CustomerCardModel::fromJson(fixture("CustomerCardModel"));
    QVERIFY(card.customer);
    // The expected group id is taken from the fixture itself, so the check does not depend on a
    // number repeated here.
    QCOMPARE(card.customer->customer_group_id,
        std::optional<int>(fixture("CustomerCardModel").at("customer").at("customer_group_id").get<int>()));
    // The customer inside a card has a list of cards of its own, here present and empty, which the
    // test keeps apart from an absent list.
    QVERIFY(card.customer->customer_cards && card.customer->customer_cards->empty());
    QVERIFY(!CustomerCardModel::fromJson(jq("{'card_code':'M-1'}")).customer);

    const CustomerModel customer
        = CustomerModel::fromJson(jq("{'id':'c1','total_receivable':3,'customer_cards':[{'card_code':'M-1',"
                                     "'discount_type':'Percent','discount_value':10}]}"));
    QCOMPARE(customer.total_receivable, std::optional<double>(3.0));
    // The integer 3 is held as a double, so it is written as 3.0.
    QCOMPARE(json::dumpStd(customer.toJson().at("total_receivable")), std::string("3.0"));
    QCOMPARE(customer.customer_cards->size(), size_t(1));
    QCOMPARE(customer.customer_cards->at(0).discount_value, std::optional<double>(10.0));
    QVERIFY(!customer.customer_code && !customer.status);
}

void TstCustomerModels::nonFiniteAmountsAreNeverWritten()
{
    CustomerModel c;
    c.total_receivable = std::nan("");
    CustomerCardModel card;
    // sqrt(0.0) is 0.0, so the division gives +Infinity here and -Infinity for the promotion
    // below; with the NaN above, each of the three kinds is tried on one record type.
    card.discount_value = 1.0 / std::sqrt(0.0);
    DiscountPromotionModel promotion;
    promotion.disc = -1.0 / std::sqrt(0.0);
    QVERIFY(c.toJson().at("total_receivable").is_null());
    QVERIFY(card.toJson().at("discount_value").is_null());
    QVERIFY(promotion.toJson().at("disc").is_null());
}

ORLIX_REGISTER_TEST(TstCustomerModels)
#include "tst_customer_models.moc"
