// Roads that write several bills one after the other: a merge, a move onto an occupied table (the merged-away bill,
// a pause, the target) and a split (bill after bill). Each way out of the pause between their posts: the period
// closed, the later bill changed or paid elsewhere, the later post lost and read back not there (at once, or after a
// restart), the terminal restarted in the pause, the read before the later post failing, a put-back refused because
// another station changed that bill since or refused outright by the server, and a put-back whose own read fails at
// the opening. Across them: the voucher spent on another station in the pause or while the terminal was down (the
// put-back gives the coupon back only what the voucher still has), and a split that would take every line off a bill
// holding a payment. After each, every line and payment of the starting bills is on exactly one open or paid bill (or
// named as on no bill), every credit of the voucher is booked once and it never goes below 0, no road is left kept,
// and the cashier was told what happened.

#include "lost_answer_fixture.h"

#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"
#include "core/services/sale_service/sale_coupon.h"

using namespace lost_answer;

namespace {

constexpr int kTheirDish = 102; // another station's line (Amok)
constexpr int kRice = 101; // the open bill's fried rice, two of them
constexpr int kDrink = 203; // the open bill's soft drinks, three of them
const QString kVoucherId = QStringLiteral("c7100001-0000-4000-8000-000000000000");
const QString kPaymentId = QStringLiteral("5f000201-0000-4000-8000-000000000001");
const QString kHeldPaymentId = QStringLiteral("5f000202-0000-4000-8000-000000000002");
constexpr double kVoucherBalance = 500.0;
constexpr double kCoupon = 1.0;
// A coupon the split's first post cuts: the open bill keeps less than it once it gave lines away.
constexpr double kBigCoupon = 12.0;
// The parked six beers of the parked sale, and the line of the open bill that redeems them.
constexpr int kRedeemed = 104;
const QString kParkedBeer = QStringLiteral("5c000011-0001-4000-8000-000000000011");
const QString kRedeemLine = QStringLiteral("5c000001-0099-4000-8000-000000000001");

enum class Way {
    Nothing, // nothing but what the columns say
    PeriodClosed,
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

Json *row(BackOffice &bo, const QString &id)
{
    for (Json &s : bo.collection(QStringLiteral("Sale"))) {
        if (str(s["id"]) == id)
            return &s;
    }
    qFatal("no bill %s", qPrintable(id));
}

Json &voucher(BackOffice &bo)
{
    for (Json &v : bo.collection(QStringLiteral("CouponVoucher"))) {
        if (str(v["id"]) == kVoucherId)
            return v;
    }
    qFatal("no voucher");
}

double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

QString named(int productId, double quantity)
{
    const ProductModel &p = product(productId);
    return App::textTranslate(p.product_name_en, p.product_name_kh) + QStringLiteral(" \u00d7")
        + App::numberFormat(quantity);
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Spent)

class TstRoadPauses : public QObject, public LostAnswerStation
{
    Q_OBJECT

    QMetaObject::Connection m_hook;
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

