#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "fake_clock.h"
#include "fixtures/record_checks.h"

#include <QTest>
#include <cmath>
#include <limits>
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
        { "CouponVoucherModel", kind<CouponVoucherModel>() },
        { "CouponVoucherTransactionModel", kind<CouponVoucherTransactionModel>() },
    };
    return k;
}

CouponVoucherTransactionModel transaction(const char *document, std::optional<bool> deleted)
{
    CouponVoucherTransactionModel t;
    t.document_number = QString::fromLatin1(document);
    t.is_deleted = deleted;
    return t;
}
} // namespace

class TstCouponVoucherModels : public QObject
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
    void missingTransactionListIsWrittenEmpty();
    void activeTransactions();
    void workingFieldsAreNotSerialised();
    void nestedVoucher();
    void nonFiniteAmountsAreNeverWritten();

private:
    FakeClock m_clock;
    Json m_fixtures;
};

void TstCouponVoucherModels::initTestCase()
{
    clock_source::set(&m_clock);
    m_fixtures = loadFixtures(QFINDTESTDATA("fixtures/coupon_voucher_records.json"));
    QCOMPARE(m_fixtures.size(), kinds().size());
}

void TstCouponVoucherModels::cleanupTestCase()
{
    clock_source::set(nullptr);
}

void TstCouponVoucherModels::roundTrip_data()
{
    QTest::addColumn<QString>("record");
    for (const auto &[name, k] : kinds())
        QTest::newRow(qPrintable(name)) << name;
}

void TstCouponVoucherModels::roundTrip()
{
    QFETCH(QString, record);
    const Json &full = m_fixtures.at(record.toStdString());
    QCOMPARE(json::dump(kinds().at(record).read(full)), json::dump(full));
}

void TstCouponVoucherModels::absentAndNull_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("written");
    // A voucher cannot be read without its balance; its missing transaction list is written as [].
    QTest::newRow("CouponVoucherModel") << "CouponVoucherModel"
                                        << "{'total_balance':5}"
                                        << "{'total_balance':5.0,'coupon_vouchers':[]}";
    QTest::newRow("CouponVoucherTransactionModel") << "CouponVoucherTransactionModel"
                                                   << "{}"
                                                   << "{}";
}

void TstCouponVoucherModels::absentAndNull()
{
    QFETCH(QString, record);
    QFETCH(QString, required);
    QFETCH(QString, written);
    const Json &full = m_fixtures.at(record.toStdString());
    const Json req = jq(required.toUtf8().constData());
    const QString expected = json::dump(merged(allNull(full), jq(written.toUtf8().constData())));
    const auto read = kinds().at(record).read;
    QCOMPARE(json::dump(read(req)), expected);
    QCOMPARE(json::dump(read(merged(allNull(full), req))), expected);
}

void TstCouponVoucherModels::wrongTypes_data()
{
    roundTrip_data();
}

void TstCouponVoucherModels::wrongTypes()
{
    QFETCH(QString, record);
    const QString accepted = firstAcceptedWrongType(kinds().at(record).read, m_fixtures.at(record.toStdString()));
    QVERIFY2(accepted.isEmpty(), qPrintable(accepted));
}

void TstCouponVoucherModels::malformed_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("voucher without balance") << "CouponVoucherModel"
                                             << "{'coupon_number':'C-1'}";
    QTest::newRow("voucher with null balance") << "CouponVoucherModel"
                                               << "{'total_balance':null}";
    QTest::newRow("balance as text") << "CouponVoucherModel"
                                     << "{'total_balance':'5'}";
    QTest::newRow("expiry as a number") << "CouponVoucherModel"
                                        << "{'total_balance':5,'expiry_date':20260116}";
    QTest::newRow("expiry unreadable") << "CouponVoucherModel"
                                       << "{'total_balance':5,'expiry_date':'tomorrow'}";
    QTest::newRow("one bad transaction fails the voucher")
        << "CouponVoucherModel"
        << "{'total_balance':5,'coupon_vouchers':[{'is_used':false},{'currency_id':1.0}]}";
    QTest::newRow("transactions as an object") << "CouponVoucherModel"
                                               << "{'total_balance':5,'coupon_vouchers':{}}";
    QTest::newRow("nested voucher without balance") << "CouponVoucherTransactionModel"
                                                    << "{'coupon_voucher':{'coupon_number':'C-1'}}";
    QTest::newRow("nested voucher as text") << "CouponVoucherTransactionModel"
                                            << "{'coupon_voucher':'C-1'}";
    QTest::newRow("tempTopUpAmount as a number") << "CouponVoucherTransactionModel"
                                                 << "{'tempTopUpAmount':5}";
    QTest::newRow("payment_type_id 2.0") << "CouponVoucherTransactionModel"
                                         << "{'payment_type_id':2.0}";
    QTest::newRow("transaction from a list") << "CouponVoucherTransactionModel"
                                             << "[]";
}

