// Which kept posts a close settles, or names, before it compares the count: those that move its period's cash. A bill
// post moves it when its bill holds a payment, as posted or as read just before (a payment taken off moves it too); a
// voucher save when it adds or changes a top-up paid in cash; a refund always. Each is of the period it was made in:
// a bill of the shift it was saved into (whatever shift opened it), a top-up of its own shift, a refund of the shift
// it marks. A post of a road of several posts is its road's to settle.

#include "core/app/local_store.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/uuid.h"
#include "core/writes/bill_write.h"
#include "core/writes/kept_cash_posts.h"
#include "core/writes/kept_period_posts.h"
#include "core/writes/records/refund_check.h"
#include "core/writes/records/voucher_check.h"
#include "models/test_registry.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(unsettled::Post)

namespace {

const QString kDay = QStringLiteral("da000001-0000-4000-8000-000000000001");
const QString kShift = QStringLiteral("c5000001-0000-4000-8000-000000000001");
const QString kEarlierShift = QStringLiteral("c5000000-0000-4000-8000-000000000009");
const QString kVoucher = QStringLiteral("c7000009-0000-4000-8000-000000000009");
const QString kTopUp = QStringLiteral("c8000001-0000-4000-8000-000000000001");

SalePaymentModel payment(bool deleted = false)
{
    SalePaymentModel p;
    p.id = uuid::kEmpty;
    p.payment_type_id = 1;
    p.payment_type_group = QStringLiteral("Cash");
    p.payment_amount = 3.45;
    p.is_deleted = deleted;
    return p;
}

// The takeaway of the day, opened in `opened` and saved into `savedInto`, holding `payments`.
SaleModel bill(const QString &opened, const QString &savedInto, std::vector<SalePaymentModel> payments)
{
    SaleModel b;
    b.id = QStringLiteral("5b000003-0000-4000-8000-000000000003");
    b.working_day_id = kDay;
    b.closed_working_day_id = kDay;
    b.cashier_shift_id = opened;
    b.closed_cashier_shift_id = savedInto;
    b.sale_payments = std::move(payments);
    return b;
}

unsettled::Post billPost(const SaleModel &posted, const std::optional<SaleModel> &readBefore = std::nullopt)
{
    unsettled::Post p { QStringLiteral("sale"), posted.id.value_or(QString()), json::dump(posted.toJson()) };
    if (readBefore)
        bill_write::keepReadBefore(p.context, *readBefore);
    return p;
}

CouponVoucherTransactionModel topUp(const QString &group, const QString &shift, double amount = 50.0)
{
    CouponVoucherTransactionModel t;
    t.id = uuid::kEmpty;
    t.coupon_voucher_id = kVoucher;
    t.working_day_id = kDay;
    t.cashier_shift_id = shift;
    t.payment_type_id = group == u"Cash" ? 1 : 3;
    t.payment_type_group = group;
    t.top_up_amount = amount;
    t.base_top_up_amount = amount;
    return t;
}

// A voucher's save as its page makes it: `sent` posted, `read` the saved top-ups as the page read them.
unsettled::Post voucherPost(
    std::vector<CouponVoucherTransactionModel> sent, std::vector<CouponVoucherTransactionModel> read = {})
{
    CouponVoucherModel voucher;
    voucher.id = kVoucher;
    voucher.coupon_number = QStringLiteral("LA1");
    voucher.get_coupon_vouchers() = std::move(sent);
    std::vector<QString> known;
    for (const CouponVoucherTransactionModel &t : read)
        known.push_back(t.id.value_or(QString()));
    const record_write::Write<CouponVoucherModel> w
        = voucher_check::saveWrite(QString(), voucher, record_write::formKey(), known, read, {});
    return unsettled::Post { w.kind, w.key, w.body.value_or(QString()), w.context };
}

unsettled::Post refundPost(const QString &shift)
{
    CouponVoucherModel voucher;
    voucher.id = kVoucher;
    CashierShiftModel marks;
    marks.id = shift;
    marks.cash_drawer_id = QStringLiteral("cd000001-0000-4000-8000-000000000001");
    const QString path = refund_check::pathOf(kVoucher, marks, kDay, 12.5);
    const record_write::Write<CouponVoucherModel> w
        = refund_check::refundWrite(QString(), path, voucher, record_write::formKey(), QString());
    return unsettled::Post { w.kind, w.key, w.body.value_or(QString()), w.context };
}

} // namespace

