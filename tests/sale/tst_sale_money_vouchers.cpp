// A voucher and a parked item are taken once across bills and stations: a second station's save reads them again
// and is refused, a merge of two bills that both hold a coupon is refused, and a deleted bill gives its voucher use
// back. The money of each bill holds after every step (money::faults), as in tst_sale_money.

#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "models/test_registry.h"
#include "money_station.h"
#include "money_voucher_steps.h"

using namespace money;

namespace {

const char *const kVoucherId = "c7100001-0000-4000-8000-000000000000"; // "CPV1001"
const char *const kParkedBeerId = "5c000011-0001-4000-8000-000000000011"; // 6 Angkor Beer, parked and paid

Json &storedVoucher(SaleStation &station)
{
    for (Json &row : station.bo->store().rows(QStringLiteral("CouponVoucher"))) {
        if (row.value("id", std::string()) == kVoucherId)
            return row;
    }
    qFatal("no voucher CPV1001 in the store");
}

// What another station's save of its own bill posts: the server books what the body says.
bool postFromOtherStation(const Json &body)
{
    const POSTResponse r = run(API::POST(App::localApi, QStringLiteral("Sale/Save?is_edit=false"), json::dump(body)));
    return r.isSuccess;
}

} // namespace

class TstSaleMoneyVouchers : public QObject
{
    Q_OBJECT

    GuardedStation s;
    std::unique_ptr<Driver> driver;

    // A new bill on the table, as the sale screen opens it.
    SaleModel newBill(const QString &tableName)
    {
        return run(
            s.station->service().onCreateSale(0, saleTypeNamed(QStringLiteral("Dine in")), tableNamed(tableName)));
    }

    void walk(const QString &steps)
    {
        const QString fault = driver->walk(stepsOf(steps));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(startDriver(s, driver)); }
    void cleanup() { stopDriver(s, driver); }