void TstCouponVoucherModels::malformed()
{
    QFETCH(QString, record);
    QFETCH(QString, text);
    const QString r = refusal(kinds().at(record).read, jq(text.toUtf8().constData()));
    QVERIFY2(r.isEmpty(), qPrintable(r));
}

void TstCouponVoucherModels::constructorDefaults_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("defaults");
    // The clock reads 2026-01-15 09:30 local; the voucher expires one day later.
    QTest::newRow("CouponVoucherModel")
        << "CouponVoucherModel"
        << "{'registered_date':'2026-01-15T09:30:00.000','expiry_date':'2026-01-16T09:30:00.000',"
           "'unlimited':false,'total_balance':0.0,'coupon_vouchers':[],'total_refund_amount':0.0,'is_synced':false,"
           "'created_date':'2026-01-15T09:30:00.000','is_deleted':false,'status':true}";
    QTest::newRow("CouponVoucherTransactionModel")
        << "CouponVoucherTransactionModel"
        << "{'document_number':'New','tempTopUpAmount':'','refund_amount':0.0,'is_synced':false,"
           "'created_date':'2026-01-15T09:30:00.000','unlimited':false,'is_deleted':false,"
           "'deleted_date':'2026-01-15T09:30:00.000','status':true,'is_used':false}";
}

void TstCouponVoucherModels::constructorDefaults()
{
    QFETCH(QString, record);
    QFETCH(QString, defaults);
    const Json expected = merged(allNull(m_fixtures.at(record.toStdString())), jq(defaults.toUtf8().constData()));
    QCOMPARE(json::dump(kinds().at(record).fresh()), json::dump(expected));
}

void TstCouponVoucherModels::missingTransactionListIsWrittenEmpty()
{
    CouponVoucherModel v = CouponVoucherModel::fromJson(jq("{'total_balance':5}"));
    QCOMPARE(v.total_balance, 5.0);
    QVERIFY(!v.coupon_vouchers);
    QVERIFY(!v.status && !v.unlimited);
    QCOMPARE(json::dumpStd(v.toJson().at("coupon_vouchers")), std::string("[]"));
    // Writing stored the empty list.
    QVERIFY(v.coupon_vouchers && v.coupon_vouchers->empty());

    CouponVoucherModel other = CouponVoucherModel::fromJson(jq("{'total_balance':0}"));
    other.get_coupon_vouchers().push_back(transaction("T-1", false));
    QCOMPARE(other.coupon_vouchers->size(), size_t(1));
}

void TstCouponVoucherModels::activeTransactions()
{
    CouponVoucherModel v;
    v.coupon_vouchers = std::vector<CouponVoucherTransactionModel> { transaction("T-1", true),
        transaction("T-2", std::nullopt), transaction("T-3", false) };
    const auto active = v.active_coupon_vouchers();
    QCOMPARE(active.size(), size_t(2));
    QCOMPARE(active[0].document_number, std::optional<QString>(QStringLiteral("T-2")));
    QCOMPARE(active[1].document_number, std::optional<QString>(QStringLiteral("T-3")));
    QCOMPARE(v.coupon_vouchers->size(), size_t(3)); // nothing stored back

    CouponVoucherModel none = CouponVoucherModel::fromJson(jq("{'total_balance':1}"));
    QVERIFY(none.active_coupon_vouchers().empty());
    QVERIFY(none.coupon_vouchers && none.coupon_vouchers->empty());
}

