// Roads that write several bills one after the other: a merge, a move onto an occupied table (the merged-away bill,
// a pause, the target) and a split (bill after bill). Each way out of the pause between their posts: the period
// closed, the later bill changed or paid elsewhere, the later post lost and read back not there (at once, or after a
// restart), the terminal restarted in the pause, the read before the later post failing, a put-back refused because
// another station changed that bill since, and a put-back whose own read fails at the opening. After each, every
// line and payment of the starting bills is on exactly one open or paid bill (or named as on no bill), the voucher
// is used once, no road is left kept, and the cashier was told what happened.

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
constexpr double kVoucherBalance = 500.0;
constexpr double kCoupon = 1.0;

enum class Way {
    PeriodClosed,
    TargetChanged,
    TargetPaid,
    LostNotThere,
    LostNotThereAfterRestart,
    RestartInThePause,
    ReadFails,
    PutBackRefused,
    PutBackReadFails,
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

class TstRoadPauses : public QObject, public LostAnswerStation
{
    Q_OBJECT

    QMetaObject::Connection m_hook;
    QPointer<TablePlanController> m_plan;

    // The open bill of T1 holds a saved cash payment and a coupon of the voucher, both booked as a server books them.
    void paidAndCouponed()
    {
        bo().loadCardsAndVouchers(0);
        Json &open = *row(bo(), kOpenBill);
        SalePaymentModel paid = cashPayment(2.0);
        paid.id = kPaymentId;
        paid.sale_id = kOpenBill;
        open["sale_payments"] = Json::array({ paid.toJson() });
        open["coupon_voucher_id"] = kVoucherId.toStdString();
        open["coupon_number"] = "CPV1001";
        open["coupon_voucher_amount"] = kCoupon;
        open["temp_coupon_voucher_id"] = kVoucherId.toStdString();
        open["temp_coupon_voucher_amount"] = kCoupon;
        voucher(bo())["total_balance"] = kVoucherBalance - kCoupon;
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
    // Another station merges the bill away into the takeaway bill: its lines and payments go there, its coupon's use
    // is given back, it is deleted.
    void theyMergeAway(const QString &id)
    {
        Json &gone = *row(bo(), id);
        Json &into = *row(bo(), kTakeawayBill);
        for (Json l : gone.value("sale_products", Json::array())) {
            l["id"] = uuid::v4().toStdString();
            l["sale_id"] = kTakeawayBill.toStdString();
            into["sale_products"].push_back(l);
        }
        if (!into["sale_payments"].is_array())
            into["sale_payments"] = Json::array();
        for (Json p : gone.value("sale_payments", Json::array())) {
            p["sale_id"] = kTakeawayBill.toStdString();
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

    // The terminal stopped and started again over the same data folder: no page, no controller, the stores read again.
    void restartTerminal()
    {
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

    // Every line and payment of the starting bills on exactly one open or paid bill, but those named lost; the
    // voucher used once at most, and by no deleted bill.
    void nothingLostBut(const QMap<int, double> &expected, bool paymentLost, bool couponOnABill)
    {
        QCOMPARE(unitsOnBills(), expected);
        int paymentOn = 0;
        double couponUsed = 0;
        int couponBills = 0;
        for (const Json &bill : bo().collection(QStringLiteral("Sale"))) {
            if (isTrue(bill, "is_deleted"))
                continue;
            for (const Json &p : bill.value("sale_payments", Json::array()))
                paymentOn += str(p["id"]).compare(kPaymentId, Qt::CaseInsensitive) == 0 && !isTrue(p, "is_deleted");
            if (str(bill.value("temp_coupon_voucher_id", Json())) == kVoucherId) {
                couponUsed += number(bill, "temp_coupon_voucher_amount");
                ++couponBills;
            }
        }
        QCOMPARE(paymentOn, paymentLost ? 0 : 1);
        QVERIFY2(qAbs(number(voucher(bo()), "total_balance") + couponUsed - kVoucherBalance) < 0.005,
            "the voucher's use is booked on a bill that is gone");
        QCOMPARE(couponBills, couponOnABill ? 1 : 0);
        if (couponOnABill)
            QVERIFY(qAbs(couponUsed - kCoupon) < 0.005);
        QVERIFY(unsettled::all(sale_posts::kRoad).empty());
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
        disconnect(m_hook);
        m_plan.clear();
        stop();
    }

    void everyWayOutOfThePauseLosesNothing_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<Way>("way");
        const std::pair<const char *, Way> ways[] = {
            { "period closed", Way::PeriodClosed },
            { "later bill changed", Way::TargetChanged },
            { "later bill paid", Way::TargetPaid },
            { "later post lost, not there", Way::LostNotThere },
            { "later post lost, not there after a restart", Way::LostNotThereAfterRestart },
            { "terminal restarted in the pause", Way::RestartInThePause },
            { "read before the later post failing", Way::ReadFails },
            { "put-back refused", Way::PutBackRefused },
            { "put-back's read failing at the opening", Way::PutBackReadFails },
        };
        for (const char *road : { "merge", "move onto an occupied table", "split" }) {
            for (const auto &[name, way] : ways)
                QTest::addRow("%s, %s", road, name) << QString::fromLatin1(road) << way;
        }
    }
    void everyWayOutOfThePauseLosesNothing()
    {
        QFETCH(QString, roadName);
        QFETCH(Way, way);
        const bool isSplit = roadName == u"split";
        const bool isMove = roadName.startsWith(u"move");
        paidAndCouponed();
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
            // One fried rice into the new bill, one soft drink into the held bill.
            s->_onItemPressed(kOpenBill, 0);
            s->onSaleProductItemMoved(0, 0, 0, 1);
            s->_onItemPressed(kOpenBill, 4);
            s->onSaleProductItemMoved(4, 0, 1, 2);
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
                else if (way == Way::TargetChanged)
                    theyChange(later);
                else if (way == Way::TargetPaid)
                    theyPay(later);
                else if (way == Way::ReadFails)
                    *failRead = true;
                else if (way == Way::RestartInThePause) {
                    // The terminal stops once this post is answered: nothing further goes.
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
            if (*firstSeen && !*acted && way == Way::PutBackRefused) {
                // After the road's post was stored: another station takes that bill, and pays the later one.
                *acted = true;
                if (isSplit)
                    theyMergeAway(first);
                else
                    row(bo(), first)->operator[]("last_modified_date") = "2031-01-01T10:00:03.000";
                theyPay(later);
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
            openThePlan();
        }

        bool paymentLost = false;
        bool couponOnABill = true;
        if (way == Way::TargetChanged)
            expected[kTheirDish] += 1;
        if (way == Way::PutBackRefused) {
            // The put-back of the first bill is refused: what the road took off it is on no bill, and named.
            if (isSplit) {
                expected[kRice] -= 1;
                expected[kDrink] -= 1;
                // The other station's merge gave the voucher back.
                couponOnABill = false;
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
        nothingLostBut(expected, paymentLost, couponOnABill);

        // What the cashier was told.
        if (way != Way::PutBackRefused)
            QVERIFY2(toldPutBack(awayNumber), qPrintable(dialogs()));
        if (way == Way::PeriodClosed)
            QVERIFY(
                showed(SnackbarKind::Warning, translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))));
        if (way == Way::TargetPaid && !isSplit)
            QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("this_order_is_closed"))));
        if ((way == Way::TargetPaid || way == Way::TargetChanged) && isSplit)
            QVERIFY(showed(SnackbarKind::Warning,
                translate(QStringLiteral("split_stopped_read_again"))
                    .replace(QStringLiteral("@bill"), QStringLiteral("S-000002"))));
        if (way == Way::TargetChanged && !isSplit)
            QVERIFY(showed(SnackbarKind::Warning, translate(QStringLiteral("this_order_was_modified_new_lines_kept"))));
        if (way == Way::LostNotThere && isSplit)
            QVERIFY(toldPutBack(QStringLiteral("S-000002")));

        if (way == Way::PutBackRefused) {
            QVERIFY2(told(translate(QStringLiteral("road_not_put_back"))
                              .replace(QStringLiteral("@bills"), u'#' + awayNumber)),
                qPrintable(dialogs()));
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
