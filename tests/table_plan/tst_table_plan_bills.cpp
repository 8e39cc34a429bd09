// A table's bills at once against the back office (what the views offer, cancel print, pay all, a new bill,
// the phone's choice of one bill) and the table editors' logic. Print all has its own file.

#include "choose_bill_fixture.h"
#include "core/app/money_precision.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/controllers/table_plan_controllers/table_modify_controller.h"
#include "models/test_registry.h"

using namespace choose_bill_fixture;

namespace {

// A bill for the plan's list only, not stored in the back office. It is worth 10 so that totals
// are easy to count. An empty flag stands for a bill whose printed flag is missing, which the
// getters must tell apart from false.
SaleModel bill(int status, std::optional<bool> printed, const QString &id = uuid::v4())
{
    SaleModel s;
    s.id = id;
    s.status_id = status;
    s.is_print_invoice = printed;
    s.sub_total = 10;
    s.total_amount = 10;
    return s;
}

// The height of 60 and the shape "Rectangle" are fixed, and later checks rely on them to show that
// an edit left a table alone. Passing nullopt as the width gives a table without one.
TableModel table(int id, const QString &group, const QString &name, int sort, std::optional<double> width = 60)
{
    TableModel t;
    t.id = id;
    t.table_group_name = group;
    t.table_name = name;
    t.sort_order = sort;
    t.width = width;
    t.height = 60;
    t.shape = QStringLiteral("Rectangle");
    return t;
}

// Only the English name is set; the tables are moved in as given, without sorting them.
TableGroupModel group(int id, const QString &name, std::vector<TableModel> tables)
{
    TableGroupModel g;
    g.id = id;
    g.table_group_name_en = name;
    g.tables = std::move(tables);
    return g;
}

// Reads the rows through the controller, so it gives what the selected room lists, in the order
// shown. A table without a name appears as an empty text.
QStringList names(const TableModifyController &c)
{
    QStringList out;
    for (int i = 0; i < c.getItemCount(); ++i)
        out.append(c.getTable(i).table_name.value_or(QString()));
    return out;
}

// A bill of this total on T1 stored in the back office beside the fixture's open bill (one line at that price, no
// taxes), as the plan's list read gives it.
SaleModel storeBillOf(BackOffice &bo, double total, int n)
{
    // Starts from the stored open bill, so the new one has the fields of a real row, and then
    // brings it to the wanted total.
    SaleModel b = sale_fixture::billOf(
        SaleModel::fromJson(bo.store().findById(QStringLiteral("Sale"), kOpenBill).value()), total);
    // The open bill's taxes stay as stored while none applies: none is stored on this one.
    b.tax_1_amount = b.tax_2_amount = b.tax_3_amount = 0;
    // arg replaces both places of %1 with the same number. For n = 0 this gives an id that starts
    // with 5b000060 and ends in 60, and the bill number S-000060. The id keeps its length as long
    // as 60 + n has two digits, so n may go up to 39.
    b.id = QStringLiteral("5b0000%1-0000-4000-8000-0000000000%1").arg(60 + n);
    b.sale_number = QStringLiteral("S-0000%1").arg(60 + n);
    // The lines were copied along with the bill. Each needs an id of its own and must point to the
    // new bill, or two bills would share the same lines.
    for (SaleProductModel &l : *b.sale_products) {
        l.id = uuid::v4();
        l.sale_id = b.id;
    }
    // The row has to be in the store before it is read back by its id in the return below.
    bo.store().rows(QStringLiteral("Sale")).push_back(b.toJson());
    return listed(bo, *b.id);
}

} // namespace

