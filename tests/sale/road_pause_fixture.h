#pragma once

// A station that runs the roads of several posts (a merge, a move onto an occupied table, a split) and what other
// stations do on the back office in the pauses between their posts: the bills, the voucher and the parked items they
// share, the terminal stopped and started again, and what the cashier was told.

#include "lost_answer_fixture.h"

#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"
#include "core/services/sale_service/sale_coupon.h"

namespace road_pause {

using namespace lost_answer;

constexpr int kTheirDish = 102; // another station's line (Amok)
constexpr int kRice = 101; // the open bill's fried rice, two of them
constexpr int kDrink = 203; // the open bill's soft drinks, three of them
inline const QString kVoucherId = QStringLiteral("c7100001-0000-4000-8000-000000000000");
inline const QString kPaymentId = QStringLiteral("5f000201-0000-4000-8000-000000000001");
inline const QString kHeldPaymentId = QStringLiteral("5f000202-0000-4000-8000-000000000002");
constexpr double kVoucherBalance = 500.0;
constexpr double kCoupon = 1.0;
// A coupon the split's first post cuts: the open bill keeps less than it once it gave lines away.
constexpr double kBigCoupon = 12.0;
// The parked six beers of the parked sale, and the line of the open bill that redeems them.
constexpr int kRedeemed = 104;
inline const QString kParkedBeer = QStringLiteral("5c000011-0001-4000-8000-000000000011");
inline const QString kRedeemLine = QStringLiteral("5c000001-0099-4000-8000-000000000001");

enum class Way {
    Nothing, // nothing but what the columns say
    PeriodClosed,
    PeriodClosedLoopCleared, // and the home screen's status loop has seen it and cleared the station's shift
    TargetChanged,
    TargetPaid,
    LostNotThere,
    LostNotThereAfterRestart,
    RestartInThePause,
    ReadFails,
    PutBackRefused,
    PutBackRefusedMergedIntoLater, // the first bill merged into the later one elsewhere: that read stops the road
    PutBackRefusedOutright, // the later bill changed, and the server refuses the put-back (a 4xx)
    PutBackReadFails,
    PageClosedInThePause, // the page closed under the road, as when the station is taken home: nothing else stops
};

// Another station spends all the voucher holds: never, in the pause, or while the terminal is down after it.
enum class Spent {
    Never,
    InThePause,
    WhileDown,
};

inline Json *row(BackOffice &bo, const QString &id)
{
    for (Json &s : bo.collection(QStringLiteral("Sale"))) {
        if (str(s["id"]) == id)
            return &s;
    }
    qFatal("no bill %s", qPrintable(id));
}

inline Json &voucher(BackOffice &bo)
{
    for (Json &v : bo.collection(QStringLiteral("CouponVoucher"))) {
        if (str(v["id"]) == kVoucherId)
            return v;
    }
    qFatal("no voucher");
}

inline double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

inline QString named(int productId, double quantity)
{
    const ProductModel &p = product(productId);
    return App::textTranslate(p.product_name_en, p.product_name_kh) + QStringLiteral(" \u00d7")
        + App::numberFormat(quantity);
}

} // namespace road_pause

Q_DECLARE_METATYPE(road_pause::Way)
Q_DECLARE_METATYPE(road_pause::Spent)

namespace road_pause {

struct RoadPauseStation : LostAnswerStation
{
    QPointer<TablePlanController> m_plan;
    QString m_liveApi; // the server's address while the terminal is down

    // The open bill of T1 holds a saved cash payment and a coupon of the voucher, both booked as a server books them.
    void paidAndCouponed(double coupon)
    {
        bo().loadCardsAndVouchers(0);
        Json &open = *row(bo(), kOpenBill);
        SalePaymentModel paid = cashPayment(2.0);
        paid.id = kPaymentId;
        paid.sale_id = kOpenBill;
        open["sale_payments"] = Json::array({ paid.toJson() });
        open["coupon_voucher_id"] = kVoucherId.toStdString();
        open["coupon_number"] = "CPV1001";
        open["coupon_voucher_amount"] = coupon;
        open["temp_coupon_voucher_id"] = kVoucherId.toStdString();
        open["temp_coupon_voucher_amount"] = coupon;
        voucher(bo())["total_balance"] = kVoucherBalance - coupon;
    }
    // The held bill of T1 holds a payment taken on another station, its bill still open.
    void heldBillPaid()
    {
        Json &held = *row(bo(), kHeldBill);
        SalePaymentModel paid = cashPayment(8.05);
        paid.id = kHeldPaymentId;
        paid.sale_id = kHeldBill;
        held["sale_payments"] = Json::array({ paid.toJson() });
    }
    // The open bill redeems the parked beers.
    void redeemsTheParkedBeers()
    {
        bo().loadParkedSales();
        SaleProductModel redeem = line(kRedeemed, 2, 6);
        redeem.id = kRedeemLine;
        redeem.sale_id = kOpenBill;
        redeem.is_redeem_park = true;
        redeem.park_sale_product_id = kParkedBeer;
        redeem.price = 0;
        (*row(bo(), kOpenBill))["sale_products"].push_back(redeem.toJson());
        parkedBeer()["redeem_sale_product_id"] = kRedeemLine.toStdString();
    }
    Json &parkedBeer()
    {
        for (Json &bill : bo().collection(QStringLiteral("Sale"))) {
            for (Json &l : bill["sale_products"]) {
                if (str(l["id"]) == kParkedBeer)
                    return l;
            }
        }
        qFatal("no parked beer");
    }
    // Another station pays the takeaway bill with all the voucher holds now, booked as a server books it.
    void theySpendTheVoucher()
    {
        Json &v = voucher(bo());
        const double all = number(v, "total_balance");
        Json &theirs = *row(bo(), kTakeawayBill);
        theirs["coupon_voucher_id"] = kVoucherId.toStdString();
        theirs["coupon_number"] = "CPV1001";
        theirs["coupon_voucher_amount"] = all;
        theirs["temp_coupon_voucher_id"] = kVoucherId.toStdString();
        theirs["temp_coupon_voucher_amount"] = all;
        theirs["last_modified_date"] = "2031-01-01T10:00:04.000";
        v["total_balance"] = 0.0;
    }

