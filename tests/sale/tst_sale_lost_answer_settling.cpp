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
        // what the cashier finds done: "drawer", "kitchen" (of a new bill, or of the held bill), "deleted", "checked
        // in"
        QTest::addColumn<QString>("then");
        // what another station changed on the bill after the post (empty: nothing)
        QTest::addColumn<QString>("theirs");
        const QString none;
        QTest::newRow("saved bill: pay") << QStringLiteral("saved bill: pay") << true << "drawer" << none;
        QTest::newRow("saved bill: delete") << QStringLiteral("saved bill: delete") << true << "deleted" << none;
        QTest::newRow("check-in") << QStringLiteral("check-in") << true << "checked in" << none;
        QTest::newRow("submit") << QStringLiteral("submit") << true << "kitchen" << none;
        QTest::newRow("counter mode: pay") << QStringLiteral("counter mode: pay") << true << "drawer" << none;
        QTest::newRow("counter mode: pay, page left")
            << QStringLiteral("counter mode: pay") << false << "drawer" << none;
        QTest::newRow("submit, page left") << QStringLiteral("submit") << false << "kitchen" << none;
        QTest::newRow("saved bill: submit, guest count changed elsewhere")
            << QStringLiteral("saved bill: submit") << true << "kitchen of the held bill"
            << "guest count";
        QTest::newRow("saved bill: submit, an older line's quantity changed elsewhere")
            << QStringLiteral("saved bill: submit") << true << "kitchen of the held bill"
            << "a line's quantity";
        QTest::newRow("saved bill: submit, a line added elsewhere")
            << QStringLiteral("saved bill: submit") << true << "kitchen of the held bill"
            << "a line added";
        QTest::newRow("saved bill: pay, the note changed elsewhere")
            << QStringLiteral("saved bill: pay") << true << "drawer"
            << "note";
        QTest::newRow("submit, moved elsewhere") << QStringLiteral("submit") << true << "kitchen"
                                                 << "a move";
        QTest::newRow("submit, a line added elsewhere") << QStringLiteral("submit") << true << "kitchen"
                                                        << "a line added";
        QTest::newRow("counter mode: pay, its line voided elsewhere")
            << QStringLiteral("counter mode: pay") << true << "drawer"
            << "a line voided";
    }
    void aPostLeftUnsettledIsSettledAfterARestart()
    {
        QFETCH(QString, roadName);
        QFETCH(bool, restart);
        QFETCH(QString, then);
        QFETCH(QString, theirs);
        noteBillsBefore();
        Road road = this->road(roadName);
        bo().clear();
        // The held bill's own line is the older one another station changes.
        if (roadName == u"saved bill: submit")
            window.theirLine = QStringLiteral("5c000002-0001-4000-8000-000000000002");
        window.theirs = theirs;
        pressKeptUnchecked(road);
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
        ui().notices.clear();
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
        QCOMPARE(ui().notices.size(), 1);
        const FakeUi::Snack &told = ui().notices.first();
        QCOMPARE(told.title, translate(QStringLiteral("kept_bills_checked")));
        Json record;
        for (const Json &bill : newBills()) {
            if (then != u"checked in" || !bill["check_in_by"].is_null())
                record = bill;
        }
        if (record.is_null())
            record = station->storedBill(roadName == u"saved bill: submit" ? kHeldBill : kOpenBill);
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
            QCOMPARE(linesOf(newBills()[0], 101), 1);
        } else if (then == u"kitchen of the held bill") {
            QVERIFY(newBills().isEmpty());
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), kHeldBill) == 1; }));
            QCOMPARE(linesOf(station->storedBill(kHeldBill), 201), 1);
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

    // A saved bill's post while another station saves the same bill before the check reads it. Lost before the
    // server kept it, the check sees the bill stamped anew but not with this post's change, so the change is not
    // reported as saved: every change a post makes is compared, the bill's own fields too. Kept by the server, it is
    // found by its own changes, whatever the other station changed besides: nothing is posted twice, the kitchen
    // gets the dish once, and what the other station saved stays.
    void aChangeNotOnTheServerIsNotTakenForSaved_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("theirs"); // empty: the other station's save changed nothing this test looks at
        QTest::addColumn<bool>("kept");
        const QString none;
        QTest::newRow("a sent line voided") << QStringLiteral("void") << none << false;
        QTest::newRow("a saved line re-quantified") << QStringLiteral("quantity") << none << false;
        QTest::newRow("a saved line re-priced") << QStringLiteral("price") << none << false;
        QTest::newRow("a saved line's note") << QStringLiteral("note") << none << false;
        QTest::newRow("a saved line made free") << QStringLiteral("free") << none << false;
        QTest::newRow("a saved line's own discount") << QStringLiteral("discount") << none << false;
        QTest::newRow("a saved line's portion") << QStringLiteral("portion") << none << false;
        QTest::newRow("a modifier on a saved line") << QStringLiteral("modifier") << none << false;
        QTest::newRow("a saved line parked") << QStringLiteral("park") << none << false;
        QTest::newRow("the bill's discount") << QStringLiteral("bill discount") << none << false;
        QTest::newRow("the bill's seat") << QStringLiteral("seat") << none << false;
        const QStringList ours { "new line", "void", "quantity", "discount", "payment", "seat" };
        const QStringList changes { "guest count", "note", "a line's quantity", "a line added", "a payment", "a move" };
        for (const QString &change : ours) {
            for (const QString &theirs : changes) {
                QTest::addRow("%s, kept, %s elsewhere", qPrintable(change), qPrintable(theirs))
                    << change << theirs << true;
                QTest::addRow("%s, not kept, %s elsewhere", qPrintable(change), qPrintable(theirs))
                    << change << theirs << false;
            }
        }
    }
    void aChangeNotOnTheServerIsNotTakenForSaved()
    {
        QFETCH(QString, change);
        QFETCH(QString, theirs);
        QFETCH(bool, kept);
        noteBillsBefore();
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
        } else if (change == u"seat") {
            c->sale.raw().sale_seat = QStringLiteral("A2");
        }
        c->sale.refresh();
        if (change == u"new line")
            addQueuedLine(c, 204);
        const bool pays = change == u"payment";
        if (pays)
            c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        // Another station's change of a line is of an older line than the one changed here.
        window.theirLine = QStringLiteral("5c000001-0005-4000-8000-000000000001");
        Json before = station->storedBill(kOpenBill);
        changeElsewhere(before, theirs, window.theirLine);
        bo().clear();
        ui().snackbars.clear();

        // The post is kept by the server or drops before it is; another station saves the bill before the check.
        Road road;
        road.press = [this, pays] {
            if (pays) {
                c->paymentBalance = 0.0;
                run(c->onPaymentProcces(QStringLiteral("no_print")));
            } else {
                run(c->onSubmitPressed());
            }
        };
        window.theirs = theirs.isEmpty() ? QStringLiteral("stamp") : theirs;
        arm(road, kept ? Loss::Kept : Loss::Dropped);
        road.press();
        disarm();
        settle();
        ui().finishSnackbars();

        QCOMPARE(station->saves().size(), 1);
        Json stored = station->storedBill(kOpenBill);
        if (kept) {
            // Found at once: the page goes on as after a success, and the post is no longer kept.
            QCOMPARE(ui().count(SnackbarKind::Error), 0);
            QVERIFY(!c->hasUnsettledSave());
            if (pays) {
                QVERIFY(isTrue(stored, "is_closed"));
                QCOMPARE(ownPayments(stored), 1);
                QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 1; }));
            } else {
                QVERIFY(showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))));
                QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), kOpenBill) == 1; }));
                QVERIFY(!onSaleScreen());
            }
            QCOMPARE(linesOf(stored, 204), linesOf(before, 204) + (change == u"new line" ? 1 : 0));
            for (const Json &l : stored["sale_products"]) {
                if (str(l["id"]) != lineId)
                    continue;
                QCOMPARE(isTrue(l, "is_deleted"), change == u"void");
                QCOMPARE(l["quantity"].get<double>(), quantity + (change == u"quantity" ? 1 : 0));
            }
            // What the other station saved is still there.
            for (const char *field : { "guest_cover", "sale_note", "table_id" })
                JCOMPARE(stored[field], before[field]);
            for (const Json &l : before["sale_products"]) {
                if (str(l["id"]) == lineId)
                    continue;
                const auto held = std::find_if(stored["sale_products"].begin(), stored["sale_products"].end(),
                    [&](const Json &s) { return s["id"] == l["id"]; });
                QVERIFY(held != stored["sale_products"].end());
                QCOMPARE((*held)["quantity"].get<double>(), l["quantity"].get<double>());
                JCOMPARE(held->value("is_deleted", Json(false)), l.value("is_deleted", Json(false)));
            }
            for (const Json &p : before["sale_payments"]) {
                QVERIFY(std::any_of(stored["sale_payments"].begin(), stored["sale_payments"].end(),
                    [&](const Json &s) { return s["id"] == p["id"]; }));
            }
            return;
        }

        QVERIFY(!showed(SnackbarKind::Success, translate(QStringLiteral("sale_was_submited"))));
        QVERIFY(onSaleScreen());
        QVERIFY(ui().count(SnackbarKind::Error) > 0);
        for (const Json &l : stored["sale_products"]) {
            if (str(l["id"]) == lineId) {
                QVERIFY(l.value("is_deleted", Json(false)) == Json(false));
                QCOMPARE(l["quantity"].get<double>(), quantity);
            }
        }
        // Nothing of the post is on the server: the bill is as the other station left it.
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
        SaleSplitBillController *s = openSplit();
        QVERIFY(s);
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