    // The text of a road's dialog (in session, or the opening's) that holds `what`.
    bool told(const QString &what)
    {
        for (const ConfirmRequest &r : ui().confirms) {
            if (r.message.contains(what))
                return true;
        }
        return false;
    }
    QString dialogs() const
    {
        QStringList out;
        for (const ConfirmRequest &r : station->fakeUi().confirms)
            out << r.title + QStringLiteral(": ") + r.message;
        for (const FakeUi::Snack &s : station->fakeUi().snackbars)
            out << QStringLiteral("snack: ") + s.message;
        return out.join(u'\n');
    }
    // "Put back as they were: #S-000001" (and whatever else was put back with it).
    bool toldPutBack(const QString &number)
    {
        const QString lead = translate(QStringLiteral("road_put_back")).section(QStringLiteral("@bills"), 0, 0);
        for (const ConfirmRequest &r : ui().confirms) {
            for (const QString &l : r.message.split(u'\n')) {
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
        double used = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (!isTrue(bill, "is_deleted") && str(bill.value("temp_coupon_voucher_id", Json())) == kVoucherId)
                used += number(bill, "temp_coupon_voucher_amount");
        }
        const double balance = number(voucher(bo()), "total_balance");
        QVERIFY2(balance > -0.005, qPrintable(QStringLiteral("the voucher holds %1").arg(balance)));
        QVERIFY2(qAbs(balance + used - kVoucherBalance) < 0.005,
            qPrintable(QStringLiteral("the voucher's credit: %1 booked on bills, %2 left").arg(used).arg(balance)));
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
    // Any snackbar said this.
    bool said(const QString &message)
    {
        for (const FakeUi::Snack &s : ui().snackbars) {
            if (s.message == message)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        start();
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        if (!m_liveApi.isEmpty())
            App::localApi = std::exchange(m_liveApi, QString());
        disconnect(m_hook);
        m_plan.clear();
        stop();
    }

    void everyWayOutOfThePauseLosesNothing_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<Way>("way");
        QTest::addColumn<Spent>("spent");
        // The split tries to take every line off the held bill, which holds a payment: it takes the bill off the split
        // ("taken off"), or moves its one line away ("line moved").
        QTest::addColumn<QString>("paidBillEmptied");
        // The first bill redeems parked beers; once the road's first post gave them back, another bill redeems them.
        QTest::addColumn<bool>("parkedTaken");
        const std::pair<const char *, Way> ways[] = {
            { "period closed", Way::PeriodClosed },
            { "later bill changed", Way::TargetChanged },
            { "later bill paid", Way::TargetPaid },
            { "later post lost, not there", Way::LostNotThere },
            { "later post lost, not there after a restart", Way::LostNotThereAfterRestart },
            { "terminal restarted in the pause", Way::RestartInThePause },
            { "read before the later post failing", Way::ReadFails },
            { "put-back refused", Way::PutBackRefused },
            { "put-back refused, the first bill merged into the later", Way::PutBackRefusedMergedIntoLater },
            { "put-back refused outright", Way::PutBackRefusedOutright },
            { "put-back's read failing at the opening", Way::PutBackReadFails },
            { "the page closed in the pause", Way::PageClosedInThePause },
        };
        for (const char *road : { "merge", "move onto an occupied table", "split" }) {
            const QString name = QString::fromLatin1(road);
            for (const auto &[what, way] : ways)
                QTest::addRow("%s, %s", road, what) << name << way << Spent::Never << QString() << false;
            // A merge's target takes the coupon, so the voucher spent stops it; a split's later bills hold none, so
            // something else must.
            const Way spentInPause = name == u"split" ? Way::TargetChanged : Way::Nothing;
            QTest::addRow("%s, the voucher spent elsewhere in the pause", road)
                << name << spentInPause << Spent::InThePause << QString() << false;
            QTest::addRow("%s, terminal restarted in the pause, the voucher spent while it was down", road)
                << name << Way::RestartInThePause << Spent::WhileDown << QString() << false;
        }
        const std::pair<const char *, const char *> emptied[]
            = { { "taken off the split", "taken off" }, { "left without its one line", "line moved" } };
        for (const auto &[what, how] : emptied)
            QTest::addRow("split, a bill holding a payment %s, later bill changed", what)
                << QStringLiteral("split") << Way::TargetChanged << Spent::Never << QString::fromLatin1(how) << false;
        // A merge carries the redeem to its target; the merged-away bill posted deleted frees it.
        for (const char *road : { "merge", "move onto an occupied table" })
            QTest::addRow("%s, later bill paid, the parked beers redeemed elsewhere in the pause", road)
                << QString::fromLatin1(road) << Way::TargetPaid << Spent::Never << QString() << true;
    }
    void everyWayOutOfThePauseLosesNothing()
    {
        QFETCH(QString, roadName);
        QFETCH(Way, way);
        QFETCH(Spent, spent);
        QFETCH(QString, paidBillEmptied);
        QFETCH(bool, parkedTaken);
        const bool isSplit = roadName == u"split";
        const bool isMove = roadName.startsWith(u"move");
        const double coupon = spent == Spent::Never ? kCoupon : kBigCoupon;
        paidAndCouponed(coupon);
        const bool heldPaid = !paidBillEmptied.isEmpty();
        if (heldPaid)
            heldBillPaid();
        if (parkedTaken)
            redeemsTheParkedBeers();
        if (isMove) {
            // The held bill stands on T2, beside the printed bill there.
            Json &held = *row(bo(), kHeldBill);
            held["table_id"] = 2;
            held["table_name"] = "T2";
        }
        QMap<int, double> expected = unitsOnBills();
        const QString first = kOpenBill;
        // The later bill whose post a way aims at: the held bill, or the split's new bill for a lost post.
        const bool aimsAtNew = isSplit && (way == Way::LostNotThere || way == Way::LostNotThereAfterRestart);
        const QString later = kHeldBill;

        // The road set out, up to its press.
        std::function<void()> press;
        SaleSplitBillController *s = nullptr;
        if (isSplit) {
            s = openSplit();
            QVERIFY(s);
            run(s->onNewBillPressed());
            // Its one line moved to the new bill: the held bill would be left without lines, deleted with its payment.
            if (paidBillEmptied == u"line moved") {
                s->_onItemPressed(kHeldBill, 0);
                s->onSaleProductItemMoved(0, 2, 0, 1);
            }
            // One fried rice into the new bill, one soft drink into the held bill.
            s->_onItemPressed(kOpenBill, 0);
            s->onSaleProductItemMoved(0, 0, 0, 1);
            s->_onItemPressed(kOpenBill, 4);
            s->onSaleProductItemMoved(4, 0, 1, 2);
            // The held bill taken off the split, its lines onto the open bill: it would be deleted with its payment.
            if (paidBillEmptied == u"taken off")
                s->onRemoveBillPressed(kHeldBill);
            if (heldPaid) {
                QVERIFY2(said(translate(QStringLiteral("split_bill_holds_payment"))
                                  .replace(QStringLiteral("@bill"), QStringLiteral("S-000002"))),
                    qPrintable(dialogs()));
            }
            press = [this] { run(station->split->onSavePressed()); };
        } else {
            c = savedBill(kOpenBill);
            QVERIFY(c);
            if (isMove) {
                ui().showDialog(QStringLiteral("SaleSelectTableModalWidget"), {});
                ui().showDialog(QStringLiteral("SaleMergeTableModalWidget"), {});
                SaleMergeTableController *m = Registry::instance().put<SaleMergeTableController>();
                const SaleModel held = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
                const SaleModel printed = run(station->service().onLoadSale(std::nullopt, false, kPrintedBill));
                m->onInitState({ held, printed }, tableNamed(QStringLiteral("T2")));
                run(m->onMergePressed(held));
            } else {
                const SaleModel held = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
                QVERIFY(run(sale_merge::mergeInto(
                    c, held, QStringLiteral("Merge Bill"), translate(QStringLiteral("merge_bills")), 1)));
            }
            QVERIFY(c->mergeSale());
            press = [this] { run(c->onSubmitPressed()); };
        }
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        bo().clear();

        // What happens in the pause, aimed at the posts as they reach the back office.
        const auto isFirst = [first](const BackOffice::Request &r) {
            return r.method == BackOffice::Method::Post && r.path == QStringLiteral("Sale/Save")
                && str(r.json()["id"]) == first;
        };
        const auto isLater = [later, aimsAtNew](const BackOffice::Request &r) {
            if (r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save"))
                return false;
            return aimsAtNew ? uuid::isEmpty(str(r.json()["id"])) : str(r.json()["id"]) == later;
        };
        const auto isBillRead = [](const BackOffice::Request &r) {
            return r.method == BackOffice::Method::Get
                && (r.path == QStringLiteral("Sale") || r.path.startsWith(QStringLiteral("Sale(")));
        };
        auto firstSeen = std::make_shared<bool>(false);
        auto acted = std::make_shared<bool>(false);
        auto failRead = std::make_shared<bool>(false);
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [=, this](const BackOffice::Request &r) {
            if (*failRead && isBillRead(r)) {
                *failRead = false;
                bo().failNext(r.path, BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
                return;
            }
            if (isFirst(r) && !*firstSeen) {
                *firstSeen = true;
                if (way == Way::PeriodClosed)
                    OtherStation::closeShift(bo());
                else if (way == Way::TargetChanged || way == Way::PutBackRefusedOutright)
                    theyChange(later);
                else if (way == Way::TargetPaid)
                    theyPay(later);
                else if (way == Way::ReadFails)
                    *failRead = true;
                else if (way == Way::RestartInThePause) {
                    // The terminal stops once this post is answered: nothing further goes.
                    terminalStops();
                } else if (way == Way::PageClosedInThePause) {
                    // The station is taken to another screen once this post is answered; the server still answers.
                    Registry::instance().remove<SaleSplitBillController>();
                    Registry::instance().remove<SaleController>();
                } else if (way == Way::PutBackReadFails) {
                    // Kept by the server, its answer lost, and the check cannot read.
                    bo().failNext(
                        QStringLiteral("Sale/Save"), BackOffice::Fault::delay(4000), BackOffice::Method::Post);
                    *failRead = true;
                }
                return;
            }
            if (*firstSeen && isFirst(r) && way == Way::PutBackRefusedOutright) {
                // The put-back: the server will not have it, and says so.
                bo().failNext(QStringLiteral("Sale/Save"),
                    BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"Sale.is locked.\"}")),
                    BackOffice::Method::Post);
                return;
            }
            if (*firstSeen && !*acted) {
                // After the road's post was stored.
                *acted = true;
                if (spent == Spent::InThePause)
                    theySpendTheVoucher();
                if (parkedTaken)
                    parkedBeer()["redeem_sale_product_id"] = uuid::v4().toStdString();
                if (way == Way::PutBackRefused) {
                    // Another station takes that bill, and pays the later one.
                    if (isSplit)
                        theyMergeAway(first);
                    else
                        row(bo(), first)->operator[]("last_modified_date") = "2031-01-01T10:00:03.000";
                    theyPay(later);
                } else if (way == Way::PutBackRefusedMergedIntoLater) {
                    // Another station takes that bill into the later one (or, for a merge, changes both).
                    if (isSplit) {
                        theyMergeAway(first, later);
                    } else {
                        row(bo(), first)->operator[]("last_modified_date") = "2031-01-01T10:00:03.000";
                        theyChange(later);
                    }
                }
                return;
            }
            if (isLater(r) && (way == Way::LostNotThere || way == Way::LostNotThereAfterRestart)) {
                bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::drop(), BackOffice::Method::Post);
                *failRead = way == Way::LostNotThereAfterRestart;
            }
        });
        press();
        disconnect(m_hook);
        settle();
        ui().finishSnackbars();

        const QString awayNumber = QStringLiteral("S-000001");
        const bool restarts
            = way == Way::LostNotThereAfterRestart || way == Way::RestartInThePause || way == Way::PutBackReadFails;
        if (restarts) {
            if (way != Way::RestartInThePause)
                QVERIFY2(ui().saidCheckCouldNotRead(), qPrintable(dialogs()));
            QVERIFY(!unsettled::all(sale_posts::kRoad).empty());
            restartTerminal();
            if (way == Way::PutBackReadFails) {
                // The opening finds the first post saved; the read before its put-back fails.
                auto reads = std::make_shared<int>(0);
                m_hook = connect(&bo(), &BackOffice::requestReceived, this, [=, this](const BackOffice::Request &r) {
                    if (isBillRead(r) && r.target().contains(first, Qt::CaseInsensitive) && ++*reads == 2)
                        bo().failNext(r.path, BackOffice::Fault::withStatus(503), BackOffice::Method::Get);
                });
                openThePlan();
                disconnect(m_hook);
                QVERIFY2(told(translate(QStringLiteral("road_put_back_later")).section(QStringLiteral("@bills"), 0, 0)),
                    qPrintable(dialogs()));
                QVERIFY2(!told(translate(QStringLiteral("kept_bill_still_unknown"))
                                   .section(QStringLiteral("@bill"), 1, 1)
                                   .section(u'.', 0, 0)),
                    qPrintable(dialogs()));
                QVERIFY(!unsettled::all(sale_posts::kRoad).empty());
                restartTerminal();
            }
            // While the terminal is down, another station spends what the voucher holds.
            if (spent == Spent::WhileDown)
                theySpendTheVoucher();
            openThePlan();
        }

        bool paymentLost = false;
        bool couponOnABill = true;
        if (way == Way::TargetChanged || way == Way::PutBackRefusedOutright)
            expected[kTheirDish] += 1;
        // The redeem goes back without the beers another bill took meanwhile: named, never redeemed twice.
        if (parkedTaken) {
            expected[kRedeemed] -= 6;
            expected.removeIf([](const auto &units) { return qAbs(units.value()) < 1e-9; });
            QVERIFY2(told(translate(QStringLiteral("road_redeemed_elsewhere")).section(QStringLiteral("@lines"), 0, 0)
                         + named(kRedeemed, 6)),
                qPrintable(dialogs()));
            const QString onNoBill
                = translate(QStringLiteral("road_on_no_bill")).section(QStringLiteral("@lines"), 0, 0);
            for (const ConfirmRequest &r : ui().confirms) {
                for (const QString &l : r.message.split(u'\n'))
                    QVERIFY2(!l.startsWith(onNoBill) || !l.contains(named(kRedeemed, 6)), qPrintable(dialogs()));
            }
            for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
                for (const Json &l : bill.value("sale_products", Json::array()))
                    QVERIFY(isTrue(bill, "is_deleted") || str(l["id"]) != kRedeemLine || isTrue(l, "is_deleted"));
            }
        }
        if (way == Way::PutBackRefusedMergedIntoLater && !isSplit)
            expected[kTheirDish] += 1;
        const bool putBackRefused = way == Way::PutBackRefused || way == Way::PutBackRefusedMergedIntoLater
            || way == Way::PutBackRefusedOutright;
        if (putBackRefused) {
            // The put-back of the first bill is refused: what the road took off it is on no bill, and named.
            if (isSplit) {
                expected[kRice] -= 1;
                expected[kDrink] -= 1;
                // The other station's merge gave the voucher back.
                couponOnABill = way == Way::PutBackRefusedOutright;
            } else {
                const Json source = Json(station->storedBill(first));
                for (const Json &l : source["sale_products"]) {
                    if (isTrue(l, "is_deleted"))
                        continue;
                    expected[l["product_id"].get<int>()] -= l["quantity"].get<double>();
                }
                paymentLost = true;
                couponOnABill = false;
            }
            expected.removeIf([](const auto &units) { return qAbs(units.value()) < 1e-9; });
        }
        nothingLostBut(expected, paymentLost, couponOnABill, heldPaid, coupon, spent != Spent::Never);

