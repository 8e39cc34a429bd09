// Roads that write several bills one after the other: a merge, a move onto an occupied table (the merged-away bill,
// a pause, the target) and a split (bill after bill). Each way out of the pause between their posts: the period
// closed (seen by the station's status loop too, which clears its shift), the later bill changed or paid elsewhere, the
// later post lost and read back not there (at once, or after a restart), the terminal restarted in the pause, the read
// before the later post failing, a put-back refused because another station changed that bill since or refused outright
// by the server, and a put-back whose own read fails at the opening, and the page closed under the road (the station
// taken to another screen). Across them: the voucher spent on another station in the pause or while the terminal was
// down (the put-back gives the coupon back only what the voucher still has), parked items redeemed on another bill once
// the road's first post gave them back, and a split that would take every line off a bill holding a payment. After
// each, every line and payment of the starting bills is on exactly one open or paid bill (or named as on no bill),
// every credit of the voucher is booked once and it never goes below 0, no road is left kept, and the cashier was told
// what happened.

#include "road_pause_fixture.h"

using namespace road_pause;

class TstRoadPauses : public QObject, public RoadPauseStation
{
    Q_OBJECT

    QMetaObject::Connection m_hook;

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        start();
        Language::setCurrent(QStringLiteral("en"));
    }
    void cleanup()
    {
        m_loopPass.reset();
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
            { "period closed, the status loop cleared it", Way::PeriodClosedLoopCleared },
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
        const std::function<void()> press = setOut(roadName, paidBillEmptied);
        QVERIFY(press);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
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
                if (way == Way::PeriodClosed || way == Way::PeriodClosedLoopCleared) {
                    OtherStation::closeShift(bo());
                    if (way == Way::PeriodClosedLoopCleared)
                        statusLoopPasses();
                } else if (way == Way::TargetChanged || way == Way::PutBackRefusedOutright)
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
                refuseNextSave();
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
            for (const FakeUi::Snack &r : ui().notices) {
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
        if (way == Way::PeriodClosedLoopCleared)
            QVERIFY(uuid::isEmpty(App::currentCashierShift.id.value_or(QString())));
        if (way == Way::PeriodClosed || way == Way::PeriodClosedLoopCleared)
            QVERIFY2(ui().noticed(translate(QStringLiteral("cashier_shift_was_closed_bill_not_saved"))),
                qPrintable(dialogs()));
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
            QVERIFY(ui().noticed(translate(QStringLiteral("this_order_was_modified_new_lines_kept"))));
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

    // The page that ran the road closes while the road's later post is on its way to a slow server, and meanwhile the
    // plan opens, or the later bill is opened and saved on the sale screen: the post may yet commit, so neither settles
    // the road beside its own steps, and nothing the road did is put back twice or over its own post.
    void aPostOnItsWayIsLeftToItsRoad_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<bool>("laterBillSaved"); // false: the plan opened
        for (const char *road : { "merge", "move onto an occupied table", "split" }) {
            QTest::addRow("%s, the plan opened", road) << QString::fromLatin1(road) << false;
            QTest::addRow("%s, the later bill saved", road) << QString::fromLatin1(road) << true;
        }
    }
    void aPostOnItsWayIsLeftToItsRoad()
    {
        QFETCH(QString, roadName);
        QFETCH(bool, laterBillSaved);
        paidAndCouponed(kCoupon);
        if (roadName.startsWith(u"move")) {
            Json &held = *row(bo(), kHeldBill);
            held["table_id"] = 2;
            held["table_name"] = "T2";
        }
        const QMap<int, double> expected = unitsOnBills();
        const std::function<void()> press = setOut(roadName, QString());
        QVERIFY(press);
        ui().finishSnackbars();
        ui().snackbars.clear();
        ui().confirms.clear();
        ui().notices.clear();
        bo().clear();

        auto slowed = std::make_shared<bool>(false);
        auto saved = std::make_shared<bool>(false);
        m_hook = connect(&bo(), &BackOffice::requestReceived, this, [=, this](const BackOffice::Request &r) {
            if (*slowed || r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save")
                || str(r.json()["id"]) != kHeldBill)
                return;
            *slowed = true;
            // Committed and answered within the station's time-out (this station's checks read again after 200 ms).
            bo().failNext(
                QStringLiteral("Sale/Save"), BackOffice::Fault::commitThenAnswer(700, 900), BackOffice::Method::Post);
            // The station is taken to another screen, and the plan opens, while the post is on its way.
            QTimer::singleShot(100, this, [this, laterBillSaved, saved] {
                Registry::instance().remove<SaleSplitBillController>();
                Registry::instance().remove<SaleController>();
                c = nullptr;
                if (!laterBillSaved) {
                    openThePlan();
                    return;
                }
                c = savedBill(kHeldBill);
                if (!c)
                    return;
                addQueuedLine(c, kTheirDish);
                run(c->onSubmitPressed());
                *saved = true;
            });
        });
        press();
        QVERIFY(waitUntil([=, this] { return laterBillSaved ? *saved : m_plan && !m_plan->isLoading(); }, 15000));
        disconnect(m_hook);
        settle();
        ui().finishSnackbars();

        QVERIFY(*slowed);
        // A merge's later post is its last: the merge is done. A split posts nothing more once its page is gone; its
        // own steps put back what it did, once, after the post on its way is known.
        const bool isSplit = roadName == u"split";
        QVERIFY2(toldPutBack(QStringLiteral("S-000001")) == isSplit, qPrintable(dialogs()));
        const QString unfinished = translate(QStringLiteral("road_not_finished")).section(QStringLiteral("@road"), 1);
        QCOMPARE(std::count_if(ui().notices.begin(), ui().notices.end(),
                     [&unfinished](const FakeUi::Snack &r) { return r.message.contains(unfinished); }),
            isSplit ? 1 : 0);
        // The sale screen's own line, when its save went through after the road's post, once.
        QMap<int, double> held = expected;
        if (laterBillSaved && unitsOnBills().value(kTheirDish) > expected.value(kTheirDish) + 0.5)
            held[kTheirDish] += 1;
        nothingLostBut(held, false, true);
        QVERIFY(unsettled::all(sale_posts::kRoad).empty());
        if (roadName != u"split")
            QVERIFY(isTrue(station->storedBill(kOpenBill), "is_deleted"));
    }

private:
    // The road set out on the starting bills, up to its press (nothing when a step of it failed).
    std::function<void()> setOut(const QString &roadName, const QString &paidBillEmptied)
    {
        const bool isSplit = roadName == u"split";
        const bool isMove = roadName.startsWith(u"move");
        SaleSplitBillController *s = nullptr;
        if (isSplit) {
            s = openSplit();
            if (!s)
                return {};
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
            // The split refuses it, and says why.
            if (!paidBillEmptied.isEmpty()
                && !said(translate(QStringLiteral("split_bill_holds_payment"))
                             .replace(QStringLiteral("@bill"), QStringLiteral("S-000002")))) {
                qWarning("%s", qPrintable(dialogs()));
                return {};
            }
            return [this] { run(station->split->onSavePressed()); };
        }
        return mergeOut(isMove);
    }
};

ORLIX_REGISTER_TEST(TstRoadPauses)
#include "tst_road_pauses.moc"
