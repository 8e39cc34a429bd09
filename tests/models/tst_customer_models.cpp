#include "core/models/customer_models/customer_card_model.h"
#include "core/models/customer_models/customer_group_model.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/customer_models/discount_promotion_model.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"

#include <QTest>
#include <cmath>
#include <map>

using namespace record_checks;

namespace {
struct Kind
{
    RoundTrip read;
    Fresh fresh;
};

template <class T> Kind kind()
{
    return { &roundTrip<T>, &fresh<T> };
}

const std::map<QString, Kind> &kinds()
{
    static const std::map<QString, Kind> k = {
        { "CustomerModel", kind<CustomerModel>() },
        { "CustomerCardModel", kind<CustomerCardModel>() },
        { "CustomerGroupModel", kind<CustomerGroupModel>() },
        { "DiscountPromotionModel", kind<DiscountPromotionModel>() },
    };
    return k;
}

// Table cells hold "(null)" for an absent text.
std::optional<QString> opt(const QString &cell)
{
    return cell == QLatin1String("(null)") ? std::nullopt : std::optional<QString>(cell);
}
} // namespace

class TstCustomerModels : public QObject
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
    void constructorDefaults_data();
    void constructorDefaults();
    void phone_data();
    void phone();
    void customerName_data();
    void customerName();
    void cardKeepsCreatedDateText();
    void nestedCustomerAndCards();
    void nonFiniteAmountsAreNeverWritten();

private:
    FakeClock m_clock;
    Json m_fixtures;
};

void TstCustomerModels::initTestCase()
{
    clock_source::set(&m_clock);
    m_fixtures = loadFixtures(QFINDTESTDATA("fixtures/customer_records.json"));
    QCOMPARE(m_fixtures.size(), kinds().size());
}

void TstCustomerModels::cleanupTestCase()
{
    clock_source::set(nullptr);
}

void TstCustomerModels::roundTrip_data()
{
    QTest::addColumn<QString>("record");
    for (const auto &[name, k] : kinds())
        QTest::newRow(qPrintable(name)) << name;
}

void TstCustomerModels::roundTrip()
{
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    QCOMPARE(json::dump(kinds().at(record).read(full)), json::dump(full));
}

void TstCustomerModels::absentAndNull_data()
{
    roundTrip_data();
}

void TstCustomerModels::absentAndNull()
{
    // customer_code "New" and status true are constructor defaults only; a read never keeps them.
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    const QString expected = json::dump(allNull(full));
    const auto read = kinds().at(record).read;
    QCOMPARE(json::dump(read(Json::object())), expected);
    QCOMPARE(json::dump(read(allNull(full))), expected);
}

void TstCustomerModels::wrongTypes_data()
{
    roundTrip_data();
}

void TstCustomerModels::wrongTypes()
{
    QFETCH(QString, record);
    const QString accepted = firstAcceptedWrongType(kinds().at(record).read, m_fixtures.at(record.toStdString()));
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
}

void TstCustomerModels::malformed_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("group id as text") << "CustomerModel"
                                      << "{'customer_group_id':'3'}";
    QTest::newRow("group id 3.0") << "CustomerModel"
                                  << "{'customer_group_id':3.0}";
    QTest::newRow("birth date unreadable") << "CustomerModel"
                                           << "{'date_of_birth':'1990-02-30'}";
    QTest::newRow("cards as an object") << "CustomerModel"
                                        << "{'customer_cards':{'id':'x'}}";
    QTest::newRow("bad card in the list") << "CustomerModel"
                                          << "{'customer_cards':[{'discount_value':'10'}]}";
    QTest::newRow("customer from a list") << "CustomerModel"
                                          << "[]";
    QTest::newRow("card customer as text") << "CustomerCardModel"
                                           << "{'customer':'c1'}";
    QTest::newRow("card customer with text group") << "CustomerCardModel"
                                                   << "{'customer':{'customer_group_id':'3'}}";
    QTest::newRow("card created_date as a number") << "CustomerCardModel"
                                                   << "{'created_date':20260115}";
    QTest::newRow("card expiry unreadable") << "CustomerCardModel"
                                            << "{'expiry_date':'never'}";
    QTest::newRow("group id 1.5") << "CustomerGroupModel"
                                  << "{'id':1.5}";
    QTest::newRow("promotion pc_id as text") << "DiscountPromotionModel"
                                             << "{'pc_id':'4'}";
    QTest::newRow("promotion is_hour as 1") << "DiscountPromotionModel"
                                            << "{'is_hour':1}";
    QTest::newRow("promotion start as a number") << "DiscountPromotionModel"
                                                 << "{'start':0}";
}

