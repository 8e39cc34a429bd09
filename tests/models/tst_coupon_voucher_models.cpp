/*
 * Tests the voucher and its transactions, two record types that can hold each other. Tables of
 * expected JSON and of refused texts go to the base class through the constructor, and the slots
 * cover what such tables do not show: fields filled in during writing, fields kept out of the
 * JSON, nesting in both directions and amounts that are not finite. Writing a voucher can change
 * it, so the first slot looks at the object again after toJson().
 */
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "fixtures/record_test.h"
#include "test_registry.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace record_checks;

namespace {
// An unset deleted flag is a case of its own, so it is passed as an optional and not as a plain
// bool. The document number is taken as Latin-1, which suits the plain ASCII numbers used here.
CouponVoucherTransactionModel transaction(const char *document, std::optional<bool> deleted)
{
    CouponVoucherTransactionModel t;
    t.document_number = QString::fromLatin1(document);
    t.is_deleted = deleted;
    return t;
}

std::vector<Record> records()
{
    // The integer 5 in the required text comes back as 5.0 in the written one, since the balance
    // is held as a double.
    return {
        // A voucher cannot be read without its balance; its missing transaction list is written as [].
        // The clock reads 2026-01-15 09:30 local; a voucher made in code expires one day later.
        record<CouponVoucherModel>("CouponVoucherModel",
            {
                .required = "{'total_balance':5}",
                .written = "{'total_balance':5.0,'coupon_vouchers':[]}",
                .defaults = "{'registered_date':'2026-01-15T09:30:00.000','expiry_date':'2026-01-16T09:30:00.000',"
                            "'unlimited':false,'total_balance':0.0,'coupon_vouchers':[],'total_refund_amount':0.0,"
                            "'is_synced':false,'created_date':'2026-01-15T09:30:00.000','is_deleted':false,"
                            "'status':true}",
            }),
        record<CouponVoucherTransactionModel>("CouponVoucherTransactionModel",
            { .defaults = "{'document_number':'New','tempTopUpAmount':'','refund_amount':0.0,'is_synced':false,"
                          "'created_date':'2026-01-15T09:30:00.000','unlimited':false,'is_deleted':false,"
                          "'deleted_date':'2026-01-15T09:30:00.000','status':true,'is_used':false}" }),
    };
}

// Texts a reader must refuse.
std::vector<Refusal> refusals()
{
    // In the list of two transactions the bad one stands second, so a reader that checked only the
    // first entry, or skipped bad ones, would be caught. Its currency_id of 1.0 fails because
    // integer fields accept no number written with a fraction.
    return {
        { "voucher without balance", "CouponVoucherModel", "{'coupon_number':'C-1'}" },
        { "voucher with null balance", "CouponVoucherModel", "{'total_balance':null}" },
        { "balance as text", "CouponVoucherModel", "{'total_balance':'5'}" },
        { "expiry as a number", "CouponVoucherModel", "{'total_balance':5,'expiry_date':20260116}" },
        { "expiry unreadable", "CouponVoucherModel", "{'total_balance':5,'expiry_date':'tomorrow'}" },
        { "one bad transaction fails the voucher", "CouponVoucherModel",
            "{'total_balance':5,'coupon_vouchers':[{'is_used':false},{'currency_id':1.0}]}" },
        { "transactions as an object", "CouponVoucherModel", "{'total_balance':5,'coupon_vouchers':{}}" },
        { "nested voucher without balance", "CouponVoucherTransactionModel",
            "{'coupon_voucher':{'coupon_number':'C-1'}}" },
        { "nested voucher as text", "CouponVoucherTransactionModel", "{'coupon_voucher':'C-1'}" },
        { "tempTopUpAmount as a number", "CouponVoucherTransactionModel", "{'tempTopUpAmount':5}" },
        { "payment_type_id 2.0", "CouponVoucherTransactionModel", "{'payment_type_id':2.0}" },
        { "transaction from a list", "CouponVoucherTransactionModel", "[]" },
    };
}
} // namespace

class TstCouponVoucherModels : public RecordTest
{
    Q_OBJECT
public:
    TstCouponVoucherModels() : RecordTest(QFINDTESTDATA("fixtures/coupon_voucher_records.json"), records(), refusals())
    {
    }

private Q_SLOTS:
    void missingTransactionListIsWrittenEmpty();
    void activeTransactions();
    void workingFieldsAreNotSerialised();
    void nestedVoucher();
    void nonFiniteAmountsAreNeverWritten();
};

