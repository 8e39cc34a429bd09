// Lost bill posts settled later: after the page was left and the terminal restarted, while another station saved
// the same bill, and on the split's next press after one more line was moved.

#include "lost_answer_fixture.h"

using namespace lost_answer;

class TstSaleLostAnswerSettling : public QObject, public LostAnswerStation
{
    Q_OBJECT

    // What the table's open bills hold, product by product (units on bills that are not deleted).
    QMap<int, double> tableUnits() { return unitsOnBills(tableNamed(QStringLiteral("T1")).id.value_or(0)); }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { start(); }
    void cleanup() { stop(); }

    // The server kept a post whose check could not read; the cashier leaves the page, and the terminal restarts (a
    // new controller over the same data folder) or not. The page that opens next (the table plan, or the sale screen
    // at the counter) settles it before anything is keyed and tells the cashier what became of it; the steps of its
    // success follow then (the drawer, the kitchen tickets). The record is on the server once, the post is no longer
    // kept, and an identical order keyed afterwards is the next customer's: a bill of its own.
    void aPostLeftUnsettledIsSettledAfterARestart_data()
    {
        QTest::addColumn<QString>("roadName");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("then"); // what the cashier finds done: "drawer", "kitchen", "deleted", "checked in"
        QTest::newRow("saved bill: pay") << QStringLiteral("saved bill: pay") << true << "drawer";
        QTest::newRow("saved bill: delete") << QStringLiteral("saved bill: delete") << true << "deleted";
        QTest::newRow("check-in") << QStringLiteral("check-in") << true << "checked in";
        QTest::newRow("submit") << QStringLiteral("submit") << true << "kitchen";
        QTest::newRow("counter mode: pay") << QStringLiteral("counter mode: pay") << true << "drawer";
        QTest::newRow("counter mode: pay, page left") << QStringLiteral("counter mode: pay") << false << "drawer";
        QTest::newRow("submit, page left") << QStringLiteral("submit") << false << "kitchen";
    }
    void aPostLeftUnsettledIsSettledAfterARestart()
    {
        QFETCH(QString, roadName);
        QFETCH(bool, restart);
        QFETCH(QString, then);
        noteBillsBefore();
        Road road = this->road(roadName);
        bo().clear();
        arm(road, Loss::KeptUnchecked);
        road.press();
        disarm();
        settle();
        QVERIFY(c->hasUnsettledSave());

        // The page is left; the terminal may start again over the same data, its table plan too.
        ui().finishSnackbars();
        Registry::instance().remove<SaleController>();
        ui().reset();
        c = nullptr;
        if (restart) {
            Registry::instance().remove<TablePlanController>();
            LocalStore::closeAll();
            LocalStore::openAll(station->stores->dir.path());
            QVERIFY(LocalStore::get(QString::fromUtf16(unsettled::kStoreName)).keys().size() == 1);
        }
        armed = false;
        ui().confirms.clear();
        const bool atTheCounter = roadName.startsWith(u"counter");
        const bool onThePlan = roadName.startsWith(u"saved bill") || roadName == u"check-in";
        if (onThePlan) {
            TablePlanController *plan = Registry::instance().put<TablePlanController>();
            QVERIFY(waitUntil([plan] { return !plan->isLoading(); }, 10000));
        } else {
            c = newBillOn(
                atTheCounter ? QString() : QStringLiteral("T4"), atTheCounter ? QStringLiteral("Takeaway") : kT1Dine);
            QVERIFY(c);
        }
        settle();

        // Told before anything is keyed, in one dialog: it went through, with its amount.
        QCOMPARE(aimedPosts, 1);
        QVERIFY(!c || !c->hasUnsettledSave());
        for (const QString &kind : sale_posts::all())
            QVERIFY(unsettled::all(kind).empty());
        QCOMPARE(ui().confirms.size(), 1);
        const ConfirmRequest &told = ui().confirms.first();
        QCOMPARE(told.title, translate(QStringLiteral("kept_bills_checked")));
        Json record;
        for (const Json &bill : newBills()) {
            if (then != u"checked in" || !bill["check_in_by"].is_null())
                record = bill;
        }
        if (record.is_null())
            record = station->storedBill(kOpenBill);
        const QString wentThrough = translate(QStringLiteral("kept_bill_saved"))
                                        .section(QStringLiteral("@amount"), 0, 0)
                                        .replace(QStringLiteral("@bill"),
                                            translate(QStringLiteral("kept_bill_number"))
                                                .replace(QStringLiteral("@number"), str(record["sale_number"])));
        QVERIFY2(told.message.contains(wentThrough), qPrintable(told.message));
        if (then == u"drawer") {
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 1; }));
            const Json paid = atTheCounter ? newBills().value(0) : station->storedBill(kOpenBill);
            QVERIFY(isTrue(paid, "is_closed"));
            QVERIFY2(told.message.contains(App::mainCurrencyFormat(SaleModel::fromJson(paid).get_total_amount())),
                qPrintable(told.message));
        } else if (then == u"kitchen") {
            QCOMPARE(newBills().size(), 1);
            const QString id = str(newBills()[0]["id"]);
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), id) == 1; }));
        } else if (then == u"deleted") {
            QVERIFY(isTrue(station->storedBill(kOpenBill), "is_deleted"));
        } else {
            int checkIns = 0;
            for (const Json &bill : newBills())
                checkIns += bill["check_in_by"].is_null() ? 0 : 1;
            QCOMPARE(checkIns, 1);
        }
        if (onThePlan)
            return;

        // The next customer keys the very same order: a new bill, never taken for the one the server kept.
        ui().finishSnackbars();
        const int before = int(newBills().size());
        if (atTheCounter) {
            addQueuedLine(c, 301);
            c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
            c->paymentBalance = 0.0;
            run(c->onPaymentProcces(QStringLiteral("no_print")));
        } else {
            addQueuedLine(c, 101);
            run(c->onSubmitPressed());
        }
        settle();
        QCOMPARE(int(newBills().size()), before + 1);
        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("save_outcome_found"))));
        if (atTheCounter)
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 2; }));
    }

    // A saved bill's post is lost before the server kept it, while another station saves the same bill: the check
    // sees the bill stamped anew, but not with this post's change, so the change is not reported as saved. Every
    // change a post makes is compared, the bill's own fields too.
    void aChangeNotOnTheServerIsNotTakenForSaved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a sent line voided") << QStringLiteral("void");
        QTest::newRow("a saved line re-quantified") << QStringLiteral("quantity");
        QTest::newRow("a saved line re-priced") << QStringLiteral("price");
        QTest::newRow("a saved line's note") << QStringLiteral("note");
        QTest::newRow("a saved line made free") << QStringLiteral("free");
        QTest::newRow("a saved line's own discount") << QStringLiteral("discount");
        QTest::newRow("a saved line's portion") << QStringLiteral("portion");
        QTest::newRow("a modifier on a saved line") << QStringLiteral("modifier");
        QTest::newRow("a saved line parked") << QStringLiteral("park");
        QTest::newRow("the bill's discount") << QStringLiteral("bill discount");
        QTest::newRow("the bill's seat") << QStringLiteral("seat");
    }
    void aChangeNotOnTheServerIsNotTakenForSaved()
    {
        QFETCH(QString, change);
        c = savedBill(kOpenBill);
        QVERIFY(c);
        std::vector<SaleProductModel> &lines = c->sale.raw().get_sale_products();
        const auto saved = std::find_if(lines.begin(), lines.end(),
            [](const SaleProductModel &l) { return l.is_deleted != true && !uuid::isEmpty(l.id.value_or(QString())); });
        QVERIFY(saved != lines.end());
        const QString lineId = saved->id.value_or(QString());
        const double quantity = saved->quantity;
        if (change == u"void") {
            saved->is_deleted = true;
        } else if (change == u"quantity") {
            saved->quantity = quantity + 1;
        } else if (change == u"price") {
            saved->price = saved->price + 1;
        } else if (change == u"note") {
            saved->note = QStringLiteral("no chilli");
        } else if (change == u"free") {
            saved->is_free = true;
        } else if (change == u"discount") {
            saved->sale_product_discount_value = 10;
        } else if (change == u"portion") {
            saved->portion_id = saved->portion_id.value_or(0) + 1000;
        } else if (change == u"modifier") {
            SaleProductModifierModel m;
            m.id = uuid::kEmpty;
            m.product_modifier_id = QStringLiteral("extra-egg");
            m.modifier_name = QStringLiteral("Extra egg");
            m.price = 0.5;
            if (!saved->sale_product_modifiers)
                saved->sale_product_modifiers.emplace();
            saved->sale_product_modifiers->push_back(m);
        } else if (change == u"park") {
            saved->is_park = true;
            saved->park_note = QStringLiteral("for tomorrow");
        } else if (change == u"bill discount") {
            c->sale.raw().sale_discount_value = 5;
        } else {
            c->sale.raw().sale_seat = QStringLiteral("A2");
        }
        c->sale.refresh();
        Json before = station->storedBill(kOpenBill);
        bo().clear();
        ui().snackbars.clear();

        // The post drops before it is kept; another station saves the bill meanwhile.
        const QMetaObject::Connection other
            = connect(&bo(), &BackOffice::requestReceived, this, [this](const BackOffice::Request &r) {
                  if (r.method != BackOffice::Method::Post || r.path != QStringLiteral("Sale/Save"))
                      return;
                  bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::drop(), BackOffice::Method::Post);
                  for (Json &s : bo().collection(QStringLiteral("Sale"))) {
                      if (str(s["id"]) == kOpenBill) {
                          s["last_modified_date"] = "2031-01-01T10:00:00.000";
                      }
                  }
              });
        run(c->onSubmitPressed());
        disconnect(other);
        settle();
        ui().finishSnackbars();

        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))));
        QVERIFY(onSaleScreen());
        QVERIFY(ui().count(SnackbarKind::Error) > 0);
        Json stored = station->storedBill(kOpenBill);
        for (const Json &l : stored["sale_products"]) {
            if (str(l["id"]) == lineId) {
                QVERIFY(l.value("is_deleted", Json(false)) == Json(false));
                QCOMPARE(l["quantity"].get<double>(), quantity);
            }
        }
        // Nothing of the post is on the server: the bill is as it was, but for the other station's stamp.
        stored.erase("last_modified_date");
        before.erase("last_modified_date");
        JCOMPARE(stored, before);
    }

    // A new bill of the split is kept by the server, its answer lost and its check unreadable; the cashier moves one
    // more line into it, or its line back, and saves again. Every unit ends on exactly one bill, and the split ends
    // as after a success.
    void aSplitRetrySavesWhatThePageShowsNow_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("one more line moved in") << QStringLiteral("more");
        QTest::newRow("its line moved back") << QStringLiteral("back");
        QTest::newRow("saved again as it was") << QStringLiteral("same");
    }
    void aSplitRetrySavesWhatThePageShowsNow()
    {
        QFETCH(QString, then);
        noteBillsBefore();
        QVERIFY(station->openSplit());
        c = station->sale;
        SaleSplitBillController *s = station->split;
        const QMap<int, double> before = tableUnits();
        run(s->onNewBillPressed());
        const auto indexOfNew = [s] {
            for (int i = 0; i < int(s->bills().size()); ++i) {
                if (s->bills()[i].isVisibled != false && s->bills()[i].sale.get_sale_products().empty()
                    && uuid::isEmpty(s->bills()[i].sale.id.value_or(QString())))
                    return i;
            }
            return -1;
        };
        const int fresh = indexOfNew();
        QVERIFY(fresh > 0);
        const QString newId = s->bills()[fresh].generateId;
        s->_onItemPressed(kOpenBill, 0);
        s->onSaleProductItemMoved(0, 0, 0, fresh);

        Road road;
        road.isAimed = [](const Json &body) { return uuid::isEmpty(str(body["id"])); };
        arm(road, Loss::KeptUnchecked);
        run(s->onSavePressed());
        disarm();
        settle();
        QVERIFY(ui().saidCheckCouldNotRead());
        QVERIFY(!ui().routeStack().isEmpty());
        ui().finishSnackbars();

        const int at = s->billIndex(newId);
        QVERIFY(at > 0);
        if (then == u"more") {
            s->_onItemPressed(kOpenBill, 0);
            s->onSaleProductItemMoved(0, 0, 0, at);
        } else if (then == u"back") {
            s->_onItemPressed(newId, 0);
            s->onSaleProductItemMoved(0, at, 0, 0);
        }
        run(s->onSavePressed());
        settle();
        ui().finishSnackbars();

        QCOMPARE(tableUnits(), before);
        int made = 0;
        for (const Json &b : newBills())
            made += isTrue(b, "is_deleted") ? 0 : 1;
        QCOMPARE(made, then == u"back" ? 0 : 1);
        QCOMPARE(aimedPosts, 1);
        QVERIFY(ui().routeStack().isEmpty());
        QVERIFY(!c->hasUnsettledSave());
    }
};

ORLIX_REGISTER_TEST(TstSaleLostAnswerSettling)
#include "tst_sale_lost_answer_settling.moc"