        // What the cashier was told.
        if (!putBackRefused)
            QVERIFY2(toldPutBack(awayNumber), qPrintable(dialogs()));
        if (way == Way::PeriodClosed)
            QVERIFY(
                showed(SnackbarKind::Warning, translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))));
        if (way == Way::TargetPaid && !isSplit)
            QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("this_order_is_closed"))));
        const QString changedThere = translate(QStringLiteral("split_stopped_read_again"))
                                         .replace(QStringLiteral("@bill"), QStringLiteral("S-000002"));
        if ((way == Way::TargetPaid || way == Way::TargetChanged) && isSplit)
            QVERIFY2(showed(SnackbarKind::Warning, changedThere), qPrintable(dialogs()));
        if (way == Way::ReadFails && isSplit) {
            // The server could not be read: nobody is said to have changed the bill.
            QVERIFY2(said(translate(QStringLiteral("split_stopped_read_failed"))
                              .replace(QStringLiteral("@bill"), QStringLiteral("S-000002"))),
                qPrintable(dialogs()));
            QVERIFY2(!dialogs().contains(changedThere), qPrintable(dialogs()));
        }
        if (way == Way::TargetChanged && !isSplit)
            QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("this_order_was_modified_new_lines_kept"))));
        if (way == Way::LostNotThere && isSplit)
            QVERIFY(toldPutBack(QStringLiteral("S-000002")));

        if (putBackRefused) {
            const QString notBack = way == Way::PutBackRefusedOutright ? QStringLiteral("road_put_back_refused")
                                                                       : QStringLiteral("road_not_put_back");
            QVERIFY2(
                told(translate(notBack).replace(QStringLiteral("@bills"), u'#' + awayNumber)), qPrintable(dialogs()));
            const QString lead = translate(QStringLiteral("road_on_no_bill")).section(QStringLiteral("@lines"), 0, 0);
            QVERIFY2(told(lead), qPrintable(dialogs()));
            QStringList lost;
            if (isSplit) {
                lost << named(kRice, 1) << named(kDrink, 1);
            } else {
                const Json firstBill = station->storedBill(first);
                for (const Json &l : firstBill["sale_products"]) {
                    if (!isTrue(l, "is_deleted"))
                        lost << named(l["product_id"].get<int>(), l["quantity"].get<double>());
                }
                lost << QStringLiteral("Cash USD");
            }
            for (const QString &l : lost)
                QVERIFY2(told(l), qPrintable(l + u'\n' + dialogs()));
        }
        if (spent != Spent::Never) {
            // What the voucher could no longer cover is named: the bill owes it.
            const double owed = coupon - ourCouponUse();
            QVERIFY(owed > 0.005);
            QVERIFY2(told(translate(QStringLiteral("road_coupons_short")).section(QStringLiteral("@coupons"), 0, 0)
                         + u'#' + awayNumber + QStringLiteral(" CPV1001 ") + App::mainCurrencyFormat(owed)),
                qPrintable(dialogs()));
        }
        QVERIFY(!showed(SnackbarKind::Success,
            translate(QStringLiteral("split_bills")) + u' ' + translate(QStringLiteral("success"))));

        // The merge still waits over the later bill changed elsewhere: the next save takes the merged lines, payment
        // and coupon onto the fresh copy, and every one of them is on one bill.
        if (way == Way::TargetChanged && !isSplit) {
            QVERIFY(c && c->mergeSale());
            QVERIFY(sale_coupon::holdsCoupon(c->sale()));
            ui().finishSnackbars();
            run(c->onSubmitPressed());
            settle();
            QVERIFY(isTrue(station->storedBill(first), "is_deleted"));
            const Json merged = station->storedBill(later);
            QCOMPARE(str(merged["coupon_voucher_id"]), kVoucherId);
            QCOMPARE(linesOf(merged, kTheirDish), 1);
            nothingLostBut(expected, false, true);
        }
    }
};

ORLIX_REGISTER_TEST(TstRoadPauses)
#include "tst_road_pauses.moc"
