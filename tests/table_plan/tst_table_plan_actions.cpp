// What the table plan does against the back office: the table press with its make-order gate, guest
// count, check-in and choice of bills, the sale screen's arguments, the delivery and pending bills, the
// dining options, dragging with the saved layout, the table editors and the room backgrounds.

#include "core/app/local_store.h"
#include "core/controllers/table_plan_controllers/table_plan_background.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "models/test_registry.h"
#include "sale/sale_fixture.h"

#include <QSignalSpy>

using namespace sale_fixture;

namespace {

// Dumps the whole table, so a comparison with the screen's "table" argument covers the table's
// serialized fields and not just its id.
QString tableJson(const TableModel &t)
{
    return json::dump(t.toJson());
}

// A route or dialog that was not opened gives an invalid QVariant, which reads as an empty string,
// so the comparison fails instead of dereferencing null.
QVariant arg(const FakeUi::Opened *o, const QString &key)
{
    return o ? o->args.value(key) : QVariant();
}

// Keeps the order of the list, and a bill without an id still takes a place as an empty string, so
// both order and length can be compared.
QStringList ids(const std::vector<SaleModel> &sales)
{
    QStringList out;
    for (const SaleModel &s : sales)
        out.append(s.id.value_or(QString()));
    return out;
}

} // namespace