void TstCouponVoucherModels::missingTransactionListIsWrittenEmpty()
{
    CouponVoucherModel v = CouponVoucherModel::fromJson(jq("{'total_balance':5}"));
    QCOMPARE(v.total_balance, 5.0);
    QVERIFY(!v.coupon_vouchers);
    // A new voucher starts with status true, so a false result here shows that the reader did not
    // keep that default.
    QVERIFY(!v.status && !v.unlimited);
    QCOMPARE(json::dumpStd(v.toJson().at("coupon_vouchers")), std::string("[]"));
    // Writing stored the empty list.
    QVERIFY(v.coupon_vouchers && v.coupon_vouchers->empty());

    CouponVoucherModel other = CouponVoucherModel::fromJson(jq("{'total_balance':0}"));
    // get_coupon_vouchers() creates the missing list and hands out the stored one, not a copy;
    // otherwise the pushed transaction would be lost and coupon_vouchers would still be unset on
    // the next line.
    other.get_coupon_vouchers().push_back(transaction("T-1", false));
    QCOMPARE(other.coupon_vouchers->size(), size_t(1));
}

void TstCouponVoucherModels::activeTransactions()
{
    CouponVoucherModel v;
    // Only a flag of true removes a transaction: T-1 goes, T-2 without a flag stays beside T-3, so
    // three entries give two, in list order.
    v.coupon_vouchers = std::vector<CouponVoucherTransactionModel> { transaction("T-1", true),
        transaction("T-2", std::nullopt), transaction("T-3", false) };
    const auto active = v.active_coupon_vouchers();
    QCOMPARE(active.size(), size_t(2));
    QCOMPARE(active[0].document_number, std::optional<QString>(QStringLiteral("T-2")));
    QCOMPARE(active[1].document_number, std::optional<QString>(QStringLiteral("T-3")));
    QCOMPARE(v.coupon_vouchers->size(), size_t(3)); // nothing stored back

    CouponVoucherModel none = CouponVoucherModel::fromJson(jq("{'total_balance':1}"));
    // Asking a voucher without a list also stores an empty one in it, so this getter can change
    // the record and, with it, whether the list is seen as missing.
    QVERIFY(none.active_coupon_vouchers().empty());
    QVERIFY(none.coupon_vouchers && none.coupon_vouchers->empty());
}

void TstCouponVoucherModels::workingFieldsAreNotSerialised()
{
    CouponVoucherTransactionModel t;
    QCOMPARE(t.old_top_up_amount, 0.0);
    QCOMPARE(t.old_current_balance, 0.0);
    // The values differ from the 0.0 default, so that a leak into the JSON, or back out of it,
    // would show up in the copy.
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
    const Json &full = fixture("CouponVoucherTransactionModel");
    const CouponVoucherTransactionModel t = CouponVoucherTransactionModel::fromJson(full);
    QVERIFY(t.coupon_voucher);
    QCOMPARE(t.coupon_voucher->total_balance, full.at("coupon_voucher").at("total_balance").get<double>());
    // Comparing the dumps checks each key of the nested voucher and their order, not just the
    // balance.
    QCOMPARE(json::dump(t.coupon_voucher->toJson()), json::dump(full.at("coupon_voucher")));
    // A voucher field at the transaction's own level must not bring a nested voucher into being.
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
    // total_balance falls back to 0.0 and not to null because the reader refuses a voucher with a
    // null balance; the optional amounts can be null and so read back as absent.
    QCOMPARE(json::dumpStd(written.at("total_balance")), std::string("0.0"));
    QVERIFY(written.at("total_refund_amount").is_null());
    const Json &wt = written.at("coupon_vouchers").at(0);
    QVERIFY(wt.at("base_top_up_amount").is_null() && wt.at("base_current_balance").is_null());
    QVERIFY(wt.at("refund_amount").is_null());
    const std::string text = json::dumpStd(written);
    // The search runs over keys as well as values, so a future key containing these letters, such
    // as one with "finance" in it, would fail here too.
    QVERIFY(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos);
    // And it reads back.
    QCOMPARE(CouponVoucherModel::fromJson(json::parse(text)).total_balance, 0.0);
}

ORLIX_REGISTER_TEST(TstCouponVoucherModels)
#include "tst_coupon_voucher_models.moc"