// The tests call the controller directly and read the outcome from what the fake Ui recorded, from
// the requests the back office received and from the bills it stored. The usual path is openBills,
// a press through run, then the action of the confirm dialog or the picker's callback. QObject has
// to stay the first base class, as moc requires.
class TstTablePlanBills : public QObject, public ChooseBillStation
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Each test starts signed in as admin. A test that needs another user calls restart again.
    void init() { QVERIFY(restart(QStringLiteral("admin"))); }
    // The editor's controller is taken out here by the test itself, before the station is closed;
    // it is absent in the tests that do not use it.
    void cleanup()
    {
        Registry::instance().remove<TableModifyController>();
        closeStation();
    }

    // --- what the views offer

    void theGettersFollowTheBills_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QList<int>>("printedFlags"); // 1 true, 0 false, -1 missing
        QTest::addColumn<bool>("cashType");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("cancelPrint");
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("payAll");
        QTest::newRow("unprinted and printed")
            << "T1" << QList<int> { 1, 3 } << QList<int> { 0, 1 } << true << true << true << false << true;
        // Held bills, status 2, are offered neither for printing nor for payment, although there
        // are two of them.
        QTest::newRow("held only") << "T1" << QList<int> { 2, 2 } << QList<int> { 0, 0 } << true << false << false
                                   << false << false;
        // A missing flag counts neither as printed nor as still to be printed, so both print
        // actions are off. The bill can still be paid.
        QTest::newRow("open, printed flag missing")
            << "T1" << QList<int> { 1 } << QList<int> { -1 } << true << false << false << false << true;
        QTest::newRow("printed only") << "T2" << QList<int> { 3 } << QList<int> { 1 } << true << false << true << false
                                      << true;
        // The same bills as in the first row on another table: printing stays, but paying all is
        // not offered.
        QTest::newRow("check-in table") << "VIP 1" << QList<int> { 1, 3 } << QList<int> { 0, 1 } << true << true << true
                                        << true << false;
        // Without a suitable payment type only paying is lost; the unprinted bill can still be
        // printed.
        QTest::newRow("no cash payment type of the main currency")
            << "T1" << QList<int> { 1 } << QList<int> { 0 } << false << true << false << false << false;
    }
    void theGettersFollowTheBills()
    {
        QFETCH(QString, tableName);
        QFETCH(QList<int>, statuses);
        QFETCH(QList<int>, printedFlags);
        QFETCH(bool, cashType);
        setFeature(QStringLiteral("CHIO"), true);
        // The list is emptied before the bills are opened, so the controller does not see the
        // types that the station loaded.
        if (!cashType)
            App::paymentTypeList.clear();
        std::vector<SaleModel> sales;
        for (int i = 0; i < statuses.size(); ++i) {
            // Turns the column's number into the optional flag: -1 gives no value, 0 gives false
            // and 1 gives true.
            const int p = printedFlags.at(i);
            sales.push_back(bill(statuses.at(i), p < 0 ? std::optional<bool>() : std::optional<bool>(p == 1)));
        }
        TablePlanChooseBillController *c = openBills(tableNamed(tableName), sales);
        QCOMPARE(c->sales().size(), sales.size());
        QVERIFY(!c->isLoading());
        // Held bills count towards the total as well, though they cannot be paid here: two of them
        // still give 20.
        QCOMPARE(c->getTotalAmount(), 10.0 * double(sales.size()));
        // QTEST compares the value with the column of that name in the current data row.
        QTEST(c->isShowPrintIcon(), "print");
        QTEST(c->isShowCancelPrintIcon(), "cancelPrint");
        QTEST(c->isCheckInTable(), "checkIn");
        QTEST(c->canPayAll(), "payAll");
    }

    // The total of a table's bills is the sum of the totals they show: two bills of 3.155 show 3.16 each, 6.32 in all.
    void theTotalOfTheBillsIsTheSumOfTheTotalsShown()
    {
        // The bare amounts would add up to 6.31. Expecting 6.32 fixes the order: round each bill
        // first, then add.
        std::vector<SaleModel> sales { bill(1, false), bill(1, false) };
        for (SaleModel &s : sales)
            s.sub_total = s.total_amount = 3.155;
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), sales);
        QCOMPARE(App::mainCurrencyFormat(c->sales().front().get_total_amount()), App::mainCurrencyFormat(3.16));
        QCOMPARE(c->getTotalAmount(), 6.32);
    }

    // A table's total is one figure: the sum of its bills as each shows, on the tile, in the bill chooser and in what
    // pay-all takes. Two bills of 1.155 show 1.16 each, 2.32 in all (not 2.31); three of 3.465, 10.41 (not 10.40).
    void aTablesTotalIsOneFigure_data()
    {
        QTest::addColumn<double>("each");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("total");
        QTest::newRow("two bills of 1.155") << 1.155 << 2 << 2.32;
        QTest::newRow("three bills of 3.465") << 3.465 << 3 << 10.41;
    }
    void aTablesTotalIsOneFigure()
    {
        QFETCH(double, each);
        QFETCH(int, count);
        QFETCH(double, total);
        std::vector<SaleModel> sales;
        for (int i = 0; i < count; ++i)
            sales.push_back(storeBillOf(bo(), each, i));
        // The figure for the tile is worked out straight from the list, before any controller
        // exists, and must match the controller's total below.
        QCOMPARE(table_bill_summary::forTile(sales).amountTotal, total);
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), sales);
        QCOMPARE(c->getTotalAmount(), total);
        run(c->onPaymentPressed());
        // The action at index 1 pays without printing receipts.
        ui().confirms.last().actions->at(1).onPressed();
        // The drawer opens after the bills were paid, so its print job serves as the sign that the
        // run is over.
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("open_cashdrawer")).size() == 1; }, 10000));
        // Adds up the payments as stored, across all the bills, so it measures what was really
        // taken and not what the controller reports.
        double taken = 0;
        for (const SaleModel &s : sales) {
            const Json stored = station->storedBill(s.id.value_or(QString()));
            QCOMPARE(stored["is_closed"].get<bool>(), true);
            for (const Json &payment : stored["sale_payments"])
                taken += payment["payment_amount"].get<double>();
        }
        // Rounded once more because a sum of doubles such as 3 x 3.47 may carry a tiny remainder.
        QCOMPARE(money_precision::shownInMain(taken), total);
    }

    void noLayoutOrNoPermissionPrintsNothing()
    {
        // With setting 18 as an empty list the print stops before the back office is asked for
        // anything, even for the bill itself.
        setSetting(18, QStringLiteral("[]"));
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPrinBillPressed());
        QVERIFY(bo().requests().isEmpty());

        // The signed-in user is asked, not the order user: "cancel_print_bill" is missing for sokha.
        QVERIFY(restart(QStringLiteral("sokha")));
        // After the restart the bills are opened again on the new station, and c is set to the new
        // controller.
        c = openBills(tableNamed(QStringLiteral("T2")), { listed(bo(), kPrintedBill) });
        run(c->onCancelPrintBillPressed());
        // The permission is checked before the first request, so a refused cancel does not even
        // read the bill.
        QVERIFY(bo().requests().isEmpty());
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("permission")));
    }

    // --- cancel print

    // The shown printed bill is cancelled by its id, never by the server's cancel of the whole table.
    void cancelPrintCancelsTheShownBillsByTheirIds()
    {
        // With setting 21 at "0" no reason is asked and the cancel starts at once.
        setSetting(21, QStringLiteral("0"));
        // Set from inside the procedure's reply, so even a single call of the cancel for the whole
        // table is noticed.
        bool wholeTable = false;
        bo().setProcedure(QStringLiteral("sp_cancel_print_bill_by_table"), [&](const QString &) {
            wholeTable = true;
            return BackOffice::Reply::json(Json::array());
        });
        TableModel t = tableNamed(QStringLiteral("T2"));
        t.id = 12;
        // An unprinted bill stands beside the printed one, to show that a bill without a print is
        // left alone.
        TablePlanChooseBillController *c = openBills(t, { listed(bo(), kPrintedBill), listed(bo(), kOpenBill) });
        run(c->onCancelPrintBillPressed());
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing(); }, 5000));
        QVERIFY(!wholeTable);
        QCOMPARE(bo().requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), 1);
        QCOMPARE(bo().requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kOpenBill).size(), 0);
        // Cancelling takes the printed bill from status 3 back to 1 in the plan's own list. The
        // value_or defaults in these checks are wrong answers on purpose, so a missing field fails
        // too.
        QCOMPARE(plan->tableSaleList()[0].status_id.value_or(0), 1);
        QCOMPARE(plan->tableSaleList()[0].is_print_invoice.value_or(true), false);
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(ui().lastSnackbar().message, QStringLiteral("Cancel Print Bill Success"));
        QVERIFY(!ui().isDialogOpen());
        // One history entry, for the printed bill only, once it was read again.
        QVERIFY(QTest::qWaitFor([&] { return bo().requestsTo(QStringLiteral("History/Save")).size() == 1; }, 5000));
        const Json entry = bo().lastRequest(QStringLiteral("History/Save"))->json();
        QCOMPARE(str(entry["title"]), QStringLiteral("Cancel Print Bill"));
        QCOMPARE(str(entry["sale_id"]), kPrintedBill);
        // Only the printed bill is read: before the cancel, just before its own cancel, and for its history entry.
        const QStringList reads = billReads();
        // A lower bound, not an exact number. The next line then requires that every read was of
        // the printed bill.
        QVERIFY(reads.size() >= 2);
        QCOMPARE(reads.count(kPrintedBill), reads.size());
    }

    void aFailedCancelPrintChangesNoBill()
    {
        setSetting(21, QStringLiteral("0"));
        // The server refuses this bill's cancel with a 400, which is a definite answer: the
        // request is counted once below and is not tried again.
        bo().setFault(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill,
            BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"locked\"}")));
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T2")), { listed(bo(), kPrintedBill) });
        run(c->onCancelPrintBillPressed());
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing(); }, 5000));
        QCOMPARE(bo().requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), 1);
        // The plan's list must keep the bill as printed, with status 3, since the server did not
        // change it.
        QCOMPARE(plan->tableSaleList()[0].status_id.value_or(0), 3);
        QCOMPARE(plan->tableSaleList()[0].is_print_invoice.value_or(false), true);
        // The server's refusal of that bill's cancel is what the cashier sees.
        QCOMPARE(ui().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(ui().lastSnackbar().message, translate(QStringLiteral("bad_request")));
        // Leaves time for a history entry that should not come.
        QTest::qWait(50);
        QVERIFY(bo().requestsTo(QStringLiteral("History/Save")).isEmpty());
    }

    void theReasonPickerClosedSendsNothing()
    {
        // With setting 21 at "1" the press only opens the picker. Nothing is sent until the
        // picker's callback is called.
        setSetting(21, QStringLiteral("1"));
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T2")), { listed(bo(), kPrintedBill) });
        run(c->onCancelPrintBillPressed());
        const FakeUi::Opened *picker = ui().lastOpened(note_screen::route);
        QVERIFY(picker);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 8);
        QVERIFY(picker->args.value(note_screen::argIsRequired).toBool());
        // Going back closes the picker without calling its callback, as when the user leaves
        // without a reason.
        ui().back();
        QTest::qWait(50);
        // Not even a read was made, and the controller is free again, so the next press can start
        // a new run.
        QVERIFY(bo().requestsTo(QStringLiteral("GetData")).isEmpty());
        QVERIFY(!c->isProcessing());

        // With a reason the call goes out and the picker is popped.
        bo().setProcedure(QStringLiteral("sp_cancel_print_bill_by_table"), Json::array());
        // Pressed again because the first picker has gone; lastOpened then gives the new one with
        // its own callback.
        run(c->onCancelPrintBillPressed());
        // The test takes the callback out of the route arguments and calls it with the text, in
        // place of the picker's Accept.
        ui().lastOpened(note_screen::route)
            ->args.value(note_screen::argOnAccept)
            .value<UiValueCallback>()(QStringLiteral("guest asked"));
        QVERIFY(QTest::qWaitFor([&] { return bo().requestsTo(QStringLiteral("History/Save")).size() == 1; }, 5000));
        QCOMPARE(ui().currentRoute(), QString());
        // The reason ends up as the note of the history entry.
        QCOMPARE(str(bo().lastRequest(QStringLiteral("History/Save"))->json()["note"]), QStringLiteral("guest asked"));
    }

    // --- pay all

    void payAllStopsAtTheFirstFailure()
    {
        // Counts the saves across the whole run, so the fault can be aimed at the second payable
        // bill rather than at the first.
        int saves = 0;
        const QMetaObject::Connection failSecond
            = connect(&bo(), &BackOffice::requestReceived, this, [&](const BackOffice::Request &r) {
                  // The path is compared first, so other requests do not raise the count. The
                  // fault is armed while the second save is being received and is meant for that
                  // same request, which relies on the signal coming before the answer.
                  if (r.path == QStringLiteral("Sale/Save") && ++saves == 2)
                      bo().failNext(QStringLiteral("Sale/Save"),
                          BackOffice::Fault::withStatus(400, QByteArrayLiteral("{\"message\":\"bill.locked\"}")));
              });
        // A refusal (a 5xx is an outcome not known, read back instead).
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")),
            { listed(bo(), kOpenBill), listed(bo(), kHeldBill), listed(bo(), kPrintedBill),
                listed(bo(), kTakeawayBill) });
        run(c->onPaymentPressed());
        QCOMPARE(ui().confirms.size(), 1);
        const ConfirmRequest ask = ui().confirms.last();
        QCOMPARE(ask.title, translate(QStringLiteral("payment_all")));
        QCOMPARE(ask.actions->size(), 3);
        QCOMPARE(ask.actions->at(0).label, translate(QStringLiteral("print_bill")));
        QCOMPARE(ask.actions->at(1).label, translate(QStringLiteral("not_print_bill")));
        // Three 40-high buttons one below the other: print, no print in the warning colour, cancel.
        QCOMPARE(ask.actionLayout, ConfirmRequest::ActionLayout::Column);
        QCOMPARE(ask.actionHeight, 40);
        QCOMPARE(ask.actions->at(0).role, DialogAction::Role::Success);
        QCOMPARE(ask.actions->at(1).role, DialogAction::Role::Warning);
        QCOMPARE(ask.actions->at(2).role, DialogAction::Role::Error);
        ask.actions->at(1).onPressed();
        // The drawer still opens after a run that stopped early, because the first bill did bring
        // in money.
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("open_cashdrawer")).size() == 1; }, 10000));
        // The lambda holds a reference to the local counter and must not be called once this test
        // has returned.
        disconnect(failSecond);

        // The held bill is not payable; the takeaway bill after the failure is never read.
        QCOMPARE(billReads(), QStringList({ kOpenBill, kPrintedBill }));
        // The bill paid before the failure stays paid: closed, with one payment of the total as it
        // is shown, rounded to the main currency.
        const Json first = station->storedBill(kOpenBill);
        QCOMPARE(first["is_closed"].get<bool>(), true);
        QCOMPARE(first["status_id"].get<int>(), 4);
        QCOMPARE(first["sale_payments"].size(), size_t(1));
        QCOMPARE(first["sale_payments"][0]["payment_amount"].get<double>(),
            money_precision::shownInMain(first["total_amount"].get<double>()));
        QCOMPARE(station->storedBill(kPrintedBill)["is_closed"].get<bool>(), false);
        QVERIFY(printed(QStringLiteral("print_receipt")).isEmpty());
        // Two messages: first the server's reason for the refused bill, then a general one saying
        // that some bills were not paid.
        QCOMPARE(ui().count(SnackbarKind::Error), 2);
        QCOMPARE(ui().snackbars[0].title, translate(QStringLiteral("submit")));
        // The text shown has lost the dot of the server's "bill.locked".
        QCOMPARE(ui().snackbars[0].message, QStringLiteral("billlocked"));
        QCOMPARE(ui().snackbars[1].message, translate(QStringLiteral("there_are_some_bills_cannot_process_paymeny")));
        QVERIFY(!ui().isDialogOpen());
        const auto history = bo().requestsTo(QStringLiteral("History/Save"));
        // One entry, although two bills were sent to be saved: the refused one leaves no entry.
        QCOMPARE(history.size(), 1);
        QVERIFY(str(history[0].json()["description"]).contains(QStringLiteral("without print receipt")));
    }

    void payAllWithReceiptsSkipsParkedBillsWithoutCustomer()
    {
        // The mark is set on the copy given to the view, not on the row in the store. Being
        // skipped therefore has to be decided from the list, before any read.
        SaleModel parked = listed(bo(), kTakeawayBill);
        parked.is_park = true;
        TablePlanChooseBillController *c
            = openBills(tableNamed(QStringLiteral("T1")), { parked, listed(bo(), kOpenBill) });
        run(c->onPaymentPressed());
        // The action at index 0 pays and prints the receipts.
        ui().confirms.last().actions->at(0).onPressed();
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("open_cashdrawer")).size() == 1; }, 10000));
        QCOMPARE(billReads(), QStringList { kOpenBill });
        QCOMPARE(printed(QStringLiteral("print_receipt")).size(), 1);
        // Skipping a parked bill is no failure, so no error is shown for it.
        QCOMPARE(ui().count(SnackbarKind::Error), 0);
        QVERIFY(str(bo().lastRequest(QStringLiteral("History/Save"))->json()["description"])
                    .contains(QStringLiteral("with print receipt")));
    }

    // Each bill takes a cash payment of its balance: a payment it already holds is not paid again. A bill that holds
    // more than its total (15.525) is left open and named: it closes where its change is shown.
    void payAllPaysEachBillsBalance_data()
    {
        QTest::addColumn<double>("held");
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing paid yet") << 0.0 << true;
        QTest::newRow("5 paid already") << 5.0 << true;
        QTest::newRow("20 paid already") << 20.0 << false;
    }
    void payAllPaysEachBillsBalance()
    {
        QFETCH(double, held);
        QFETCH(bool, closes);
        // The payment is written straight into the stored row, before the bill is listed, so the
        // run meets it as money already taken earlier.
        if (held > 0) {
            Json payment = sale_fixture::cashPayment(held).toJson();
            payment["id"] = uuid::v4().toStdString();
            payment["sale_id"] = kOpenBill.toStdString();
            // The rows are taken by reference, since the change has to reach the store itself.
            for (Json &row : bo().store().rows(QStringLiteral("Sale"))) {
                if (row["id"] == Json(kOpenBill.toStdString()))
                    row["sale_payments"] = Json::array({ payment });
            }
        }
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPaymentPressed());
        ui().confirms.last().actions->at(1).onPressed();
        // This branch has no drawer job to wait for. It waits until the controller is free and the
        // warning is there, as one may come before the other.
        if (!closes) {
            QVERIFY(
                QTest::qWaitFor([&] { return !c->isProcessing() && ui().count(SnackbarKind::Warning) > 0; }, 10000));
            // The message names the bill by its number, so the cashier knows which one to open.
            QCOMPARE(ui().lastSnackbar().message,
                translate(QStringLiteral("bills_hold_more_than_their_total"),
                    { { QStringLiteral("bills"), QStringLiteral("#S-000001") } }));
            QCOMPARE(station->storedBill(kOpenBill)["is_closed"].get<bool>(), false);
            // No money was taken from this bill, so the drawer stays shut, and the case is a
            // warning rather than an error.
            QVERIFY(printed(QStringLiteral("open_cashdrawer")).isEmpty());
            QCOMPARE(ui().count(SnackbarKind::Error), 0);
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return printed(QStringLiteral("open_cashdrawer")).size() == 1; }, 10000));
        const Json stored = station->storedBill(kOpenBill);
        QCOMPARE(stored["is_closed"].get<bool>(), true);
        const double total = stored["total_amount"].get<double>();
        const Json &payments = stored["sale_payments"];
        // A payment held before stays on the bill and the new one is added after it, so with 5
        // held there are two, and the last one is the new one.
        QCOMPARE(payments.size(), size_t(held > 0 ? 2 : 1));
        // The balance as the bill shows it (15.59 of 15.5925): cash a drawer can hold, within half a cent of it.
        QCOMPARE(payments.back()["payment_amount"].get<double>(), money_precision::shownInMain(total) - held);
        // Compared through the money helpers because the payment is rounded and the total is not:
        // the two may differ by less than can be paid, and the bill still counts as settled.
        QVERIFY(money_precision::sameAmount(stored["paid_amount"].get<double>(), total));
        QVERIFY(money_precision::isNothingInMain(stored["balance"].get<double>()));
    }

    // Without money taken the drawer stays shut; a user without "payment" gets no question.
    void payAllOpensTheDrawerOnlyForMoneyTaken()
    {
        // Only the next POST to this path fails, so reading the bill back afterwards is not hit by
        // the fault.
        bo().failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(500), BackOffice::Method::Post);
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPaymentPressed());
        ui().confirms.last().actions->at(1).onPressed();
        // Waits for the end of the run by the state of the controller and the dialog, since the
        // drawer job used elsewhere as the sign must not come here.
        QVERIFY(QTest::qWaitFor([&] { return !c->isProcessing() && !ui().isDialogOpen(); }, 10000));
        QTest::qWait(50);
        QVERIFY(printed(QStringLiteral("open_cashdrawer")).isEmpty());

        // Only the order user is changed, and that is enough for the refusal: paying asks this
        // user's permission, while cancel print asks the signed-in user's.
        App::makeOrderUser = App::userList[2]; // dara: no "payment"
        // Clears the confirm of the first part, so an empty list below speaks for the second press
        // alone.
        ui().reset();
        c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onPaymentPressed());
        QVERIFY(ui().confirms.isEmpty());
        QCOMPARE(ui().lastSnackbar().title, translate(QStringLiteral("permission")));
    }

    // --- a new bill, closing, the phone's choice

    void aNewBillClosesTheViewAndOpensTheSaleScreen()
    {
        TablePlanChooseBillController *c = openBills(tableNamed(QStringLiteral("T1")), { listed(bo(), kOpenBill) });
        run(c->onNewBillPressed());
        QVERIFY(!ui().isDialogOpen());
        const FakeUi::Opened *sale = ui().lastOpened(table_plan_routes::sale);
        QVERIFY(sale);
        // The sale screen is given uuid::kEmpty in place of a bill's id, and the open bill of the
        // table is not passed on.
        QCOMPARE(sale->args.value(QStringLiteral("saleId")).toString(), uuid::kEmpty);
    }

    void thePhoneOpensOneBillInPlaceOfThePage()
    {
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        plan->selectedTable = t1;
        // The page is put on the route stack first, so that the test can see it being replaced.
        ui().navigate(table_plan_routes::chooseBill, {});
        auto *c = Registry::instance().put<TablePlanChooseBillController>();
        SaleModel held = listed(bo(), kHeldBill);
        c->onSmallScreenSalePressed(held, t1);
        // The stack holds one route, so the page was not left underneath and going back does not
        // return to it.
        QCOMPARE(ui().routeStack(), QStringList { table_plan_routes::saleOrderItem });
        const QVariantMap args = ui().lastOpened(table_plan_routes::saleOrderItem)->args;
        QCOMPARE(args.value(QStringLiteral("saleId")).toString(), kHeldBill);
        // The table and the sale type are handed over as JSON text and the guest cover as a number
        // in text form, so whoever reads these arguments has to parse them.
        QCOMPARE(args.value(QStringLiteral("table")).toString(), json::dump(t1.toJson()));
        QCOMPARE(args.value(QStringLiteral("saleType")).toString(),
            json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        QCOMPARE(args.value(QStringLiteral("guestCover")).toString(), QString::number(held.guest_cover.value_or(0)));

        // A bill without an id opens a new bill in the sale screen.
        ui().reset();
        ui().navigate(table_plan_routes::chooseBill, {});
        // Without an id the same call chooses the other route, and a missing guest cover is passed
        // as "0" rather than as an empty text.
        SaleModel unsaved;
        unsaved.guest_cover = std::nullopt;
        c->onSmallScreenSalePressed(unsaved, t1);
        QCOMPARE(ui().routeStack(), QStringList { table_plan_routes::sale });
        QCOMPARE(ui().lastOpened(table_plan_routes::sale)->args.value(QStringLiteral("guestCover")).toString(),
            QStringLiteral("0"));
    }

    // --- the table editors

    void theListEditorListsEveryTableByRoomThenSortOrder()
    {
        // Both orders are mixed up on purpose: Terrace comes before Main, and in each room the
        // table with sort order 2 comes before the one with 1.
        const std::vector<TableGroupModel> rooms {
            group(2, QStringLiteral("Terrace"),
                { table(21, QStringLiteral("Terrace"), QStringLiteral("P2"), 2),
                    table(22, QStringLiteral("Terrace"), QStringLiteral("P1"), 1) }),
            group(1, QStringLiteral("Main"),
                { table(11, QStringLiteral("Main"), QStringLiteral("T2"), 2),
                    table(12, QStringLiteral("Main"), QStringLiteral("T1"), 1) }),
        };
        auto *c = Registry::instance().put<TableModifyController>();
        QCOMPARE(c->tableShapes(), QStringList({ QStringLiteral("Rectangle"), QStringLiteral("Circle") }));
        // Set to another value first, to show that assigning the rooms puts the field back to 60.
        c->applyAllWidth = QStringLiteral("90");
        c->onAssignTableGroup(rooms);
        QCOMPARE(c->applyAllWidth(), QStringLiteral("60"));
        QCOMPARE(c->tableGroups().size(), size_t(3));
        QCOMPARE(c->tableGroups()[0].table_group_name_en.value_or(QString()), QStringLiteral("All"));
        QVERIFY(c->tableGroups()[0].is_selected);
        // Under "All" the tables come room by room, Main first, and by sort order within a room,
        // whatever the order they were given in.
        QCOMPARE(names(*c), QStringList({ "T1", "T2", "P1", "P2" }));

        // A room lists its own tables and apply-all changes only those.
        c->onTableGroupPressed(c->tableGroups()[1]);
        QCOMPARE(names(*c), QStringList({ "P1", "P2" }));
        c->applyAllWidth = QStringLiteral("120");
        c->applyAllShape = QStringLiteral("Circle");
        c->onApplyAllPressed();
        QCOMPARE(c->getTable(0).width.value_or(-1), 120.0);
        QCOMPARE(c->getTable(0).shape.value_or(QString()), QStringLiteral("Circle"));
        // Back to "All", where row 0 is T1 of Main. It still has 60, so the 120 reached only the
        // room that was selected.
        c->onTableGroupPressed(c->tableGroups()[0]);
        QCOMPARE(c->getTable(0).width.value_or(-1), 60.0); // T1
        QCOMPARE(c->getTable(0).shape.value_or(QString()), QStringLiteral("Rectangle"));

        // A row typed "abc" has no width; the edited rooms go back without "All"; the plan's are untouched.
        c->onRowValueChanged(1, QStringLiteral("width"), QStringLiteral("abc"));
        QVERIFY(!c->getTable(1).width);
        const std::vector<TableGroupModel> edited = c->editedTableGroups();
        QCOMPARE(edited.size(), size_t(2));
        // The first room returned is Terrace with id 2: the given order is kept and only the added
        // "All" is left out.
        QCOMPARE(edited[0].id.value_or(0), 2);
        // This is P2, which the apply-all set to 120 in the editor. The caller's own list still
        // says 60, so the controller edits copies.
        QCOMPARE(rooms[0].tables[0].width.value_or(-1), 60.0);
        QCOMPARE(rooms[0].tables[0].shape.value_or(QString()), QStringLiteral("Rectangle"));

        // No room at all: only "All", no rows.
        c->onAssignTableGroup({});
        QCOMPARE(c->tableGroups().size(), size_t(1));
        QCOMPARE(c->getItemCount(), 0);
    }

    void applyAllIgnoresWhatIsNoSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("negative") << "-5";
    }
    void applyAllIgnoresWhatIsNoSize()
    {
        QFETCH(QString, text);
        auto *c = Registry::instance().put<TableModifyController>();
        // One table has a width of 75 and the other has none, so the test sees both an existing
        // size being overwritten and a missing one being filled in.
        c->onAssignTableGroup({ group(1, QStringLiteral("Main"),
            { table(1, QStringLiteral("Main"), QStringLiteral("T1"), 1, 75),
                table(2, QStringLiteral("Main"), QStringLiteral("T2"), 2, std::nullopt) }) });
        // The same text goes into both size fields, and the empty shape stands for none chosen, so
        // this apply-all has nothing it may change.
        c->applyAllWidth = text;
        c->applyAllHeight = text;
        c->applyAllShape = QString();
        c->onApplyAllPressed();
        QCOMPARE(c->getTable(0).width.value_or(-1), 75.0);
        // The table without a width still has none: a refused text is not replaced by a default.
        QVERIFY(!c->getTable(1).width);
        QCOMPARE(c->getTable(0).height.value_or(-1), 60.0);
        QCOMPARE(c->getTable(0).shape.value_or(QString()), QStringLiteral("Rectangle"));
    }

    void theSingleEditorChangesOnlySizeAndShape()
    {
        TableModel t = tableNamed(QStringLiteral("T1"));
        t.width = 80;
        t.height = 70;
        // A position of its own lets the comparison at the end notice if the editor drops or
        // resets it.
        t.position_x_percent = 0.25;
        auto *c = Registry::instance().put<TableModifyController>();
        c->onInitState(t);
        c->onValuechanged(QStringLiteral("width"), QStringLiteral("abc"));
        // A text that is no number, or an empty one, counts as 0 here, unlike in a row of the list
        // editor, where it leaves the table without a width.
        QCOMPARE(c->tableCopy().width.value_or(-1), 0.0);
        c->onValuechanged(QStringLiteral("width"), QString());
        QCOMPARE(c->tableCopy().width.value_or(-1), 0.0);
        c->onValuechanged(QStringLiteral("width"), QStringLiteral("140"));
        // 20 is accepted while editing and corrected only on confirm, so a user can type a larger
        // number digit by digit.
        c->onValuechanged(QStringLiteral("height"), QStringLiteral("20"));
        c->onShapeChanged(QStringLiteral("Circle"));
        QCOMPARE(c->table().width.value_or(-1), 80.0); // nothing reaches the table before confirm
        // The changes were collected in tableCopy; confirming returns them as a finished table,
        // with the height of 20 raised to 60 and the width of 140 kept.
        const TableModel confirmed = c->onConfirmPressed();
        QCOMPARE(confirmed.width.value_or(-1), 140.0);
        QCOMPARE(confirmed.height.value_or(-1), 60.0); // 30 or less would leave the table out of reach
        QCOMPARE(confirmed.shape.value_or(QString()), QStringLiteral("Circle"));
        // Built from the original with just the three edited fields replaced. Comparing the whole
        // JSON shows that the position, the name and the rest came through unchanged.
        TableModel expected = t;
        expected.width = 140;
        expected.height = 60;
        expected.shape = QStringLiteral("Circle");
        JCOMPARE(confirmed.toJson(), expected.toJson());
    }
};

// As the class with Q_OBJECT stands in this source file, its .moc has to be included after it.
ORLIX_REGISTER_GUI_TEST(TstTablePlanBills)
#include "tst_table_plan_bills.moc"