class TstKeptCashPosts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
    }
    void cleanup()
    {
        for (const unsettled::Post &p : unsettled::all(sale_posts::kRoad))
            unsettled::drop(p);
        LocalStore::closeAll();
    }

    void aCloseTakesThePostsThatMoveItsPeriodsCash_data()
    {
        QTest::addColumn<unsettled::Post>("post");
        QTest::addColumn<bool>("ofTheShift");
        QTest::addColumn<bool>("ofTheDay");

        const std::vector<SalePaymentModel> none;
        QTest::newRow("a bill paid in this shift") << billPost(bill(kShift, kShift, { payment() })) << true << true;
        QTest::newRow("a bill opened in an earlier shift, paid in this one")
            << billPost(bill(kEarlierShift, kShift, { payment() })) << true << true;
        QTest::newRow("a bill paid in an earlier shift")
            << billPost(bill(kEarlierShift, kEarlierShift, { payment() })) << false << true;
        QTest::newRow("a bill whose payment was taken off")
            << billPost(bill(kShift, kShift, none), bill(kShift, kShift, { payment() })) << true << true;
        QTest::newRow("a bill that holds no payment") << billPost(bill(kShift, kShift, none)) << false << false;
        QTest::newRow("a bill whose payments are all deleted")
            << billPost(bill(kShift, kShift, { payment(true) })) << false << false;

        QTest::newRow("a top-up paid in cash in this shift")
            << voucherPost({ topUp(QStringLiteral("Cash"), kShift) }) << true << true;
        QTest::newRow("a top-up of a payment type not known")
            << voucherPost({ topUp(QString(), kShift) }) << true << true;
        QTest::newRow("a top-up paid by card")
            << voucherPost({ topUp(QStringLiteral("Card"), kShift) }) << false << false;
        QTest::newRow("a top-up paid in cash in an earlier shift")
            << voucherPost({ topUp(QStringLiteral("Cash"), kEarlierShift) }) << false << true;
        CouponVoucherTransactionModel saved = topUp(QStringLiteral("Cash"), kShift);
        saved.id = kTopUp;
        CouponVoucherTransactionModel raised = saved;
        raised.top_up_amount = 60.0;
        QTest::newRow("a saved top-up raised") << voucherPost({ raised }, { saved }) << true << true;
        QTest::newRow("a saved top-up posted as it was") << voucherPost({ saved }, { saved }) << false << false;

        QTest::newRow("a refund paid out in this shift") << refundPost(kShift) << true << true;
        QTest::newRow("a refund paid out in an earlier shift") << refundPost(kEarlierShift) << false << true;

        QTest::newRow("an expense that names no period")
            << unsettled::Post { QStringLiteral("expense"), QStringLiteral("form:1"), QStringLiteral("{}") } << true
            << true;
        QTest::newRow("a customer") << unsettled::Post { QStringLiteral("customer"), QStringLiteral("form:2"),
            QStringLiteral("{}") } << false
                                    << false;
    }
    void aCloseTakesThePostsThatMoveItsPeriodsCash()
    {
        QFETCH(unsettled::Post, post);
        QFETCH(bool, ofTheShift);
        QFETCH(bool, ofTheDay);
        QCOMPARE(kept_cash_posts::ofPeriod(post, kept_period_posts::kShiftField, kShift), ofTheShift);
        QCOMPARE(kept_cash_posts::ofPeriod(post, kept_period_posts::kDayField, kDay), ofTheDay);
        // Another day's close takes none of them but what names no period.
        const bool namesNone = post.kind == u"expense";
        QCOMPARE(kept_cash_posts::ofPeriod(post, kept_period_posts::kDayField, kEarlierShift), namesNone);
    }

    // A split's or a merge's post moves payments between bills, never into or out of the drawer: while its road is
    // kept, the close leaves it to the road.
    void aPostOfAKeptRoadIsTheRoads()
    {
        unsettled::Post post = billPost(bill(kShift, kShift, { payment() }));
        post.context["road"] = "road-1";
        QVERIFY(kept_cash_posts::ofPeriod(post, kept_period_posts::kShiftField, kShift));
        QVERIFY(unsettled::keep(unsettled::Post { sale_posts::kRoad, QStringLiteral("road-1"), QStringLiteral("{}") }));
        QVERIFY(!kept_cash_posts::ofPeriod(post, kept_period_posts::kShiftField, kShift));
    }
};

ORLIX_REGISTER_TEST(TstKeptCashPosts)
#include "tst_kept_cash_posts.moc"