void TstCustomerModels::malformed()
{
    QFETCH(QString, record);
    QFETCH(QString, text);
    const QString r = refusal(kinds().at(record).read, jq(text.toUtf8().constData()));
    QVERIFY2(r.isEmpty(), qPrintable(r));
}

void TstCustomerModels::constructorDefaults_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("defaults");
    QTest::newRow("CustomerModel") << "CustomerModel"
                                   << "{'customer_code':'New','status':true}";
    QTest::newRow("CustomerCardModel") << "CustomerCardModel"
                                       << "{}";
    QTest::newRow("CustomerGroupModel") << "CustomerGroupModel"
                                        << "{}";
    QTest::newRow("DiscountPromotionModel") << "DiscountPromotionModel"
                                            << "{}";
}

void TstCustomerModels::constructorDefaults()
{
    QFETCH(QString, record);
    QFETCH(QString, defaults);
    const Json expected = merged(allNull(m_fixtures.at(record.toStdString())), jq(defaults.toUtf8().constData()));
    QCOMPARE(json::dump(kinds().at(record).fresh()), json::dump(expected));
}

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

void TstCustomerModels::customerName_data()
{
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("kh");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both differ") << "Dara"
                                 << "ដារ៉ា"
                                 << "ដារ៉ា (Dara)";
    QTest::newRow("english only keeps a blank") << "Dara"
                                                << "(null)"
                                                << "Dara ";
    QTest::newRow("english with empty khmer") << "Dara"
                                              << ""
                                              << "Dara ";
    QTest::newRow("khmer only keeps a blank") << "(null)"
                                              << "ដារ៉ា"
                                              << "ដារ៉ា ";
    QTest::newRow("equal names once") << "Dara"
                                      << "Dara"
                                      << "Dara";
    QTest::newRow("both null") << "(null)"
                               << "(null)"
                               << "";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("empty and null") << ""
                                    << "(null)"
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
    QCOMPARE(c.customer_name_en, opt(en)); // the getters change nothing
}

void TstCustomerModels::cardKeepsCreatedDateText()
{
    // The card's creation time is text as the server sent it; a date-time form is not normalised either.
    for (const char *text : { "15/01/2026 09:30", "2026-01-15 09:30:00", "2026-01-15T09:30:00+07:00", "" }) {
        Json j = Json::object();
        j["created_date"] = text;
        const CustomerCardModel card = CustomerCardModel::fromJson(j);
        QCOMPARE(card.created_date, std::optional<QString>(QString::fromUtf8(text)));
        QCOMPARE(card.toJson().at("created_date").get<std::string>(), std::string(text));
    }
}

void TstCustomerModels::nestedCustomerAndCards()
{
    const CustomerCardModel card = CustomerCardModel::fromJson(m_fixtures.at("CustomerCardModel"));
    QVERIFY(card.customer);
    QCOMPARE(card.customer->customer_group_id,
        std::optional<int>(m_fixtures["CustomerCardModel"]["customer"]["customer_group_id"].get<int>()));
    QVERIFY(card.customer->customer_cards && card.customer->customer_cards->empty());
    QVERIFY(!CustomerCardModel::fromJson(jq("{'card_code':'M-1'}")).customer);

    const CustomerModel customer
        = CustomerModel::fromJson(jq("{'id':'c1','total_receivable':3,'customer_cards':[{'card_code':'M-1',"
                                     "'discount_type':'Percent','discount_value':10}]}"));
    QCOMPARE(customer.total_receivable, std::optional<double>(3.0));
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
    card.discount_value = 1.0 / std::sqrt(0.0);
    DiscountPromotionModel promotion;
    promotion.disc = -1.0 / std::sqrt(0.0);
    QVERIFY(c.toJson().at("total_receivable").is_null());
    QVERIFY(card.toJson().at("discount_value").is_null());
    QVERIFY(promotion.toJson().at("disc").is_null());
}

QTEST_GUILESS_MAIN(TstCustomerModels)
#include "tst_customer_models.moc"