    // A voucher or a parked item taken on two stations: the second save reads it again and is refused, keeping the
    // cashier's lines; the back office books whatever it is sent, as the real server does.
    void aVoucherOrAParkedItemIsTakenOnce_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("one voucher applied on two stations") << "voucher";
        QTest::newRow("one parked item redeemed on two stations") << "parked";
    }
    void aVoucherOrAParkedItemIsTakenOnce()
    {
        QFETCH(QString, what);
        driver->reset(newBill(QStringLiteral("T3")));
        const QString key = what == QLatin1String("voucher") ? QStringLiteral("coupon_not_enough_credit_balance")
                                                             : QStringLiteral("parked_item_was_redeemed_elsewhere");
        Json other = json::parse(json::dump(newBill(QStringLiteral("T6")).toJson()));
        if (what == QLatin1String("voucher")) {
            walk(QStringLiteral("press 203; price 10; coupon"));
            storedVoucher(*s.station)["total_balance"] = 20.0;
            driver->countTopUps();
            QVERIFY(s.c->sale().couponAmount() > 10);
            // The other station's bill takes 12 of the 20 at its save.
            other["coupon_voucher_id"] = kVoucherId;
            other["coupon_number"] = "CPV1001";
            other["coupon_voucher_amount"] = 12.0;
        } else {
            const std::optional<Json> parked
                = s.station->bo->store().single(QStringLiteral("SaleProduct"), QString::fromLatin1(kParkedBeerId), {});
            QVERIFY(parked);
            s.c->onRedeemSaleProductPressed(SaleProductModel::fromJson(*parked));
            Json line = *parked;
            line["id"] = uuid::kEmpty.toStdString();
            line["is_park"] = false;
            line["is_redeem_park"] = true;
            line["park_sale_product_id"] = kParkedBeerId;
            line["redeem_sale_product_id"] = nullptr;
            other["sale_products"] = Json::array({ line });
        }
        QVERIFY(postFromOtherStation(other));
        const std::size_t lines = s.c->sale().get_sale_products().size();
        const double due = s.c->sale().get_total_amount();
        s.ui().snackbars.clear();
        if (what == QLatin1String("voucher")) {
            walk(QStringLiteral("pay 1 rem"));
            run(s.c->onPaymentProcces(QStringLiteral("no_print")));
        } else {
            run(s.c->onSaveSale(SaleController::copyOf(s.c->sale())));
        }
        QVERIFY(s.settle());
        QVERIFY2(wasTold(s.ui(), key), qPrintable(key + QStringLiteral(": ") + snackbarsOf(s.ui())));
        QCOMPARE(s.c->sale().get_sale_products().size(), lines);
        QVERIFY(near(s.c->sale().get_total_amount(), due));
        QVERIFY(s.station->saves().size() == 1);
        if (what == QLatin1String("voucher"))
            QVERIFY(near(storedVoucher(*s.station)["total_balance"].get<double>(), 8.0));
    }

    // A voucher whose balance ends in half a cent (50 less a coupon of 8.085: 41.915) shows 41.92: a bill or a refund
    // of what it shows takes it whole, and so does one of the cent it shows of its last half cent (41.91 refunded
    // leaves 0.0050000000000026). Nothing is left on it that shows, and it never goes below 0.
    void aVoucherGivesWhatItShows_data()
    {
        QTest::addColumn<QString>("first"); // a refund before, or ""
        QTest::addColumn<QString>("how"); // "spend" (a bill of that price) or "refund"
        QTest::addColumn<QString>("amount");
        QTest::newRow("spent whole") << ""
                                     << "spend"
                                     << "41.92";
        QTest::newRow("refunded whole") << ""
                                        << "refund"
                                        << "41.92";
        QTest::newRow("refunded but the last cent shown, then the cent refunded") << "41.91"
                                                                                  << "refund"
                                                                                  << "0.01";
        QTest::newRow("refunded but the last cent shown, then the cent spent") << "41.91"
                                                                               << "spend"
                                                                               << "0.01";
    }
    void aVoucherGivesWhatItShows()
    {
        QFETCH(QString, first);
        QFETCH(QString, how);
        QFETCH(QString, amount);
        const QString code = QStringLiteral("HALF-1");
        // The voucher, the bills and the refunds of the row build on each other.
        driver->restoresStore = false;
        setFeature(QStringLiteral("CPV"), true);
        const QString id = topUpNewVoucher(s, code, QStringLiteral("50"));
        QVERIFY(!id.isEmpty());
        const auto balance = [&] {
            const std::optional<Json> v = s.station->bo->store().findById(QStringLiteral("CouponVoucher"), id);
            return v ? v->value("total_balance", Json(0.0)).get<double>() : -1.0;
        };
        // A bill on it; 7 with its taxes (10 % and 5 %) is 8.085.
        const auto payWithIt = [&](const QString &table, const QString &steps) {
            driver->reset(newBill(table));
            walk(steps);
            run(s.c->onApplyCouponVoucher(code));
            QVERIFY(s.settle());
            walk(QStringLiteral("settle page"));
        };
        payWithIt(QStringLiteral("T3"), QStringLiteral("press 203; price 7"));
        QVERIFY2(near(balance(), 50 - 8.085), qPrintable(num(balance())));
        if (!first.isEmpty())
            QVERIFY2(refundVoucher(s, code, first), qPrintable(snackbarsOf(s.ui())));
        const double left = balance();
        QCOMPARE(App::mainCurrencyFormat(left), App::mainCurrencyFormat(amount.toDouble()));
        if (how == QLatin1String("refund")) {
            QVERIFY2(refundVoucher(s, code, amount), qPrintable(snackbarsOf(s.ui())));
        } else {
            payWithIt(QStringLiteral("T4"), QStringLiteral("press 203; price ") + amount + QStringLiteral("; tax 000"));
            const Json paid = s.station->bo->collection(QStringLiteral("Sale")).back();
            QCOMPARE(paid.value("is_closed", false), true);
            QVERIFY2(near(paid["coupon_voucher_amount"].get<double>(), left),
                qPrintable(num(paid["coupon_voucher_amount"].get<double>())));
        }
        QVERIFY2(balance() >= 0 && App::mainCurrencyFormat(balance()) == App::mainCurrencyFormat(0),
            qPrintable(num(balance())));
    }

    // A bill's coupon is on one bill at a time: a merge into a bill with a coupon of its own is refused until one is
    // removed, and a deleted bill gives its voucher use back.
    void aCouponIsOnOneBillAtATime()
    {
        walk(QStringLiteral("coupon; reopen"));
        const double used = 500.0 - storedVoucher(*s.station)["total_balance"].get<double>();
        QVERIFY(used > 0);
        const QString id = s.c->sale().id.value_or(QString());

        // A new bill with a coupon of its own, merged into the open bill: refused, nothing changes.
        const SaleModel openOnServer = SaleModel::fromJson(s.station->storedBill(id));
        driver->reset(newBill(QStringLiteral("T3")));
        walk(QStringLiteral("press 203; coupon"));
        const std::size_t lines = s.c->sale().get_sale_products().size();
        s.ui().snackbars.clear();
        QVERIFY(!run(sale_merge::mergeInto(
            s.c, openOnServer, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 0)));
        QVERIFY(s.settle());
        QVERIFY(wasTold(s.ui(), QStringLiteral("merge_bills_both_hold_a_coupon")));
        QCOMPARE(s.c->sale().get_sale_products().size(), lines);
        QVERIFY(!s.c->mergeSale());

        // The open bill deleted: its body holds no coupon, and the voucher has its balance back.
        s.c->saleId = id;
        QVERIFY(run(s.c->onLoadSale()));
        run(s.c->_onDeleteBillProcess(QStringLiteral("gone")));
        QVERIFY(s.settle());
        const Json deleted = s.station->storedBill(id);
        QCOMPARE(deleted.value("is_deleted", false), true);
        QVERIFY(near(deleted.value("coupon_voucher_amount", Json(0.0)).get<double>(), 0.0));
        QVERIFY(near(storedVoucher(*s.station)["total_balance"].get<double>(), 500.0));
    }
};

ORLIX_REGISTER_TEST(TstSaleMoneyVouchers)
#include "tst_sale_money_vouchers.moc"