// Every test works on a station and plan built afresh by init(). Presses go through run(), and the
// outcome is then read from the fake UI (routes, dialogs, snackbars, confirms) and from the
// requests the back office recorded. Where a dialog callback starts the work, the test polls for
// its outcome instead.
class TstTablePlanActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // The order counts: the plan is created on a signed-in station, its layout is loaded and one
    // bill pass has run before the records are cleared. What a test then finds recorded comes from
    // its own steps.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        // Some expected texts are English literals, such as "Bill List - Table #T1" and "Check-In
        // Success", so the language is fixed here.
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        // Setting 4 off lets a free table go straight to the sale screen; the guest count tests
        // turn it on themselves.
        setSetting(4, QStringLiteral("0"));
        plan = Registry::instance().put<TablePlanController>();
        // The tests look tables up by name and id, so the layout must have loaded first.
        QVERIFY(QTest::qWaitFor([this] { return !plan->isLoading(); }, 10000));
        // This pass fills the bill lists that the tests read through getSaleList() and
        // allSaleList().
        QVERIFY(onePass());
        // Forgets the requests made by signing in, loading and the first pass; tests that expect
        // no requests, or an exact number, depend on this.
        station->bo->clear();
        ui().reset();
    }
    void cleanup()
    {
        // The raw pointer is dropped before the station is destroyed, so it does not outlive what
        // it worked with.
        plan = nullptr;
        station.reset();
    }

    // A free table opens a new bill in the sale screen, on either layout.
    void aFreeTableOpensTheSaleScreen_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("large") << true;
        QTest::newRow("phone") << false;
    }
    void aFreeTableOpensTheSaleScreen()
    {
        QFETCH(bool, large);
        const TableModel t3 = tableNamed(QStringLiteral("T3")); // its only bill is closed
        // The last argument is the number of bills on the table. Here it comes from the plan's own
        // list instead of a literal, so the test also covers that a closed bill does not make the
        // table count as taken.
        run(plan->onTablePressed(t3, large, int(plan->getSaleList(t3.id, false).size())));
        const FakeUi::Opened *sale = ui().lastOpened(table_plan_routes::sale);
        QVERIFY(sale);
        QCOMPARE(arg(sale, QStringLiteral("saleId")).toString(), uuid::kEmpty);
        QCOMPARE(arg(sale, QStringLiteral("table")).toString(), tableJson(t3));
        QCOMPARE(arg(sale, QStringLiteral("saleType")).toString(),
            json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        QCOMPARE(arg(sale, QStringLiteral("guestCover")).toString(), QStringLiteral("0"));
        QCOMPARE(plan->selectedTable().id, t3.id);
        QCOMPARE(plan->isDesktop(), large);
        // No PIN was asked, so the order is made in the name of the signed-in user.
        QCOMPARE(App::makeOrderUserName, QStringLiteral("sokha"));
        // Opening a new bill only passes arguments to the screen; nothing is saved yet.
        QVERIFY(station->saves().isEmpty());
    }

    // With setting 4 a free table asks for the guests first: the first key replaces, later ones append.
    void theGuestCountComesFromTheKeypad_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("guestCover");
        // The count starts at "0": key 2 replaces it to give "2", then key 5 is appended to give
        // "25".
        QTest::newRow("2 then 5") << QStringList { "2", "5" } << "25";
        QTest::newRow("cleared") << QStringList { "3", "clear" } << "0";
        // The count is full at "1234", so the fifth key is dropped and does not push out an
        // earlier digit.
        QTest::newRow("at most four digits") << QStringList { "1", "2", "3", "4", "5" } << "1234";
    }
    void theGuestCountComesFromTheKeypad()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, guestCover);
        // Overrides the 0 that init() set, and must come before the press, which is when the
        // keypad is chosen.
        setSetting(4, QStringLiteral("1"));
        const TableModel t4 = tableNamed(QStringLiteral("T4"));
        run(plan->onTablePressed(t4, true, 0));
        const FakeUi::Opened *keypad = ui().lastOpened(guest_cover_dialog::name);
        QVERIFY(keypad);
        QVERIFY(ui().isDialogOpen());
        QCOMPARE(arg(keypad, guest_cover_dialog::argTitle).toString(), translate(QStringLiteral("guest_cover")));
        // The starting value that the first key replaces.
        QCOMPARE(plan->guestCover(), QStringLiteral("0"));
        // The dialog gets its actions as callbacks in its arguments, so the test takes them out
        // and calls them as the keypad would.
        const auto onKey = arg(keypad, guest_cover_dialog::argOnKey).value<UiValueCallback>();
        const auto onClear = arg(keypad, guest_cover_dialog::argOnClear).value<UiCallback>();
        for (const QString &k : keys) {
            if (k == QStringLiteral("clear"))
                onClear();
            else
                onKey(k);
        }
        QVERIFY(!ui().lastOpened(table_plan_routes::sale)); // nothing opens before accept
        arg(keypad, guest_cover_dialog::argOnAccept).value<UiCallback>()();
        // Accept is a plain callback and not a task given to run(), so the sale screen is polled
        // for.
        QVERIFY(QTest::qWaitFor([&] { return ui().lastOpened(table_plan_routes::sale) != nullptr; }, 5000));
        QVERIFY(!ui().isDialogOpen());
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("guestCover")).toString(), guestCover);
    }

    void cancellingTheKeypadOpensNothing()
    {
        setSetting(4, QStringLiteral("1"));
        run(plan->onTablePressed(tableNamed(QStringLiteral("T4")), true, 0));
        const FakeUi::Opened *keypad = ui().lastOpened(guest_cover_dialog::name);
        QVERIFY(keypad);
        // Cancel closes the dialog and drops the press: the sale screen must not open with a count
        // of 0 either.
        run(plan->onGuestCoverCancelPressed());
        QVERIFY(!ui().isDialogOpen());
        QVERIFY(!ui().lastOpened(table_plan_routes::sale));
        // A table with bills asks no guests: the bill keeps its own.
        run(plan->onTablePressed(tableNamed(QStringLiteral("T2")), true, 1));
        // Two in total: the cancelled keypad and now the sale screen. A second keypad would make
        // it three, although setting 4 is still on.
        QCOMPARE(ui().opened.size(), 2);
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("guestCover")).toString(),
            QStringLiteral("2"));
    }

    // The guests keyed at a table are that table's: a takeaway or delivery bill made next starts at 0 and one
    // already made keeps its own, while the plan keeps the count keyed last.
    void aBillWithNoTableTakesNoTablesGuests_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("a new bill") << false;
        QTest::newRow("a saved bill") << true;
    }
    void aBillWithNoTableTakesNoTablesGuests()
    {
        QFETCH(bool, saved);
        setSetting(4, QStringLiteral("1"));
        // Puts a count of 5 into the plan through a real table press, which is what the later bill
        // must not pick up.
        run(plan->onTablePressed(tableNamed(QStringLiteral("T4")), true, 0));
        const FakeUi::Opened *keypad = ui().lastOpened(guest_cover_dialog::name);
        QVERIFY(keypad);
        arg(keypad, guest_cover_dialog::argOnKey).value<UiValueCallback>()(QStringLiteral("5"));
        arg(keypad, guest_cover_dialog::argOnAccept).value<UiCallback>()();
        QVERIFY(QTest::qWaitFor([&] { return ui().lastOpened(table_plan_routes::sale) != nullptr; }, 5000));
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("guestCover")).toString(),
            QStringLiteral("5"));

        // Without this reset lastOpened() could still return the sale screen of T4 and hide a
        // press that opened nothing.
        ui().reset();
        std::optional<SaleModel> bill;
        if (saved) {
            bill = *std::find_if(plan->allSaleList().begin(), plan->allSaleList().end(),
                [](const SaleModel &s) { return s.id == kTakeawayBill; });
            // The saved bill has no table and 2 guests of its own. With 5 held by the plan and 0
            // for a new bill, the three counts differ, so a mix-up shows.
            QVERIFY(!bill->table_id);
            QCOMPARE(bill->guest_cover, 2);
        }
        // In the "a new bill" row the optional is empty, which asks for a new bill.
        run(plan->onDeliverySalePressed(bill, false));
        const FakeUi::Opened *sale = ui().lastOpened(table_plan_routes::sale);
        QVERIFY(sale);
        // A bill without a table is passed on with a default TableModel, not with T4, which was
        // pressed last.
        QCOMPARE(arg(sale, QStringLiteral("table")).toString(), tableJson(TableModel {}));
        QCOMPARE(arg(sale, QStringLiteral("guestCover")).toString(), saved ? QStringLiteral("2") : QStringLiteral("0"));
        // The count is left out of the bill but not wiped from the plan.
        QCOMPARE(plan->guestCover(), QStringLiteral("5"));
    }

    // One bill opens that bill: the sale screen on the large layout, its order lines on a phone.
    void aTableWithOneBillOpensIt_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("route");
        // Both rows open the same bill with the same arguments; only the route depends on the
        // layout.
        QTest::newRow("large") << true << table_plan_routes::sale;
        QTest::newRow("phone") << false << table_plan_routes::saleOrderItem;
    }
    void aTableWithOneBillOpensIt()
    {
        QFETCH(bool, large);
        QFETCH(QString, route);
        const TableModel t2 = tableNamed(QStringLiteral("T2"));
        run(plan->onTablePressed(t2, large, 1));
        const FakeUi::Opened *opened = ui().lastOpened(route);
        QVERIFY(opened);
        // Exactly one thing opened, so there was no choice dialog or keypad on the way.
        QCOMPARE(ui().opened.size(), 1);
        QCOMPARE(arg(opened, QStringLiteral("saleId")).toString(), kPrintedBill);
        QCOMPARE(arg(opened, QStringLiteral("table")).toString(), tableJson(t2));
        QCOMPARE(arg(opened, QStringLiteral("guestCover")).toString(), QStringLiteral("2"));
    }

    void aBillThatLeftIsNotOpened()
    {
        // The press says T5 has one bill. When that bill is gone the plan opens nothing, and does
        // not fall back to a new bill.
        run(plan->onTablePressed(tableNamed(QStringLiteral("T5")), true, 1));
        QVERIFY(ui().opened.isEmpty());
    }

    void aTableWithSeveralBillsOffersThem()
    {
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        run(plan->onTablePressed(t1, true, 2));
        const FakeUi::Opened *choice = ui().lastOpened(choose_sale_dialog::name);
        QVERIFY(choice);
        QCOMPARE(arg(choice, choose_sale_dialog::argTitle).toString(), QStringLiteral("Bill List - Table #T1"));
        // The order is part of the expectation: the open bill comes before the held one.
        QCOMPARE(ids(plan->tableSaleList()), QStringList({ kOpenBill, kHeldBill }));
        const auto onSale = arg(choice, choose_sale_dialog::argOnSalePressed).value<UiValueCallback>();
        // The dialog hands back the id of the chosen bill; the plan closes the dialog and opens
        // that bill.
        onSale(kHeldBill);
        QVERIFY(QTest::qWaitFor([&] { return ui().lastOpened(table_plan_routes::sale) != nullptr; }, 5000));
        QVERIFY(!ui().isDialogOpen());
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("saleId")).toString(), kHeldBill);

        // A new bill from the dialog.
        ui().reset();
        // The reset before this press matters: the held bill's sale screen would otherwise satisfy
        // the wait below at once.
        run(plan->onTablePressed(t1, true, 2));
        // Calling back without a bill id asks for a new bill on the same table.
        arg(ui().lastOpened(choose_sale_dialog::name), choose_sale_dialog::argOnSalePressed)
            .value<UiValueCallback>()(QString());
        QVERIFY(QTest::qWaitFor([&] { return ui().lastOpened(table_plan_routes::sale) != nullptr; }, 5000));
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("saleId")).toString(), uuid::kEmpty);

        // A phone opens the page of the table's bills.
        ui().reset();
        // Same table and same two bills, but the small layout gets a page of its own and no
        // dialog.
        run(plan->onTablePressed(t1, false, 2));
        const FakeUi::Opened *page = ui().lastOpened(table_plan_routes::chooseBill);
        QVERIFY(page);
        QCOMPARE(arg(page, QStringLiteral("table")).toString(), tableJson(t1));
    }

    // A check-in table posts one new checked-in bill and stays on the plan.
    void aCheckInTablePostsOneNewBillAndStays()
    {
        // The clock is set to 42.5 seconds past the minute so that the cut to whole minutes shows:
        // 10:17:42.500 is posted as 10:17:00.000.
        station->clock.set(DateTime::local(2024, 6, 1, 10, 17, 42, 500));
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        // The answer has to be ready before the press, because the question is asked while the
        // press is running.
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(plan->onTablePressed(vip, true, 0));
        QCOMPARE(ui().confirms.size(), 1);
        QCOMPARE(ui().confirms[0].title, translate(QStringLiteral("confirm_check_in")));
        QCOMPARE(ui().confirms[0].message, translate(QStringLiteral("do_you_want_to_check_in_system")));
        QVERIFY(QTest::qWaitFor([&] { return ui().count(SnackbarKind::Success) == 1; }, 10000));
        const auto saves = station->saves();
        QCOMPARE(saves.size(), 1);
        // The bill is posted as a new one, in keeping with the empty id in the body.
        QCOMPARE(saves[0].query, QStringLiteral("is_edit=false"));
        const Json body = saves[0].json();
        QCOMPARE(str(body["id"]), uuid::kEmpty);
        JCOMPARE(body["table_id"], 10);
        QCOMPARE(str(body["table_name"]), QStringLiteral("VIP 1"));
        QCOMPARE(str(body["sale_type"]), QStringLiteral("Dine in"));
        QCOMPARE(str(body["check_in_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(body["check_in_date"]), QStringLiteral("2024-06-01T10:17:00.000"));
        JCOMPARE(body["is_closed"], false);
        QCOMPARE(ui().lastSnackbar().message, QStringLiteral("Check-In Success"));
        // A check-in pushes no route, so the user is still on the plan.
        QVERIFY(ui().routeStack().isEmpty());
        // The new bill shows on the next pass.
        QVERIFY(onePass());
        // The list had no bill for this table when it was pressed; the pass reads the posted one
        // back from the back office.
        QCOMPARE(int(plan->getSaleList(vip.id, false).size()), 1);
    }

    void aFailedCheckInCreatesNothing()
    {
        // The fault is armed for the save before the press, so the check-in itself is what gets
        // refused.
        station->bo->failNext(
            QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"table_busy\"}"));
        ui().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(plan->onTablePressed(tableNamed(QStringLiteral("VIP 1")), true, 0));
        QVERIFY(QTest::qWaitFor([&] { return ui().count(SnackbarKind::Error) == 1; }, 10000));
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("error")));
        QCOMPARE(ui().lastSnackbar().message, QStringLiteral("table_busy")); // as the server wrote it
        QVERIFY(ui().routeStack().isEmpty());
    }

    void aSecondPressWhileCheckingInAddsNoBill()
    {
        // The delay keeps the first save on its way for 300 ms, which leaves time for the second
        // check-in to meet it.
        station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(300));
        const TableModel vip = tableNamed(QStringLiteral("VIP 1"));
        // Started but not waited for yet; waiting here would let the first check-in finish and the
        // second would no longer overlap it.
        auto first = plan->_onTableCheckIn(vip);
        // The overlapping call reports false, while the first still ends in success below.
        QVERIFY(!run(plan->_onTableCheckIn(vip)));
        QVERIFY(run(std::move(first)));
        // One post, so the second call did not queue a save for later.
        QCOMPARE(station->saves().size(), 1);
    }

    // Without the check-in feature a check-in table opens the sale screen like any table.
    void withoutCheckInTheSaleScreenOpens()
    {
        // With the feature on, this same table would ask for the check-in confirmation.
        setFeature(QStringLiteral("CHIO"), false);
        run(plan->onTablePressed(tableNamed(QStringLiteral("VIP 1")), true, 0));
        QVERIFY(ui().confirms.isEmpty());
        QVERIFY(ui().lastOpened(table_plan_routes::sale));
        QVERIFY(station->saves().isEmpty());
    }

    // The table press on an order station asks setting 109; elsewhere, and for lists, setting 15.
    void theMakeOrderGate_data()
    {
        QTest::addColumn<bool>("orderStation");
        QTest::addColumn<QString>("s15");
        QTest::addColumn<QString>("s109");
        QTest::addColumn<bool>("asksPin");
        // In each row settings 15 and 109 hold opposite values, so reading the wrong one turns the
        // expected result around. Here 15 is "1" and 109 is "0" off an order station, so a PIN is
        // asked.
        QTest::newRow("setting 15") << false << "1"
                                    << "0" << true;
        QTest::newRow("order station ignores 15") << true << "1"
                                                  << "0" << false;
        QTest::newRow("order station asks 109") << true << "0"
                                                << "1" << true;
        QTest::newRow("no PIN") << false << "0"
                                << "1" << false;
    }
    void theMakeOrderGate()
    {
        QFETCH(bool, orderStation);
        QFETCH(QString, s15);
        QFETCH(QString, s109);
        QFETCH(bool, asksPin);
        // Set before the press, since the kind of station decides which setting is read.
        App::currentStation.is_order_station = orderStation;
        setSetting(15, s15);
        setSetting(109, s109);
        // Prepared in every row, also where no PIN is expected; the check on the "authorize" route
        // tells whether it was used.
        answerPinWith(ui(), QStringLiteral("33333"));
        run(plan->onTablePressed(tableNamed(QStringLiteral("T3")), true, 0));
        QCOMPARE(ui().lastOpened(QStringLiteral("authorize")) != nullptr, asksPin);
        if (asksPin)
            QCOMPARE(arg(ui().lastOpened(QStringLiteral("authorize")), QStringLiteral("permission")).toString(),
                QStringLiteral("make_order"));
        QVERIFY(ui().lastOpened(table_plan_routes::sale));
        // The order carries the name of the PIN's owner when one was asked, otherwise that of the
        // signed-in user.
        QCOMPARE(App::makeOrderUserName, asksPin ? QStringLiteral("dara") : QStringLiteral("sokha"));
    }

    void aRefusedPermissionOpensNothing()
    {
        // Replaces the user init() signed in with one who may not make orders.
        QVERIFY(signIn(QStringLiteral("manager")));
        run(plan->onTablePressed(tableNamed(QStringLiteral("T3")), true, 0));
        QVERIFY(ui().opened.isEmpty());
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("permission")));
        // The delivery list has the same gate as the table press, so it must refuse as well.
        run(plan->onDeliverySalePressed(std::nullopt, false));
        QVERIFY(ui().opened.isEmpty());
    }

    void deliveryAndPendingBills()
    {
        // The lists ask setting 15 even on an order station.
        App::currentStation.is_order_station = true;
        // At an order station this would make a table press ask for a PIN; the lists must not
        // react to it.
        setSetting(109, QStringLiteral("1"));
        run(plan->onDeliverySalePressed(std::nullopt, false));
        const FakeUi::Opened *fresh = ui().lastOpened(table_plan_routes::sale);
        QVERIFY(fresh);
        QVERIFY(!ui().lastOpened(QStringLiteral("authorize")));
        QCOMPARE(arg(fresh, QStringLiteral("saleId")).toString(), uuid::kEmpty);
        QCOMPARE(arg(fresh, QStringLiteral("table")).toString(), tableJson(TableModel {}));

        const SaleModel takeaway = *std::find_if(plan->allSaleList().begin(), plan->allSaleList().end(),
            [](const SaleModel &s) { return s.id == kTakeawayBill; });
        // Mind the flag: true leads to the order lines here, while in onTablePressed() it is false
        // that does so.
        run(plan->onDeliverySalePressed(takeaway, true));
        QCOMPARE(
            arg(ui().lastOpened(table_plan_routes::saleOrderItem), QStringLiteral("saleId")).toString(), kTakeawayBill);

        // A pending bill whose table belongs to another outlet still opens with that table.
        TableGroupModel elsewhere;
        // The group goes into the application's list under another outlet, not into the rooms the
        // plan shows, so the table can only be found by searching beyond those rooms.
        elsewhere.id = 90;
        elsewhere.outlet_id = QStringLiteral("0a000009-0000-4000-8000-000000000009");
        TableModel far;
        far.id = 91;
        far.table_name = QStringLiteral("Garden 1");
        elsewhere.tables = { far };
        App::tableGroupList.push_back(elsewhere);
        SaleModel pending = takeaway;
        // A copy of the takeaway bill is tied to table 91, the one in the other outlet's group.
        pending.table_id = 91;
        // Emptied so that the name checked below must have been set by this press and not by an
        // earlier one.
        App::makeOrderUserName.clear();
        run(plan->onPendingOrderSaleAuthPressed(pending, false));
        QCOMPARE(arg(ui().lastOpened(table_plan_routes::sale), QStringLiteral("table")).toString(), tableJson(far));
        QCOMPARE(App::makeOrderUserName, QStringLiteral("sokha"));
    }

    void diningOptionsAndThePendingView()
    {
        // The spy has to exist before the option changes, or the signal would be missed.
        QSignalSpy drawer(plan, &TablePlanController::endDrawerRequested);
        run(plan->onOptionSelectChanged(saleTypeNamed(QStringLiteral("Takeaway"))));
        QVERIFY(!plan->isTableLayout());
        QVERIFY(plan->saleList().empty()); // empty until the next pass
        QCOMPARE(drawer.count(), 1);
        QCOMPARE(drawer[0][0].toBool(), false);
        QCOMPARE(plan->getCurrentDiningOption(), QStringLiteral("Takeaway"));
        QVERIFY(onePass());
        // After the pass the list holds only the bill of the chosen option.
        QCOMPARE(ids(plan->saleList()), QStringList({ kTakeawayBill }));

        run(plan->onViewPendingInvoicePressed());
        QVERIFY(plan->isPendingOrderView());
        QVERIFY(!plan->isTableLayout());
        // The pending view is not a dining option, so entering it deselects them all.
        for (const SaleTypeModel &t : plan->diningOptions())
            QVERIFY(!t.is_selected);
        QVERIFY(onePass());
        QCOMPARE(plan->allSaleList().size(), std::size_t(4));

        // Choosing an option also leaves the pending view, and a dine-in option brings back the
        // layout with both rooms.
        run(plan->onOptionSelectChanged(saleTypeNamed(QStringLiteral("Dine in"))));
        QVERIFY(!plan->isPendingOrderView());
        QVERIFY(plan->isTableLayout());
        QCOMPARE(plan->tableGroups().size(), std::size_t(2));
    }

    // Leaving drag mode posts the layout of every room: "ConfigData" first, then "UpdateTable".
    void leavingDragModeSavesTheLayout()
    {
        run(plan->onAllowDragTableTogglePressed(true));
        QVERIFY(plan->isAllowDragTable());
        // Entering drag mode is local; posting waits until the mode is left.
        QVERIFY(station->bo->requests().isEmpty());
        const TableModel t1 = tableNamed(QStringLiteral("T1")); // at (0.05, 0.1), 100 by 100
        // The drag is a shift in pixels, followed by the height and then the width of the area. T1
        // starts at 0.05 x 1000 = 50 and 0.1 x 800 = 80, so moving it by (50, 40) puts it at (100,
        // 120).
        plan->onDragTablePosition(QPointF(50, 40), 800, 1000, t1);
        QCOMPARE(plan->getTableOffset(tableNamed(QStringLiteral("T1")), 800, 1000), QPointF(100, 120));
        // The lookup by id must give the moved table too, not a copy with the old place.
        QCOMPARE(plan->getTableOffset(plan->getTable(t1.id), 800, 1000), QPointF(100, 120));

        run(plan->onAllowDragTableTogglePressed(false));
        QVERIFY(!plan->isAllowDragTable());
        QVERIFY(!plan->isLoading());
        const auto requests = station->bo->requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].path, QStringLiteral("ConfigData"));
        QCOMPARE(requests[1].path, QStringLiteral("UpdateTable"));
        const Json row = requests[0].json();
        QCOMPARE(str(row["id"]), uuid::kEmpty);
        QCOMPARE(str(row["config_type"]), QStringLiteral("table_group"));
        QVERIFY(row["note"].is_null());
        // The note is sent as an explicit null.
        const QString layout = json::listToText(App::tableGroupList);
        // Both posts carry the same text: as a string field inside the ConfigData row, and as the
        // whole body of UpdateTable.
        QCOMPARE(str(row["data"]), layout);
        QCOMPARE(QString::fromUtf8(requests[1].body), layout);
        const Json saved = json::parse(layout);
        // Positions are stored as shares of the area, so they hold at other sizes: 100 / 1000 =
        // 0.1 across and 120 / 800 = 0.15 down.
        QCOMPARE(saved[0]["tables"][0]["position_x_percent"].get<double>(), 0.1);
        QCOMPARE(saved[0]["tables"][0]["position_y_percent"].get<double>(), 0.15);
    }

    void aFailedLayoutSaveStillLeavesDragMode_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("message");
        // ConfigData goes first, so its failure ends the save after one post and UpdateTable is
        // not sent.
        QTest::newRow("ConfigData") << "ConfigData" << 1 << "conflict";
        // Here ConfigData has already gone through, which makes two posts, and the message is a
        // different one.
        QTest::newRow("UpdateTable") << "UpdateTable" << 2 << translate("data_cannot_sync_update_to_server");
    }
    void aFailedLayoutSaveStillLeavesDragMode()
    {
        QFETCH(QString, failing);
        QFETCH(int, posts);
        QFETCH(QString, message);
        run(plan->onAllowDragTableTogglePressed(true));
        // Armed while drag mode is on, because the save happens on leaving it.
        station->bo->failNext(failing, BackOffice::Fault::withStatus(409));
        run(plan->onAllowDragTableTogglePressed(false));
        QCOMPARE(station->bo->requests().size(), posts);
        // A failed save does not hold the user in drag mode; the error is only shown.
        QVERIFY(!plan->isAllowDragTable());
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("error")));
        QCOMPARE(ui().lastSnackbar().message, translate(message));
    }

    void theTableEditors()
    {
        plan->onTableModifyPressed();
        const FakeUi::Opened *all = ui().lastOpened(table_modify_dialog::listName);
        QVERIFY(all);
        QCOMPARE(arg(all, table_modify_dialog::argTitle).toString(), translate(QStringLiteral("table_modify")));
        // A copy is edited, as the editor would do, so the plan changes only when the saved
        // callback gets the text.
        std::vector<TableGroupModel> edited = plan->tableGroups();
        edited[0].tables[0].width = 20;
        // The edited text claims that the second room is selected, to check that the plan keeps
        // its own selection.
        edited[0].is_selected = false;
        edited[1].is_selected = true;
        arg(all, table_modify_dialog::argOnSaved).value<UiValueCallback>()(json::listToText(edited));
        // Sizes of 30 or less become 60; the room shown stays the selected one.
        QCOMPARE(tableNamed(QStringLiteral("T1")).width, std::optional<double>(60));
        // The room with id 1 is still selected although the saved text named the other one.
        QCOMPARE(plan->getTableGroupSelected()->id, std::optional<int>(1));
        QVERIFY(station->bo->requests().isEmpty()); // saved when drag mode ends
        ui().closeDialog(); // the editor closes itself

        TableModel t2 = tableNamed(QStringLiteral("T2"));
        plan->onTableResizePressed(t2);
        const FakeUi::Opened *one = ui().lastOpened(table_modify_dialog::singleName);
        QCOMPARE(
            arg(one, table_modify_dialog::argTitle).toString(), translate(QStringLiteral("table_modify")) + " #T2");
        t2.width = 150;
        // The single editor returns one table as text, where the list editor returns all the
        // rooms.
        arg(one, table_modify_dialog::argOnSaved).value<UiValueCallback>()(json::dump(t2.toJson()));
        QCOMPARE(tableNamed(QStringLiteral("T2")).width, std::optional<double>(150));
        // The new width must be seen both through the room's tables and through the lookup by id.
        QCOMPARE(plan->getTable(t2.id).width, std::optional<double>(150));
        // After a single save the dialog is closed without the test closing it, unlike the list
        // editor above.
        QVERIFY(!ui().isDialogOpen());
    }

    void roomBackgrounds()
    {
        // One picture per room from the start: the hall's server photo, the default for the terrace.
        QCOMPARE(plan->tableLayoutBackgrounds().size(), std::size_t(2));
        const TableLayoutBackgroundModel hall = plan->getTablePlanBackground();
        QCOMPARE(hall.tableGroupId, 1);
        // The picture's address is built from the local API address and the photo's path on the
        // server.
        QCOMPARE(hall.image, App::localApi + QStringLiteral("image/main_hall.jpg"));
        QVERIFY(hall.isNetworkImage);

        QSignalSpy drawer(plan, &TablePlanController::endDrawerRequested);
        run(plan->onBackgroundPressed(QStringLiteral("assets/images/table_bg_8.png")));
        QCOMPARE(drawer.count(), 1);
        // A bundled picture is not a network image, and it is tied to room 1, the selected one.
        QCOMPARE(plan->getTablePlanBackground(),
            (TableLayoutBackgroundModel { QStringLiteral("assets/images/table_bg_8.png"), false, 1 }));
        // The choice is written to the local settings store, not just kept in the plan.
        const auto stored = LocalStore::get(QStringLiteral("appSetting")).readString(table_plan_background::kStoreKey);
        QVERIFY(stored && stored->contains(QStringLiteral("table_bg_8.png")));

        // "default" gives the room its server photo back.
        run(plan->onDefaultPressed());
        // Compared with the whole entry read at the start, so the address, the network flag and
        // the room must all be back.
        QCOMPARE(plan->getTablePlanBackground(), hall);
        // The terrace has no photo: "default" is the default picture, and its entry is kept.
        run(plan->onTableGroupPressed(plan->tableGroups()[1]));
        // The second room is selected now, so the default applies to that room and not to the
        // hall.
        run(plan->onDefaultPressed());
        QCOMPARE(plan->getTablePlanBackground(), table_plan_background::defaultPicture(2));
    }

private:
    FakeUi &ui() { return station->fakeUi(); }

    // Lets the bill loop run one pass.
    bool onePass()
    {
        int passes = 0;
        // Connected before the loop starts, so that an early pass is not missed.
        auto c = connect(plan, &TablePlanController::streamSaleListEvent, this, [&passes] { ++passes; });
        plan->streamSaleList();
        const bool ok = QTest::qWaitFor([&] { return passes >= 1; }, 10000);
        plan->cancelStreamSaleList();
        // The handler refers to the local counter, so it has to be gone before this method
        // returns.
        disconnect(c);
        (void)QTest::qWaitFor([&] { return !plan->isStreamRunning(); }, 10000);
        // Tells whether a pass was seen within ten seconds, so that callers can fail on a loop
        // that never ran.
        return ok;
    }

    std::unique_ptr<SaleStation> station;
    // Set by init() from the registry and cleared by cleanup(); usable only between the two.
    TablePlanController *plan = nullptr;
};

ORLIX_REGISTER_TEST(TstTablePlanActions)
#include "tst_table_plan_actions.moc"
