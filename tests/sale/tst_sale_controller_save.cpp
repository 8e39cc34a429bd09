// Saving the bill from the sale screen: submit, hold, new bill and back, the pending-merge check,
// failures kept for a retry and one post per press, against the back office.

#include "core/languages/language.h"
#include "sale_fixture.h"

#include <QHash>

using namespace sale_fixture;

namespace {

// Turns the controller's current bill into text, so that the state before and after a press can be
// compared in one check. A successful submit and a failed save both have to leave this text
// unchanged.
QString billJson(const SaleController *c)
{
    return json::dump(c->sale().toJson());
}

} // namespace

// Most tests follow one path: open a bill, change it, press a button through the controller, then
// read the outcome from the saves the back office received, the snackbars and the route stack.
// Where a print request or a save may come after the press has returned, the test polls with
// qWaitFor instead of checking at once. A slot ending in _data fills the rows for the slot of the
// same name without that ending.
class TstSaleControllerSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so whatever the locator holds is shared by all tests here,
    // unlike the station, which is made anew each time.
    void initTestCase() { setupLocator(); }
    // Qt Test calls this before each test and before each row of a data table, so the save and
    // confirm counts checked below start afresh for each row. If the QVERIFY fails, the test body
    // is not run.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false; // print requests go to the back office, where they can be seen
    }
    // Also called after a failed test, so a station never outlives the row that used it.
    void cleanup() { station.reset(); }

    // Opens an unsaved bill: the empty uuid stands in for the sale id. An empty table name gives a
    // default TableModel, for sales without a table. The guest cover is fixed at "2", which the
    // new bill test later expects to find carried over as the number 2. Callers check the returned
    // pointer before using it.
    SaleController *newBillOn(const QString &tableName, const QString &type = QStringLiteral("Dine in"))
    {
        return station->openSale(uuid::kEmpty, tableName.isEmpty() ? TableModel {} : tableNamed(tableName),
            saleTypeNamed(type), QStringLiteral("2"));
    }

    // Collects the bodies of the print requests received so far that carry the given action. The
    // list is rebuilt on each call, which lets callers poll it until a request turns up.
    QList<Json> printRequests(const QString &action)
    {
        QList<Json> out;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("PrintRequest"))) {
            const Json body = r.json();
            if (str(body["action"]) == action)
                out.append(body);
        }
        return out;
    }

    // --- submit

    void submitSavesTheBillOnceSendsItToTheKitchenAndLeaves()
    {
        SaleController *c = newBillOn(QStringLiteral("T1"));
        QVERIFY(c);
        addQueuedLine(c, 101, 1, 2);
        addQueuedLine(c, 201);
        // Taken after the lines are added and before the press, so any change made to the bill on
        // screen by the save would show up as a difference.
        const QString before = billJson(c);
        run(c->onSubmitPressed());

        QCOMPARE(station->saves().size(), 1);
        const auto post = station->bo->lastRequest(QStringLiteral("Sale/Save"));
        // A bill that was not opened for editing is posted with is_edit=false; the edited receipt
        // test below expects true.
        QCOMPARE(post->query, QStringLiteral("is_edit=false"));
        const Json body = post->json();
        // Submit posts the bill with status 1 and its lines with status 2, and keeps their print
        // queue entries. Hold is the reverse: bill status 2, line status 1 and an empty print
        // queue.
        JCOMPARE(body["status_id"], Json(1));
        JCOMPARE(body["is_print_invoice"], Json(false));
        JCOMPARE(body["sale_products"][0]["status_id"], Json(2));
        JCOMPARE(body["sale_products"][0]["sale_product_print_queues"][0]["quantity"], Json(2.0));
        QCOMPARE(str(body["sale_products"][0]["sale_product_print_queues"][0]["session_id"]), c->sessionId);
        // The server stored it under a real id; the bill in the controller is the one on screen.
        const QList<Json> stored = [&] {
            // Leaves out the bills the fixture put in the store, so what remains is what this test
            // saved. A new fixture bill has to be added to this list, or the size check below
            // fails.
            QList<Json> out;
            const QStringList fixture { kOpenBill, kHeldBill, kTakeawayBill, kPrintedBill, kClosedBill };
            for (const Json &s : station->bo->collection(QStringLiteral("Sale"))) {
                if (!fixture.contains(str(s["id"])))
                    out.append(s);
            }
            return out;
        }();
        QCOMPARE(stored.size(), 1);
        const QString id = str(stored[0]["id"]);
        QVERIFY(uuid::isUuid(id) && !uuid::isEmpty(id));
        // The snapshot still matches, so the bill in the controller keeps its empty id after the
        // save. The real id has to be read from the store, as done above.
        QCOMPARE(billJson(c), before);

        // The kitchen request can arrive after the submit has finished, so it is polled for up to
        // 10 seconds.
        QVERIFY(QTest::qWaitFor([&] { return printRequests(QStringLiteral("print_to_kitchen")).size() == 1; }, 10000));
        // The request must name the id given by the server. The empty id still held by the
        // controller's bill would point the kitchen ticket at no sale.
        QCOMPARE(str(printRequests(QStringLiteral("print_to_kitchen"))[0]["sale_id"]), id);
        QVERIFY(printRequests(QStringLiteral("print_waiting_order")).isEmpty());
        QVERIFY(!station->history(QStringLiteral("Submit Order")).is_null());

        // Leaving the screen is judged by the route stack: the sale screen must no longer be
        // anywhere on it.
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        const FakeUi::Snack done = station->fakeUi().lastSnackbar();
        QCOMPARE(done.kind, SnackbarKind::Success);
        QCOMPARE(done.title, translate(QStringLiteral("submit")));
        QCOMPARE(done.message, translate(QStringLiteral("sale_was_submited")));
    }

    void submitAlsoPrintsTheWaitingOrderWhenConfigured()
    {
        // Setting 44 at "1" adds the waiting order print to the submit. The test above leaves it
        // alone and expects no such request.
        setSetting(44, QStringLiteral("1"));
        SaleController *c = newBillOn(QString(), QStringLiteral("Takeaway"));
        QVERIFY(c);
        addQueuedLine(c, 301);
        run(c->onSubmitPressed());
        QVERIFY(
            QTest::qWaitFor([&] { return printRequests(QStringLiteral("print_waiting_order")).size() == 1; }, 10000));
        const Json waiting = printRequests(QStringLiteral("print_waiting_order"))[0];
        QCOMPARE(str(waiting["receipt_name"]), QStringLiteral("Waiting Order"));
        QCOMPARE(str(waiting["default_printer_name"]), App::defaultPrinterName);
    }

    // Without lines, it matters whether the bill was saved before: a new one is ignored and the
    // screen stays, while a held one is posted once and reported. A printed bill leaves without a
    // post or a message, even though it has lines.
    void whatSubmitDoesDependsOnTheBill_data()
    {
        QTest::addColumn<QString>("bill"); // "new": an unsaved bill
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("snackbar");
        QTest::newRow("new bill without lines") << "new" << false << 0 << false << false;
        QTest::newRow("saved bill without lines") << "held" << false << 1 << true << true;
        QTest::newRow("printed bill") << "printed" << true << 0 << true << false;
    }
    void whatSubmitDoesDependsOnTheBill()
    {
        QFETCH(QString, bill);
        QFETCH(bool, withLines);
        QFETCH(int, posts);
        QFETCH(bool, leaves);
        QFETCH(bool, snackbar);
        SaleController *c = bill == "new"
            ? newBillOn(QStringLiteral("T1"))
            : station->openSale(bill == "held" ? kHeldBill : kPrintedBill, tableNamed(QStringLiteral("T1")),
                saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        // Puts in an empty list instead of clearing the optional, so the bill has a line list with
        // nothing in it.
        if (!withLines)
            c->sale.update([](SaleModel &b) { b.sale_products = std::vector<SaleProductModel> {}; });
        run(c->onSubmitPressed());
        QCOMPARE(station->saves().size(), posts);
        QCOMPARE(!station->fakeUi().routeStack().contains(sale_routes::saleScreen), leaves);
        QCOMPARE(station->fakeUi().count(SnackbarKind::Success), snackbar ? 1 : 0);
        // Looked at only for rows that post, since the others have no save body to read. The held
        // bill must go out with status 1, so submitting takes it off hold.
        if (posts)
            JCOMPARE(station->lastSaveBody()["status_id"], Json(1));
    }

    // The sale is opened with the edit and from-receipt arguments over a CloseSaleScreen route.
    // Afterwards the stack must hold the table plan alone, so the route below the sale screen has
    // to go as well, not just the sale screen.
    void anEditedReceiptGoesBackToTheTablePlanOverTheHomeScreen()
    {
        QVariantMap extra;
        extra.insert(sale_routes::argIsEdit, true);
        extra.insert(sale_routes::argIsFromSaleReceipt, true);
        station->fakeUi().navigate(QStringLiteral("CloseSaleScreen"), {});
        SaleController *c = station->openSale(kClosedBill, tableNamed(QStringLiteral("T3")),
            saleTypeNamed(QStringLiteral("Dine in")), QStringLiteral("2"), extra);
        QVERIFY(c);
        run(c->onSubmitPressed());
        QCOMPARE(station->bo->lastRequest(QStringLiteral("Sale/Save"))->query, QStringLiteral("is_edit=true"));
        QCOMPARE(station->fakeUi().routeStack(), QStringList { sale_routes::tablePlanScreen });
    }

    // A refused save must lose nothing: same bill, same screen, loading ended, so that pressing
    // submit again works without entering the order anew.
    void aFailedSaveKeepsTheBillForARetry()
    {
        SaleController *c = newBillOn(QStringLiteral("T1"));
        QVERIFY(c);
        addQueuedLine(c, 101);
        const QString before = billJson(c);
        // The fault applies to the next save only, which is why the second press below gets
        // through. The failed post is counted too, so saves() goes from 1 to 2.
        station->bo->failNext(QStringLiteral("Sale/Save"),
            BackOffice::Fault::withStatus(409, QByteArrayLiteral("{\"message\":\"table_is_locked.\"}")));
        run(c->onSubmitPressed());
        QCOMPARE(station->saves().size(), 1);
        const FakeUi::Snack error = station->fakeUi().lastSnackbar();
        QCOMPARE(error.kind, SnackbarKind::Error);
        QCOMPARE(error.title, translate(QStringLiteral("submit")));
        // The server sends "table_is_locked." and the snackbar shows it without the final dot.
        QCOMPARE(error.message, QStringLiteral("table_is_locked")); // no key: shown as itself, without "."
        QCOMPARE(billJson(c), before);
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        QVERIFY(!c->isLoading());

        station->fakeUi().finishSnackbars();
        run(c->onSubmitPressed());
        QCOMPARE(station->saves().size(), 2);
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen));
    }

    // Submit, hold and new bill share one guard: while a save is under way, a further press of
    // these buttons is dropped, not queued.
    void aSecondPressWhileTheSaveIsOnItsWayPostsNothing()
    {
        SaleController *c = newBillOn(QStringLiteral("T1"));
        QVERIFY(c);
        addQueuedLine(c, 101);
        // Holding the reply back for 300 ms keeps the first save open. The four presses are made
        // directly, without run(), so the later ones come before the first has finished.
        station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(300));
        c->onSubmitPressed();
        c->onSubmitPressed();
        c->onHoldBillPressed();
        c->onNewBillPressed();
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        // Gives a wrongly queued second save time to reach the back office. Counting right after
        // the first success could miss it.
        QTest::qWait(100);
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(!c->isSaveInFlight());
    }

    // --- hold

    void holdStoresAHeldBillAndStartsAFreshOne_data()
    {
        // Setting 99 picks the mode. At "1" the held bill keeps its is_print_invoice flag and the
        // screen is left; at "0" the flag is posted as false and the screen stays open for the
        // next bill.
        QTest::addColumn<QString>("mode"); // setting 99
        QTest::addColumn<bool>("keepsPrint");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("table mode") << "1" << true << true;
        QTest::newRow("counter mode") << "0" << false << false;
    }
    void holdStoresAHeldBillAndStartsAFreshOne()
    {
        QFETCH(QString, mode);
        QFETCH(bool, keepsPrint);
        QFETCH(bool, leaves);
        setSetting(99, mode);
        SaleController *c = newBillOn(QStringLiteral("T4"));
        QVERIFY(c);
        addQueuedLine(c, 101);
        // Set to true up front, so that keeping the flag and clearing it give different posts.
        // With false, both modes would look alike.
        c->sale.update([](SaleModel &b) { b.is_print_invoice = true; });
        run(c->onHoldBillPressed());

        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        JCOMPARE(body["status_id"], Json(2));
        JCOMPARE(body["is_print_invoice"], Json(keepsPrint));
        JCOMPARE(body["sale_products"][0]["status_id"], Json(1));
        // A held line is not sent to the kitchen: the queue entry added above is dropped from the
        // post and the line stays at status 1.
        QVERIFY(body["sale_products"][0]["sale_product_print_queues"].empty());

        // The id is kept in two places, the controller and the bill, and both have to be reset. If
        // one kept an old id, the next save could be taken for the held bill. The table stays, so
        // the fresh bill is again on T4.
        QCOMPARE(c->saleId(), uuid::kEmpty);
        QCOMPARE(c->sale().id, std::optional<QString>(uuid::kEmpty));
        QVERIFY(c->sale().sale_products->empty());
        QCOMPARE(c->sale().table_name, std::optional<QString>(QStringLiteral("T4")));
        QCOMPARE(!station->fakeUi().routeStack().contains(sale_routes::saleScreen), leaves);
        // The number is read from the stored bill, because the one on screen has already been
        // replaced by a fresh one. The lookup goes by table name and the last match wins, so T4
        // must carry no other bill in the fixture.
        QString number;
        for (const Json &s : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(s["table_name"]) == QStringLiteral("T4"))
                number = str(s["sale_number"]);
        }
        QVERIFY(!number.isEmpty());
        const FakeUi::Snack done = station->fakeUi().lastSnackbar();
        QCOMPARE(done.kind, SnackbarKind::Success);
        QCOMPARE(done.title, translate(QStringLiteral("invoice")) + QStringLiteral(" #") + number);
        QCOMPARE(
            done.message, translate(QStringLiteral("hold_bill")) + u' ' + translate(QStringLiteral("success")) + u'.');
    }

    // Unlike submit on a saved bill, hold on a new bill without lines does nothing: no post, and
    // the sale screen stays.
    void aBillWithoutLinesIsNotHeld()
    {
        SaleController *c = newBillOn(QStringLiteral("T4"));
        QVERIFY(c);
        run(c->onHoldBillPressed());
        QVERIFY(station->saves().isEmpty());
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
    }

    // With true passed for the phone, the table plan, the sale screen and the order item screen
    // are stacked before the press and none may remain after it. The controller must be closed
    // too.
    void onThePhoneHoldLeavesBothScreensAndCloses()
    {
        setSetting(99, QStringLiteral("1"));
        station->fakeUi().navigate(sale_routes::tablePlanScreen, {});
        SaleController *c = newBillOn(QStringLiteral("T4"));
        QVERIFY(c);
        station->fakeUi().navigate(sale_routes::saleOrderItemScreen, {});
        addQueuedLine(c, 101);
        // Given a value first, because a name that was already empty would pass the check below
        // even if the close had not run.
        App::makeOrderUserName = QStringLiteral("dara");
        run(c->onHoldBillPressed(true));
        QVERIFY(c->isClosed());
        QCOMPARE(App::makeOrderUserName, QString()); // the close ran
        QVERIFY(station->fakeUi().routeStack().isEmpty());
    }

    // --- new bill

    void aNewBillSubmitsTheBillInTableModeAndHoldsItInCounterMode_data()
    {
        // The same button saves in two ways. At "1" it acts like submit: status 1 and one kitchen
        // ticket. At "0" it acts like hold: status 2, no ticket and no success message.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kitchen");
        QTest::newRow("table mode") << "1" << 1 << true;
        QTest::newRow("counter mode") << "0" << 2 << false;
    }
    void aNewBillSubmitsTheBillInTableModeAndHoldsItInCounterMode()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(bool, kitchen);
        setSetting(99, mode);
        SaleController *c = newBillOn(QString(), QStringLiteral("Takeaway"));
        QVERIFY(c);
        addQueuedLine(c, 301);
        // The starting values are picked to be wrong for the outcome. Status 2 has to turn into 1
        // in table mode, and the invoice text has to be emptied in counter mode.
        c->sale.update([](SaleModel &b) {
            b.pos_invoice = QStringLiteral("{\"receipt_name\":\"default\"}");
            b.status_id = 2;
        });
        // Switched on so that the check further down can show the fresh bill is no longer in edit
        // mode. Left on, the next new bill would be handled as an edit.
        c->isEdit = true;
        run(c->onNewBillPressed());

        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        JCOMPARE(body["status_id"], Json(status));
        if (status == 2) {
            QCOMPARE(str(body["pos_invoice"]), QString());
            JCOMPARE(body["is_print_invoice"], Json(false));
        }
        QVERIFY(!station->history(QStringLiteral("Submit to New Bill")).is_null());
        if (kitchen)
            QVERIFY(
                QTest::qWaitFor([&] { return printRequests(QStringLiteral("print_to_kitchen")).size() == 1; }, 10000));
        else
            QVERIFY(printRequests(QStringLiteral("print_to_kitchen")).isEmpty());
        // The success waits for the kitchen ticket's reply.
        QVERIFY(QTest::qWaitFor(
            [&] { return station->fakeUi().count(SnackbarKind::Success) == (kitchen ? 1 : 0); }, 10000));

        // A fresh bill on the same screen, table and sale type.
        QCOMPARE(c->saleId(), uuid::kEmpty);
        QVERIFY(!c->isEdit());
        QCOMPARE(c->sale().id, std::optional<QString>(uuid::kEmpty));
        QVERIFY(c->sale().sale_products->empty());
        QCOMPARE(c->sale().sale_type, std::optional<QString>(QStringLiteral("Takeaway")));
        QCOMPARE(c->sale().guest_cover, std::optional<int>(2));
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        QVERIFY(!c->isLoading());
    }

    // On the phone the sale screen is opened again with arguments for an empty sale id, the same
    // table as JSON and the same guest cover, instead of only resetting the bill in place.
    void onThePhoneANewBillRestartsTheSaleScreen()
    {
        setSetting(99, QStringLiteral("1"));
        SaleController *c = station->openSale(
            kHeldBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")), QStringLiteral("2"));
        QVERIFY(c);
        run(c->onNewBillPressed(true));
        QCOMPARE(station->saves().size(), 1);
        const QList<FakeUi::Opened> &opened = station->fakeUi().opened;
        QCOMPARE(opened.last().name, sale_routes::saleScreen);
        QCOMPARE(opened.last().args.value(sale_routes::argSaleId).toString(), uuid::kEmpty);
        QCOMPARE(opened.last().args.value(sale_routes::argGuestCover).toString(), QStringLiteral("2"));
        QCOMPARE(str(json::parse(opened.last().args.value(sale_routes::argTable).toString())["table_name"]),
            QStringLiteral("T1"));
        // Exactly one sale screen on the stack: the restarted one replaces the old one. With two,
        // going back would land on the former bill's screen.
        QCOMPARE(station->fakeUi().routeStack().count(sale_routes::saleScreen), 1);
        // The fresh bill loads after the navigation, so its empty id and the end of loading are
        // waited for together.
        QVERIFY(QTest::qWaitFor([c] { return c->sale().id == uuid::kEmpty && !c->isLoading(); }, 10000));
    }

    // On VIP 1 a new bill causes two saves: first the bill with its lines, then an empty bill that
    // checks the table in. The other new bill tests see one save.
    void aNewBillOnACheckInTableIsCheckedInAtOnce()
    {
        // The odd 33 seconds are there to be dropped: 10:07:33 on the clock must be posted as
        // 10:07:00.000 in check_in_date.
        station->clock.set(DateTime::local(2024, 6, 1, 10, 7, 33));
        SaleController *c = newBillOn(QStringLiteral("VIP 1"));
        QVERIFY(c);
        addQueuedLine(c, 101);
        run(c->onNewBillPressed());
        QCOMPARE(station->saves().size(), 2);
        const auto checkIn = station->saves().last();
        QCOMPARE(checkIn.query, QStringLiteral("is_edit=false"));
        const Json body = checkIn.json();
        QCOMPARE(str(body["check_in_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(body["check_in_date"]), QStringLiteral("2024-06-01T10:07:00.000"));
        QCOMPARE(str(body["table_name"]), QStringLiteral("VIP 1"));
        QVERIFY(body["sale_products"].empty());
        // The checked-in bill is read back and becomes the bill on screen.
        QVERIFY(c->isSaleSaved());
        // The controller and the bill must agree on the id the server gave, since the next save
        // and the lookup in the store depend on it.
        QCOMPARE(c->saleId(), c->sale().id.value_or(QString()));
        QCOMPARE(str(station->storedBill(c->saleId())["check_in_by"]), QStringLiteral("sokha"));
        QVERIFY(!c->isLoading());
    }

    // When the second of the two saves fails, the controller has to go back to the bill it had
    // before. Staying on an empty id would cut the screen off from a bill that is stored.
    void aFailedCheckInKeepsThePreviousBillsId()
    {
        // A bill already open on the check-in table.
        const QString onVip = QStringLiteral("5b000010-0000-4000-8000-000000000010");
        // Copies the held bill under a new id and moves it to VIP 1, so the controller opens a
        // saved bill on a check-in table.
        Json bill = station->storedBill(kHeldBill);
        bill["id"] = onVip.toStdString();
        bill["table_id"] = 10;
        bill["table_name"] = "VIP 1";
        station->bo->collection(QStringLiteral("Sale")).push_back(bill);
        SaleController *c
            = station->openSale(onVip, tableNamed(QStringLiteral("VIP 1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        int posts = 0;
        BackOffice *bo = station->bo.get();
        // Replaces the save route for this test. The first post is stored as usual; the second,
        // which is the check-in, gets a 404. The posts are counted here because the handler has to
        // know which one it is answering.
        bo->route(QStringLiteral("Sale/Save"), [bo, &posts](const BackOffice::Request &r) {
            if (++posts == 2)
                return BackOffice::Reply::message(QStringLiteral("not_found"), 404);
            return BackOffice::Reply::json(bo->store().save(QStringLiteral("Sale"), r.json()));
        });
        run(c->onNewBillPressed());
        QCOMPARE(posts, 2);
        QCOMPARE(c->saleId(), onVip);
        QCOMPARE(c->sale().id, std::optional<QString>(onVip));
        QVERIFY(!c->isLoading());
    }

    // --- the over-working-day prompt

    void submitAndNewBillAskFirstOnceTheWorkingDayIsOver()
    {
        // The station's sale is started in init(), before the clock moves to 03:00 on the next
        // day, so the working day has run out by the time a button is pressed.
        station->clock.set(DateTime::local(2024, 6, 2, 3, 0)); // past 02:00 of the next day
        SaleController *c = newBillOn(QStringLiteral("T1"));
        QVERIFY(c);
        addQueuedLine(c, 101);
        FakeUi &ui = station->fakeUi();
        run(c->onSubmitPressed());
        QCOMPARE(ui.confirms.size(), 1);
        QCOMPARE(ui.confirms[0].title, translate(QStringLiteral("over_working_day")));
        QVERIFY(station->saves().isEmpty());
        // Asks again although submit has just asked: an unconfirmed prompt is not remembered, and
        // neither press may save.
        run(c->onNewBillPressed());
        QCOMPARE(ui.confirms.size(), 2);
        QVERIFY(station->saves().isEmpty());

        // From here on the prompt is answered with yes, and the same submit that was stopped above
        // goes through to its save.
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        c->onSubmitPressed();
        QVERIFY(QTest::qWaitFor([&] { return station->saves().size() == 1; }, 10000));
    }

    // --- back

    void backAsksOnlyWhileLinesAreNotYetSent_data()
    {
        // Only the two rows with an unsent line away from the phone raise the question. Counter
        // mode offers no submit, and a saved bill on the phone leaves at once even with an unsent
        // line.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("unsent");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QStringList>("actions"); // empty: no question
        const QStringList all { "hold", "submit", "exit" };
        QTest::newRow("all sent") << "1" << false << false << QStringList {};
        QTest::newRow("unsent, table mode") << "1" << true << false << all;
        QTest::newRow("unsent, counter mode") << "0" << true << false << QStringList { "hold", "exit" };
        QTest::newRow("unsent, phone, saved bill") << "1" << true << true << QStringList {};
    }
    void backAsksOnlyWhileLinesAreNotYetSent()
    {
        QFETCH(QString, mode);
        QFETCH(bool, unsent);
        QFETCH(bool, phone);
        QFETCH(QStringList, actions);
        setSetting(99, mode);
        SaleController *c
            = station->openSale(kHeldBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        if (unsent)
            addQueuedLine(c, 201);
        run(c->onNavigationBackPressed(phone));
        FakeUi &ui = station->fakeUi();
        if (actions.isEmpty()) {
            QVERIFY(ui.confirms.isEmpty());
            QVERIFY(!ui.routeStack().contains(sale_routes::saleScreen));
            return;
        }
        QCOMPARE(ui.confirms.size(), 1);
        const ConfirmRequest &asked = ui.confirms[0];
        QCOMPARE(asked.title, translate(QStringLiteral("confirm")));
        QCOMPARE(asked.message, translate(QStringLiteral("there_are_some_item_not_yet_submit_order")));
        QStringList labels;
        for (const DialogAction &a : *asked.actions)
            labels.append(a.label);
        QStringList expected;
        for (const QString &key : actions)
            expected.append(translate(key));
        // Compares the order as well as the labels. Order matters because the tests press the
        // first action for hold and the last for exit.
        QCOMPARE(labels, expected);
        // A column of 50-high buttons: hold in primary, submit in info, exit in the danger colour, each with its icon.
        QCOMPARE(asked.actionLayout, ConfirmRequest::ActionLayout::Column);
        QCOMPARE(asked.actionHeight, 50);
        const QHash<QString, std::pair<DialogAction::Role, QString>> looks {
            { translate(QStringLiteral("hold")), { DialogAction::Role::Primary, QStringLiteral("save_alt") } },
            { translate(QStringLiteral("submit")), { DialogAction::Role::Info, QStringLiteral("forward") } },
            { translate(QStringLiteral("exit")), { DialogAction::Role::Error, QStringLiteral("reply") } },
        };
        // Looks are found by translated label. The labels were matched just above, so the lookup
        // cannot fall back to a default entry for an unknown one.
        for (const DialogAction &a : *asked.actions) {
            QCOMPARE(a.role, looks.value(a.label).first);
            QCOMPARE(a.icon, looks.value(a.label).second);
        }
        // Asking alone must not leave the screen; only a chosen action may.
        QVERIFY(ui.routeStack().contains(sale_routes::saleScreen));
        // "exit" leaves without saving.
        asked.actions->last().onPressed();
        QVERIFY(!ui.routeStack().contains(sale_routes::saleScreen));
        QVERIFY(station->saves().isEmpty());
    }

    void holdFromTheBackQuestionSavesTheBill()
    {
        setSetting(99, QStringLiteral("1"));
        SaleController *c = newBillOn(QStringLiteral("T5"));
        QVERIFY(c);
        addQueuedLine(c, 201);
        run(c->onNavigationBackPressed());
        // Hold is the first action. Its handler is called directly, as a tap would do, and the
        // save it starts is then waited for outside run().
        station->fakeUi().confirms[0].actions->first().onPressed();
        QVERIFY(QTest::qWaitFor([&] { return station->saves().size() == 1; }, 10000));
        JCOMPARE(station->lastSaveBody()["status_id"], Json(2));
    }

    // --- the pending merge

    void aPendingMergeIsCheckedAndSavedFirst()
    {
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        SaleModel merged = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
        merged.status_id = 6;
        merged.is_deleted = true;
        // Uses seconds and milliseconds that are not zero, so a date format that cuts them off is
        // noticed in the parameter check below.
        merged.last_modified_date = DateTime::local(2024, 6, 1, 9, 5, 7, 123);
        c->mergeSale = merged;
        QString parameter;
        // Records what the procedure is called with and answers "0", which lets the save go on. An
        // answer of "1" stops it, as the next test shows.
        station->bo->setProcedure(QStringLiteral("sp_check_bill_closed"), [&parameter](const QString &p) {
            parameter = p;
            return BackOffice::Reply::text("0");
        });
        // Only the increase counts, since the clock may already have been slept on while the bill
        // was opened.
        const int sleeps = station->clock.sleeps();
        const SaleModel saved = run(c->onSaveSale(c->sale()));
        QCOMPARE(saved.id, std::optional<QString>(kOpenBill));
        QCOMPARE(station->saves().size(), 2);
        QCOMPARE(str(station->saves()[0].json()["id"]), kHeldBill);
        QCOMPARE(str(station->saves()[1].json()["id"]), kOpenBill);
        QVERIFY(!c->mergeSale().has_value());
        QVERIFY(station->clock.sleeps() > sleeps); // the pause after the answer

        QVERIFY(parameter.startsWith(u'\'') && parameter.endsWith(u'\''));
        // The parameter is a quoted base64 text. Taking size minus 2 characters from position 1
        // strips the two quotes, and decoding the rest gives a JSON array with the merged bill
        // first and the current one second.
        const Json bills = json::parse(QByteArray::fromBase64(parameter.mid(1, parameter.size() - 2).toLatin1()));
        QCOMPARE(int(bills.size()), 2);
        QCOMPARE(str(bills[0]["sale_id"]), kHeldBill);
        QCOMPARE(str(bills[0]["last_modified_date"]), QStringLiteral("2024-06-01 09:05:07.123"));
        QCOMPARE(str(bills[1]["sale_id"]), kOpenBill);
        QCOMPARE(str(bills[1]["last_modified_date"]), QStringLiteral("2024-06-01 09:05:00.000"));
    }

    void aChangedOrUncheckedMergeSavesNothing_data()
    {
        // Both rows must save nothing and keep the merge pending. They differ in what the user
        // sees: a warning when a bill was changed elsewhere, an error when the check itself could
        // not be made.
        QTest::addColumn<QString>("answer"); // "fail": the procedure call fails
        QTest::addColumn<bool>("warned"); // else an error
        QTest::newRow("changed elsewhere") << "1" << true;
        QTest::newRow("check failed") << "fail" << false;
    }
    void aChangedOrUncheckedMergeSavesNothing()
    {
        QFETCH(QString, answer);
        QFETCH(bool, warned);
        const SnackbarKind kind = warned ? SnackbarKind::Warning : SnackbarKind::Error;
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        c->mergeSale = run(station->service().onLoadSale(std::nullopt, false, kHeldBill));
        if (answer == "fail")
            station->bo->removeProcedure(QStringLiteral("sp_check_bill_closed"));
        else
            station->bo->setProcedure(QStringLiteral("sp_check_bill_closed"), Json(answer.toStdString()));
        const SaleModel saved = run(c->onSaveSale(c->sale()));
        // The caller learns that nothing was saved from the empty or absent id of the returned
        // bill, so code using onSaveSale has to look at the id before going on.
        QVERIFY(uuid::isEmpty(saved.id.value_or(QString())));
        QVERIFY(station->saves().isEmpty());
        // Still pending, so the next save has to go through the check again instead of saving the
        // current bill without its merge.
        QVERIFY(c->mergeSale().has_value());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, kind);
        if (warned)
            QCOMPARE(
                station->fakeUi().lastSnackbar().message, translate(QStringLiteral("there_were_some_bills_modified")));
        QVERIFY(!c->isLoading());
    }

    // --- totals and button states

    void aBillWithoutActiveLinesHasItsTotalsZeroed()
    {
        SaleController *c
            = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
        QVERIFY(c);
        SaleModel bill = c->sale();
        // Made-up totals, unrelated to the lines, so that it is plain whether the call left them
        // alone or zeroed them.
        bill.total_quantity = 9;
        bill.sub_total = 40;
        bill.tax_1_rate = 0.1;
        c->onUpdateSaleSummaryInformation(bill);
        QCOMPARE(bill.sub_total, 40.0); // an active line: left to the record
        // The lines stay in the list and are only marked deleted. The totals must be zeroed all
        // the same, so the rule looks at active lines and not at the length of the list.
        for (SaleProductModel &l : *bill.sale_products)
            l.is_deleted = true;
        c->onUpdateSaleSummaryInformation(bill);
        QCOMPARE(bill.total_quantity, 0.0);
        QCOMPARE(bill.sub_total, 0.0);
        QCOMPARE(bill.total_cost, 0.0);
        QCOMPARE(bill.tax_1_rate, 0.0);
        QCOMPARE(bill.tax_2_amount, 0.0);
    }

    void theSubmitHoldAndNewBillButtons_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("newBill");
        // Submit and new bill are off only for a new bill without lines. Pending is true as soon
        // as one line has a status other than 2: { 2, 2 } gives false, while { 2, 3 } gives true
        // through its second line.
        QTest::newRow("new, empty") << false << QList<int> {} << false << false << false;
        QTest::newRow("new, a new line") << false << QList<int> { 1 } << true << true << true;
        QTest::newRow("saved, empty") << true << QList<int> {} << true << false << true;
        QTest::newRow("saved, all sent") << true << QList<int> { 2, 2 } << true << false << true;
        QTest::newRow("saved, voided before") << true << QList<int> { 2, 3 } << true << true << true;
        QTest::newRow("saved, voided after") << true << QList<int> { 4 } << true << true << true;
    }
    void theSubmitHoldAndNewBillButtons()
    {
        QFETCH(bool, saved);
        QFETCH(QList<int>, statuses);
        QFETCH(bool, canSubmit);
        QFETCH(bool, pending);
        QFETCH(bool, newBill);
        SaleController *c = newBillOn(QString(), QStringLiteral("Takeaway"));
        QVERIFY(c);
        // Writes the lines straight into the bill to give them exact statuses, among them voided
        // ones, without going through sending and voiding. The id alone makes the bill count as
        // saved or new.
        c->sale.update([&](SaleModel &b) {
            b.id = saved ? kTakeawayBill : uuid::kEmpty;
            std::vector<SaleProductModel> lines;
            for (int s : statuses)
                lines.push_back(line(301, s));
            b.sale_products = lines;
        });
        QCOMPARE(c->isCanSubmitOrder(), canSubmit);
        QCOMPARE(c->isExistItemPendingSubmit(), pending);
        QCOMPARE(c->isNewBillVisibled(), newBill);
    }

private:
    std::unique_ptr<SaleStation> station;
};

// Registers the class with the test runner. The moc include that follows is needed because a class
// with Q_OBJECT is declared in this source file and not in a header.
ORLIX_REGISTER_TEST(TstSaleControllerSave)
#include "tst_sale_controller_save.moc"