void TstCouponVoucherModels::workingFieldsAreNotSerialised()
{
    CouponVoucherTransactionModel t;
    QCOMPARE(t.old_top_up_amount, 0.0);
    QCOMPARE(t.old_current_balance, 0.0);
    t.old_top_up_amount = 20.0;
    t.old_current_balance = 15.0;
    t.tempTopUpAmount = QStringLiteral("20");
    const Json written = t.toJson();
    QVERIFY(!written.contains("old_top_up_amount") && !written.contains("old_current_balance"));
    QCOMPARE(written.at("tempTopUpAmount").get<std::string>(), std::string("20"));
    const CouponVoucherTransactionModel copy = CouponVoucherTransactionModel::fromJson(written);
    QCOMPARE(copy.old_top_up_amount, 0.0);
    QCOMPARE(copy.old_current_balance, 0.0);
    QCOMPARE(copy.tempTopUpAmount, std::optional<QString>(QStringLiteral("20")));

    // Readers keep no constructor default.
    const CouponVoucherTransactionModel read = CouponVoucherTransactionModel::fromJson(jq("{'top_up_amount':10}"));
    QVERIFY(!read.document_number && !read.tempTopUpAmount && !read.refund_amount);
    QCOMPARE(read.top_up_amount, std::optional<double>(10.0));
}

void TstCouponVoucherModels::nestedVoucher()
{
    const Json &full = m_fixtures.at("CouponVoucherTransactionModel");
    const CouponVoucherTransactionModel t = CouponVoucherTransactionModel::fromJson(full);
    QVERIFY(t.coupon_voucher);
    QCOMPARE(t.coupon_voucher->total_balance, full.at("coupon_voucher").at("total_balance").get<double>());
    QCOMPARE(json::dump(t.coupon_voucher->toJson()), json::dump(full.at("coupon_voucher")));
    QVERIFY(!CouponVoucherTransactionModel::fromJson(jq("{'coupon_number':'C-1'}")).coupon_voucher);

    // A voucher's transaction may carry the voucher again.
    const CouponVoucherModel v = CouponVoucherModel::fromJson(
        jq("{'total_balance':3,'coupon_vouchers':[{'coupon_voucher':{'total_balance':3,'coupon_number':'C-9'}}]}"));
    QCOMPARE(v.coupon_vouchers->at(0).coupon_voucher->coupon_number, std::optional<QString>(QStringLiteral("C-9")));
}

void TstCouponVoucherModels::nonFiniteAmountsAreNeverWritten()
{
    // The editor divides by the exchange rate; whatever it stores, no NaN or Infinity is written.
    const double inf = std::numeric_limits<double>::infinity();
    CouponVoucherTransactionModel t;
    t.exchange_rate = 0.0;
    t.top_up_amount = 10.0;
    t.base_top_up_amount = inf;
    t.current_balance = 10.0;
    t.base_current_balance = std::nan("");
    t.refund_amount = -inf;
    CouponVoucherModel v;
    v.total_balance = std::nan("");
    v.total_refund_amount = inf;
    v.coupon_vouchers = std::vector<CouponVoucherTransactionModel> { t };

    const Json written = v.toJson();
    QCOMPARE(json::dumpStd(written.at("total_balance")), std::string("0.0"));
    QVERIFY(written.at("total_refund_amount").is_null());
    const Json &wt = written.at("coupon_vouchers").at(0);
    QVERIFY(wt.at("base_top_up_amount").is_null() && wt.at("base_current_balance").is_null());
    QVERIFY(wt.at("refund_amount").is_null());
    const std::string text = json::dumpStd(written);
    QVERIFY(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos);
    // And it reads back.
    QCOMPARE(CouponVoucherModel::fromJson(json::parse(text)).total_balance, 0.0);
}

QTEST_GUILESS_MAIN(TstCouponVoucherModels)
#include "tst_coupon_voucher_models.moc"