    // Another station in the pause: the later bill changed or paid, the shift closed.
    void theyChange(const QString &id)
    {
        Json &bill = *row(bo(), id);
        SaleProductModel l = line(kTheirDish);
        l.id = uuid::v4();
        l.sale_id = id;
        bill["sale_products"].push_back(l.toJson());
        bill["last_modified_date"] = "2031-01-01T10:00:00.000";
    }
    void theyPay(const QString &id)
    {
        Json &bill = *row(bo(), id);
        bill["is_closed"] = true;
        bill["status_id"] = 4;
        bill["last_modified_date"] = "2031-01-01T10:00:01.000";
    }
    // Another station merges the bill away into another (the takeaway bill): its lines and payments go there, its
    // coupon's use is given back, it is deleted.
    void theyMergeAway(const QString &id, const QString &intoId = kTakeawayBill)
    {
        Json &gone = *row(bo(), id);
        Json &into = *row(bo(), intoId);
        for (Json l : gone.value("sale_products", Json::array())) {
            l["id"] = uuid::v4().toStdString();
            l["sale_id"] = intoId.toStdString();
            into["sale_products"].push_back(l);
        }
        if (!into["sale_payments"].is_array())
            into["sale_payments"] = Json::array();
        for (Json p : gone.value("sale_payments", Json::array())) {
            p["sale_id"] = intoId.toStdString();
            into["sale_payments"].push_back(p);
        }
        voucher(bo())["total_balance"]
            = number(voucher(bo()), "total_balance") + number(gone, "temp_coupon_voucher_amount");
        gone["temp_coupon_voucher_amount"] = 0.0;
        gone["temp_coupon_voucher_id"] = nullptr;
        gone["coupon_voucher_id"] = nullptr;
        gone["coupon_voucher_amount"] = 0.0;
        gone["is_deleted"] = true;
        gone["status_id"] = 6;
        gone["last_modified_date"] = "2031-01-01T10:00:02.000";
        into["last_modified_date"] = "2031-01-01T10:00:02.000";
    }

    // The server refuses the next bill save outright, with its word on it.
    void refuseNextSave()
    {
        bo().failNext(QStringLiteral("Sale/Save"),
            BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"Sale.is locked.\"}")),
            BackOffice::Method::Post);
    }

    // The open bill merged into the held bill (a move: the held bill on T2, chosen through the table's bills), up to
    // the submit that saves both; nothing when a step of it failed.
    std::function<void()> mergeOut(bool move)
    {
        c = savedBill(kOpenBill);
        if (!c)
            return {};
        const SaleModel held = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
        if (move) {
            ui().showDialog(QStringLiteral("SaleSelectTableModalWidget"), {});
            ui().showDialog(QStringLiteral("SaleMergeTableModalWidget"), {});
            SaleMergeTableController *m = Registry::instance().put<SaleMergeTableController>();
            const SaleModel printed = run(station->service().onLoadSale(std::nullopt, false, kPrintedBill));
            m->onInitState({ held, printed }, tableNamed(QStringLiteral("T2")));
            run(m->onMergePressed(held));
        } else if (!run(sale_merge::mergeInto(
                       c, held, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 1))) {
            return {};
        }
        if (!c->mergeSale())
            return {};
        return [this] { run(c->onSubmitPressed()); };
    }

    // The home screen's status loop passes once: it reads the station's day and shift and clears what it finds closed.
    void statusLoopPasses() { m_loopPass = station->home()->onInitState(); }
    std::optional<QCoro::Task<bool>> m_loopPass;

    // The terminal stops: no page, no controller, and nothing it would still send reaches the server.
    void terminalStops()
    {
        Registry::instance().remove<SaleSplitBillController>();
        Registry::instance().remove<SaleController>();
        m_liveApi = App::localApi;
        App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
    }
    // The terminal stopped and started again over the same data folder: no page, no controller, the stores read again.
    void restartTerminal()
    {
        if (!m_liveApi.isEmpty())
            App::localApi = std::exchange(m_liveApi, QString());
        Registry::instance().remove<SaleSplitBillController>();
        Registry::instance().remove<SaleController>();
        Registry::instance().remove<TablePlanController>();
        c = nullptr;
        QTest::qWait(50);
        ui().reset();
        ui().confirms.clear();
        ui().notices.clear();
        LocalStore::closeAll();
        LocalStore::openAll(station->stores->dir.path());
    }
    // The table plan opens: it settles what the station kept before a table can be pressed.
    void openThePlan()
    {
        Registry::instance().remove<TablePlanController>();
        QTest::qWait(20);
        m_plan = Registry::instance().put<TablePlanController>();
        QVERIFY(waitUntil([this] { return !m_plan->isLoading(); }, 15000));
        settle();
    }

    // The text of a road's notice (in session, or the opening's) that holds `what`.
    bool told(const QString &what) { return ui().noticed(what); }
    QString dialogs() const
    {
        QStringList out;
        for (const ConfirmRequest &r : station->fakeUi().confirms)
            out << r.title + QStringLiteral(": ") + r.message;
        for (const FakeUi::Snack &n : station->fakeUi().notices)
            out << QStringLiteral("notice ") + n.title + QStringLiteral(": ") + n.message;
        for (const FakeUi::Snack &s : station->fakeUi().snackbars)
            out << QStringLiteral("snack: ") + s.message;
        return out.join(u'\n');
    }
    // "Put back as they were: #S-000001" (and whatever else was put back with it).
    bool toldPutBack(const QString &number)
    {
        const QString lead = translate(QStringLiteral("road_put_back")).section(QStringLiteral("@bills"), 0, 0);
        for (const FakeUi::Snack &n : ui().notices) {
            for (const QString &l : n.message.split(u'\n')) {
                if (l.startsWith(lead) && l.contains(u'#' + number))
                    return true;
            }
        }
        return false;
    }

    // How many live bills hold this payment.
    int billsHolding(const QString &paymentId)
    {
        int on = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (isTrue(bill, "is_deleted"))
                continue;
            for (const Json &p : bill.value("sale_payments", Json::array()))
                on += str(p["id"]).compare(paymentId, Qt::CaseInsensitive) == 0 && !isTrue(p, "is_deleted");
        }
        return on;
    }
    // What the starting bills' coupon takes of the voucher now: on the bills but the one another station spent it on.
    double ourCouponUse(int *bills = nullptr)
    {
        double used = 0;
        int on = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (isTrue(bill, "is_deleted") || str(bill["id"]) == kTakeawayBill)
                continue;
            if (str(bill.value("temp_coupon_voucher_id", Json())) == kVoucherId) {
                used += number(bill, "temp_coupon_voucher_amount");
                ++on;
            }
        }
        if (bills)
            *bills = on;
        return used;
    }

    // What the voucher holds is what it started with less the coupons booked on live bills, never below 0: a coupon
    // given back to it is on no bill, and one that stays on a bill is taken once.
    void voucherAddsUp()
    {
        double used = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (!isTrue(bill, "is_deleted") && str(bill.value("temp_coupon_voucher_id", Json())) == kVoucherId)
                used += number(bill, "temp_coupon_voucher_amount");
        }
        const double balance = number(voucher(bo()), "total_balance");
        QVERIFY2(balance > -0.005, qPrintable(QStringLiteral("the voucher holds %1").arg(balance)));
        QVERIFY2(qAbs(balance + used - kVoucherBalance) < 0.005,
            qPrintable(QStringLiteral("the voucher's credit: %1 booked on bills, %2 left\n").arg(used).arg(balance)
                + dialogs()));
    }

    // Every line and payment of the starting bills on exactly one open or paid bill, but those named lost; every
    // credit of the voucher booked once, on live bills, the voucher never below 0; the starting coupon on one bill at
    // most, and whole unless the voucher was spent elsewhere.
    void nothingLostBut(const QMap<int, double> &expected, bool paymentLost, bool couponOnABill, bool heldPaid = false,
        double coupon = kCoupon, bool spent = false)
    {
        QCOMPARE(unitsOnBills(), expected);
        QCOMPARE(billsHolding(kPaymentId), paymentLost ? 0 : 1);
        if (heldPaid)
            QCOMPARE(billsHolding(kHeldPaymentId), 1);
        voucherAddsUp();
        if (QTest::currentTestFailed())
            return;
        int ourBills = 0;
        const double ours = ourCouponUse(&ourBills);
        QVERIFY2(ourBills <= 1, "the coupon is on two bills");
        QVERIFY(ours < coupon + 0.005);
        if (!spent)
            QCOMPARE(ourBills, couponOnABill ? 1 : 0);
        if (!spent && couponOnABill)
            QVERIFY(qAbs(ours - coupon) < 0.005);
        QVERIFY(unsettled::all(sale_posts::kRoad).empty());
    }
    // Any snackbar or notice said this.
    bool said(const QString &message)
    {
        for (const QList<FakeUi::Snack> *told : { &ui().snackbars, &ui().notices }) {
            for (const FakeUi::Snack &s : *told) {
                if (s.message == message)
                    return true;
            }
        }
        return false;
    }
};

} // namespace road_pause
