// Settling a bill: the checks and the permission before the payment dialog, the settle rule, the
// closed save with its payments, the prints, drawer and history that follow it (as the back office
// received them), a failed save that leaves the bill unpaid, quick payment and the total-only dialog.

#include "core/app/money_precision.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/languages/language.h"
#include "core/services/websocket_services/customer_display_server.h"
#include "core/services/websocket_services/my_socket_service.h"
#include "fake_display.h"
#include "sale_fixture.h"
#include "wait_until.h"

#include <QDir>
#include <QTemporaryDir>

using namespace sale_fixture;

namespace {

// Builds the exact bytes of a screen switch. The tests compare whole frames, so the order of the
// keys and the lack of spaces are part of the expectation. The name is inserted without escaping
// and must not contain quotes or backslashes.
QByteArray screenFrame(const QString &screen)
{
    return "{\"type\":\"switchScreen\",\"data\":[{\"name\":\"switchScreen\",\"value\":\"" + screen.toUtf8() + "\"}]}";
}

// The value a frame carries, decoded.
Json frameValue(const QByteArray &frame)
{
    // The value is itself JSON text held in a string, so it takes two parses: one for the frame
    // and one for what it carries.
    return json::parse(str(json::parse(frame)["data"][0]["value"]));
}

} // namespace

// Each test opens a bill on a new SaleStation, puts payments straight into the controller and
// presses pay. The outcome is then read from three places: the requests the back office recorded,
// the fake UI's dialogs, routes and snackbars, and the controller. run() covers the press up to
// its save, while work that follows may need settle() or a wait before it can be counted.
class TstSalePayment : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;

    // Opens the stored dine-in bill on table T1. The result can be null, so the callers check it
    // before use.
    SaleController *openBill()
    {
        return station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")));
    }
    // The bill's whole total entered as one cash payment, as the payment entry leaves it.
    void enterFullPayment(SaleController *c)
    {
        // The total is read at this moment and taken unrounded. A test that changes the bill has
        // to do so before calling this, or the payment no longer matches.
        c->payments = std::vector<SalePaymentModel> { cashPayment(c->sale().get_total_amount()) };
        c->paymentBalance = 0.0;
    }
    // Position of the first request to a path in the order the back office received them, or -1
    // when there is none. Comparing two positions tells which request came first.
    int indexOf(const QString &path, int from = 0) const
    {
        const auto all = station->bo->requests();
        for (int i = from; i < all.size(); ++i) {
            if (all[i].path == path)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        App::isPrintOnLocal = false; // print requests go to the back office, where they can be seen
        // App's fields are static and outlive the station, so the flag is cleared before a test
        // and again after it. A value left by an earlier settle would otherwise make a refused
        // payment look done.
        App::isPaymentDone = false;
    }
    void cleanup()
    {
        station.reset();
        App::isPaymentDone = false;
    }

    // The press decides on the bill it posts, with the payments entered, whatever the page last worked out (here it
    // still says nothing is left): it settles only when nothing shows as remaining, the bill's amount due as shown
    // (15.59 of 15.5925) less the payments' sum as shown. A cent shown is a cent to pay.
    void theRemainingAmountMustBeSettled_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("settles");
        QTest::newRow("the amount due as shown") << 15.59 << true;
        QTest::newRow("the total as it is") << 15.5925 << true;
        // The sum of the two doubles need not equal 15.59 exactly. Comparing raw values could
        // leave a tiny remainder and refuse a bill that is fully paid.
        QTest::newRow("15.58 and 0.01 added up, a binary hair under 15.59") << 15.58 + 0.01 << true;
        QTest::newRow("15.585 shows 15.59") << 15.585 << true;
        QTest::newRow("a cent over") << 15.60 << true;
        // Shown as 15.58, it leaves 15.59 - 15.58 = 0.01 to pay, although the raw gap to 15.59 is
        // only 0.0051.
        QTest::newRow("15.5849 shows 15.58: a cent to pay") << 15.5849 << false;
        QTest::newRow("a cent short") << 15.58 << false;
        // This pays 9.0925, shown as 9.09, and leaves 6.50 open.
        QTest::newRow("a line's worth short") << 15.5925 - 6.5 << false;
    }
    void theRemainingAmountMustBeSettled()
    {
        QFETCH(double, paid);
        QFETCH(bool, settles);
        SaleController *c = openBill();
        QVERIFY(c);
        // The rows are worked out for this total. If the fixture's bill changes, this fails first
        // and points at the cause.
        QCOMPARE(c->sale().get_total_amount(), 15.5925);
        c->payments = std::vector<SalePaymentModel> { cashPayment(paid) };
        c->paymentBalance = 0.0;
        run(c->onPaymentProcces(QStringLiteral("no_print")));
        // The refusal has to come before anything is posted, so an unsettled bill shows no save at
        // all, not a save with an open balance.
        QCOMPARE(station->saves().size(), settles ? 1 : 0);
        QCOMPARE(App::isPaymentDone, settles);
        if (!settles) {
            const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
            QCOMPARE(shown.kind, SnackbarKind::Warning);
            QCOMPARE(shown.title, translate(QStringLiteral("warning")));
            QCOMPARE(shown.message, translate(QStringLiteral("remaining_amount_cannot_more_than_zero")));
            // Refused before anything closed: the entries stay for the rest to be added.
            QCOMPARE(c->payments().size(), std::size_t(1));
        }
    }

    void aSettleSavesTheBillClosedThenPrintsOpensTheDrawerAndRecordsIt_data()
    {
        QTest::addColumn<QString>("option");
        // The prints are listed as a set: they are sorted before they are compared, so their order
        // here means nothing.
        QTest::addColumn<QStringList>("prints");
        QTest::addColumn<QString>("history");
        // The bill has a parked line and server setting 82 is "1": the park-item receipt goes with the receipt.
        QTest::newRow("print") << "print"
                               << QStringList { "print_to_kitchen", "print_receipt", "print_park", "open_cashdrawer" }
                               << "Payment Print";
        // Leaving out the receipt also leaves out the park receipt, but the kitchen print and the
        // drawer still go out.
        QTest::newRow("no print") << "no_print" << QStringList { "print_to_kitchen", "open_cashdrawer" }
                                  << "Payment No Print";
    }
    void aSettleSavesTheBillClosedThenPrintsOpensTheDrawerAndRecordsIt()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, prints);
        QFETCH(QString, history);
        SaleController *c = openBill();
        QVERIFY(c);
        const double total = c->sale().get_total_amount();
        enterFullPayment(c);
        // The name is set directly because this test skips the payment button, where the
        // permission is checked. It must come back as closed_by in the saved bill.
        App::authUserName = QStringLiteral("sokha");
        // The press normally comes from this dialog, so it is opened by hand to let the test see
        // that the press closes it.
        station->fakeUi().showDialog(sale_payment_dialog::name, {});
        run(c->onPaymentProcces(option));

        QVERIFY(!station->fakeUi().isDialogOpen());
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        JCOMPARE(body["status_id"], Json(4));
        JCOMPARE(body["is_closed"], Json(true));
        QCOMPARE(str(body["closed_by"]), QStringLiteral("sokha"));
        QCOMPARE(str(body["closed_station_id"]), QString::fromLatin1(backoffice::kStationId));
        // One payment entered means one payment posted, with its unrounded amount, so the figure
        // equals the bill's total exactly.
        QCOMPARE(body["sale_payments"].size(), size_t(1));
        QCOMPARE(body["sale_payments"][0]["payment_amount"].get<double>(), total);

        // The prints and the history may still be on their way when the press returns, so they are
        // counted only after this wait.
        QVERIFY(station->settle());
        QStringList sent = station->printActions();
        // Both lists are sorted because the test does not fix the order in which the print
        // requests arrive.
        sent.sort();
        QStringList expected = prints;
        expected.sort();
        QCOMPARE(sent, expected);
        // A request that carries a sale_id must name this bill. One without the key is compared
        // with an empty string and passes.
        for (const auto &r : station->bo->requestsTo(QStringLiteral("PrintRequest")))
            QCOMPARE(str(r.json()["sale_id"]), r.json().contains("sale_id") ? kOpenBill : QString());
        const Json entry = station->history(history);
        QVERIFY(!entry.is_null());
        // The entry keeps its payments as text, not as an array, so the test searches the string.
        QVERIFY(str(entry["sale_payments"]).contains(QStringLiteral("received")));
        // The save is waited for; the prints, the drawer and the history only follow it.
        const int saved = indexOf(QStringLiteral("Sale/Save"));
        // This check gives the next two their meaning. With the save at -1 they would accept a
        // request at any position, and once it is at 0 or above, a print or history request that
        // never came gives -1 and fails them.
        QVERIFY(saved >= 0);
        QVERIFY(indexOf(QStringLiteral("PrintRequest")) > saved);
        QVERIFY(indexOf(QStringLiteral("History/Save")) > saved);

        QVERIFY(App::isPaymentDone);
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen)); // table mode: back to the plan
        QCOMPARE(c->sale().status_id.value_or(0), 4);
        const FakeUi::Snack done = station->fakeUi().lastSnackbar();
        QCOMPARE(done.kind, SnackbarKind::Success);
        QCOMPARE(done.title, translate(QStringLiteral("payment")));
        QCOMPARE(done.message, translate(QStringLiteral("payment")) + u' ' + translate(QStringLiteral("success")));
    }

    // Printing to the watcher folder finishes at once; the payment entry still names the cashier.
    void theHistoryNamesTheCashierWhenPrintingLocally()
    {
        // The folder is deleted when the test leaves this scope, so the files have to be counted
        // inside it.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // This overrides what init() set, and the init() of the next test sets it back.
        App::isPrintOnLocal = true;
        App::localPath = folder.path();
        SaleController *c = openBill();
        QVERIFY(c);
        enterFullPayment(c);
        App::authUserName = QStringLiteral("sokha");
        run(c->onPaymentProcces(QStringLiteral("print")));
        // Four files, as many as the print actions the "print" option sends to the back office in
        // the test above.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 4);
        QCOMPARE(str(station->history(QStringLiteral("Payment Print"))["created_by"]), QStringLiteral("sokha"));
        // The park receipt gets a history entry of its own beside the payment's.
        QVERIFY(!station->history(QStringLiteral("Re-Print Park Item")).is_null());
    }

    void aFailedClosedSaveLeavesTheBillOpenAndUnpaid()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        enterFullPayment(c);
        // The whole bill is kept as text, so one comparison after the failure covers every field
        // that is serialised, including the status and the closing fields set for the save.
        const QString before = json::dump(c->sale().toJson());
        // Only the next save is made to fail. A second save would go through, which is why the
        // count of 1 at the end shows that the late press posted nothing.
        station->bo->failNext(QStringLiteral("Sale/Save"),
            BackOffice::Fault::withStatus(500, QByteArrayLiteral("{\"message\":\"bill_is_locked\"}")));
        run(c->onPaymentProcces(QStringLiteral("print")));

        // The failed request is counted too: it reached the back office and was answered with an
        // error.
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(!App::isPaymentDone);
        QCOMPARE(json::dump(c->sale().toJson()), before);
        // The dialog closed with the press, and what it entered went with it.
        QVERIFY(c->payments().empty());
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        QVERIFY(!c->isLoading());
        QVERIFY(station->settle());
        // Nothing that follows a payment may happen here: a receipt, an open drawer or a history
        // entry would stand for money that was not booked.
        QVERIFY(station->printActions().isEmpty());
        QVERIFY(station->bo->requestsTo(QStringLiteral("History/Save")).isEmpty());
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(shown.kind, SnackbarKind::Error);
        QCOMPARE(shown.title, translate(QStringLiteral("payment")));

        // A late press of the closed dialog's button has nothing to settle the bill with, and posts nothing.
        station->fakeUi().finishSnackbars();
        // The payments are empty by now, so the sum paid is 0 and the full 15.59 remains. The
        // press ends in the same warning as a payment that is too small.
        run(c->onPaymentProcces(QStringLiteral("print")));
        QVERIFY(station->settle());
        QCOMPARE(station->saves().size(), 1);
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("remaining_amount_cannot_more_than_zero")));
    }

    void aLostPrintIsReportedInsteadOfSuccess()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        enterFullPayment(c);
        // The fault is set for the path and not for one request, since a settle with the receipt
        // sends several print requests.
        station->bo->setFault(QStringLiteral("PrintRequest"), BackOffice::Fault::withStatus(500));
        run(c->onPaymentProcces(QStringLiteral("print")));
        QCOMPARE(station->saves().size(), 1);
        // The bill is saved by the time the print fails, so the payment stands and only the
        // message changes from success to a print error.
        QVERIFY(App::isPaymentDone);
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(shown.kind, SnackbarKind::Error);
        QCOMPARE(shown.title, translate(QStringLiteral("print")));
        QCOMPARE(shown.message, translate(QStringLiteral("print_error")));
    }

    void aSecondPressWhileSettlingPostsNothing()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        enterFullPayment(c);
        // Holding back the answer to the save keeps the first press busy long enough for the
        // second to arrive in the middle of it.
        station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::delay(300));
        // Both presses are started without run(), which would wait for the first to finish before
        // the second began.
        c->onPaymentProcces(QStringLiteral("print"));
        c->onPaymentProcces(QStringLiteral("print"));
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        QVERIFY(station->settle());
        QCOMPARE(station->saves().size(), 1);
        // A second pass through the settle would also show up here as another open drawer, even if
        // its save had been dropped.
        QCOMPARE(station->printActions().count(QStringLiteral("open_cashdrawer")), 1);
    }

    void inCounterModeTheScreenStaysWithANewBill()
    {
        // Setting 99 at "0" selects counter mode, where no table is needed: the bill is opened
        // with an empty TableModel.
        setSetting(99, QStringLiteral("0"));
        SaleController *c = station->openSale(kTakeawayBill, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        enterFullPayment(c);
        run(c->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        // The flag turns false once the new bill has taken the place of the paid one. That can
        // happen after the press returns, so reading the lines at once could still show the old
        // bill.
        QVERIFY(QTest::qWaitFor([&] { return !c->isSaleSaved(); }, 10000));
        QVERIFY(c->sale().get_sale_products().empty());
    }

    // Counter mode keeps the screen: the customer display shows what the paid bill came to as soon as it is
    // saved, and the next bill once that one takes a line. Leaving before that keeps the summary up.
    void inCounterModeTheDisplayShowsThePaymentThenTheNextBill_data()
    {
        QTest::addColumn<bool>("nextLine");
        QTest::newRow("the next bill takes a line") << true;
        QTest::newRow("the cashier leaves at once") << false;
    }
    void inCounterModeTheDisplayShowsThePaymentThenTheNextBill()
    {
        QFETCH(bool, nextLine);
        setSetting(99, QStringLiteral("0"));
        // The feature is switched on before the server and the bill, as this test needs the frames
        // from the opening of the bill onwards.
        setFeature(QStringLiteral("CDS"), true);
        CustomerDisplayServer server;
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // The display asks the server which one it got.
        QVERIFY(server.listen(0));
        FakeDisplay display(server.port());
        QVERIFY(display.waitConnected());
        // A connected display is not enough: the server has to have listed the client as well
        // before the bill is opened, or its first frames could be lost.
        QVERIFY(waitUntil([] { return App::socketClientList.size() == 1; }, 3000));
        // The configuration frame comes first and is taken off here. The checks below read frames
        // one by one in order, so a frame left in the queue would shift them all.
        QVERIFY(display.takeConfigFrame());

        SaleController *c = station->openSale(kTakeawayBill, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(c);
        QCOMPARE(display.takeFrame(), screenFrame(QStringLiteral("sale")));
        QVERIFY(display.takeFrame().startsWith("{\"type\":\"sale\""));
        const double total = c->sale().get_total_amount();
        // The customer hands over 5 more than the total and gets 5 back, so the received, paid and
        // change figures on the display all have to differ in the right way.
        SalePaymentModel given = cashPayment(total + 5);
        given.change_amount = 5;
        c->payments = std::vector<SalePaymentModel> { given };
        c->paymentBalance = 0.0;
        run(c->onPaymentProcces(QStringLiteral("no_print")));

        QCOMPARE(display.takeFrame(), screenFrame(QStringLiteral("payment")));
        const QByteArray summary = display.takeFrame();
        QVERIFY(summary.startsWith("{\"type\":\"salePayment\""));
        const Json paid = frameValue(summary);
        // The paid amount is compared with the bill as the back office stored it, so the display
        // must agree with the saved bill.
        QCOMPARE(paid["paid_amount"].get<double>(),
            SaleModel::fromJson(station->storedBill(kTakeawayBill)).get_paid_amount());
        QCOMPARE(paid["change_amount"].get<double>(), 5.0);
        QCOMPARE(paid["receive_amount"].get<double>(), total + 5);
        // The new bill must be in place before the next step. A product pressed too early could
        // still meet the paid bill.
        QVERIFY(QTest::qWaitFor([&] { return !c->isSaleSaved(); }, 10000));

        if (nextLine) {
            run(c->onMenuProductPressed(2, product(103)));
            // The screen switches back to the sale only now, with the first line. The bill that
            // follows has just that one line, so nothing of the paid bill is carried over.
            QCOMPARE(display.takeFrame(), screenFrame(QStringLiteral("sale")));
            QCOMPARE(frameValue(display.takeFrame())["sale_products"].size(), size_t(1));
        }
        // Removing the controller from the registry stands for leaving the sale screen, and it is
        // what may send a last frame.
        Registry::instance().remove<SaleController>();
        // What the close sent comes before this marker: the idle screen after a new line, nothing at once.
        MySocketService::onCDSChangeScreen(QStringLiteral("marker"));
        // The marker makes silence testable without waiting for a timeout. Sale frames are
        // skipped, and the first other frame is either the idle screen sent by the close or the
        // marker, which proves that the close sent no screen switch.
        QByteArray next = display.takeFrame();
        while (next.startsWith("{\"type\":\"sale\""))
            next = display.takeFrame();
        if (nextLine)
            QCOMPARE(next, screenFrame(QString()));
        else
            QCOMPARE(next, screenFrame(QStringLiteral("marker")));
        // The client list is static and would still hold this display in the next data row, where
        // the wait for exactly one client would then go wrong.
        App::socketClientList.clear();
    }

    // A receipt opened for editing: once paid, the receipt detail shows the bill as saved.
    void anEditedReceiptIsReloadedInItsDetail()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        // The flag marks the bill as a receipt reopened for editing. With it the settle hands over
        // to the receipt detail, which the checks below expect to find registered.
        c->isEdit = true;
        enterFullPayment(c);
        run(c->onPaymentProcces(QStringLiteral("no_print")));
        QCOMPARE(station->saves().size(), 1);
        QVERIFY(Registry::instance().isRegistered<SaleReceiptDetailController>());
        SaleReceiptDetailController *detail = Registry::instance().find<SaleReceiptDetailController>();
        // The detail loads the bill on its own, so its fields are read only after the loading has
        // ended.
        QVERIFY(QTest::qWaitFor([&] { return !detail->isLoading(); }, 10000));
        QCOMPARE(detail->sale().id.value_or(QString()), kOpenBill);
        QCOMPARE(detail->sale().status_id.value_or(0), 4);
        // The registry is shared by the whole process. A controller left in it would outlive this
        // test's station and be found by later tests.
        Registry::instance().remove<SaleReceiptDetailController>();
    }

    void onThePhoneTheSettleClosesThePaymentScreens_data()
    {
        QTest::addColumn<bool>("tableMode");
        QTest::addColumn<QStringList>("left");
        // Table mode closes the payment screen and the sale screen of a saved bill; at the counter the sale screen
        // stays for the next bill (tst_sale_paid_pages walks every road).
        QTest::newRow("table mode, saved bill") << true << QStringList { "TablePlanScreen" };
        QTest::newRow("counter mode") << false << QStringList { "TablePlanScreen", "SaleScreen" };
    }
    void onThePhoneTheSettleClosesThePaymentScreens()
    {
        QFETCH(bool, tableMode);
        QFETCH(QStringList, left);
        setSetting(99, tableMode ? QStringLiteral("1") : QStringLiteral("0"));
        // The routes are stacked as on the phone: the table plan, then the sale screen opened with
        // the bill, then the payment screen on top. The settle has to take off the right number of
        // them.
        station->fakeUi().navigate(sale_routes::tablePlanScreen, {});
        SaleController *c = openBill();
        QVERIFY(c);
        station->fakeUi().navigate(QStringLiteral("SalePaymentScreen"), {});
        enterFullPayment(c);
        run(c->onPaymentProcces(QStringLiteral("no_print"), false, true));
        // The whole stack is compared in order, so both a screen left open and one closed too many
        // fail.
        QCOMPARE(station->fakeUi().routeStack(), left);
    }

    // --- the payment button and quick payment

    void theChecksComeBeforeThePaymentDialog_data()
    {
        // The name picks the preparation further down. "open" has none there: the bill as it is
        // stored already has the parked line and lacks the customer.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // "" : no warning
        QTest::addColumn<bool>("dialog");
        QTest::newRow("payable") << "with customer"
                                 << ""
                                 << "" << true;
        QTest::newRow("negative total") << "negative"
                                        << "payment"
                                        << "you_cannot_proccess_payment_on_amount_less_than_zero" << false;
        QTest::newRow("check-in before check-out") << "check-in"
                                                   << "payment"
                                                   << "please_check_out" << false;
        QTest::newRow("parked line without a customer") << "open"
                                                        << "require"
                                                        << "require customer" << false;
        // An empty bill is turned away silently: neither the dialog nor a warning appears.
        QTest::newRow("new bill without lines") << "new"
                                                << ""
                                                << "" << false;
        QTest::newRow("no payment permission") << "waiter"
                                               << "permission"
                                               << "you_do_not_have_permission_to_perform_this_action" << false;
    }
    void theChecksComeBeforeThePaymentDialog()
    {
        QFETCH(QString, bill);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, dialog);
        // An empty id opens a new bill without lines, while the other cases start from the stored
        // one.
        SaleController *c = bill == QLatin1String("new") ? station->openSale(uuid::kEmpty,
                                tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")))
                                                         : openBill();
        QVERIFY(c);
        if (bill == QLatin1String("with customer"))
            c->sale.update(
                [](SaleModel &b) { b.customer_id = QStringLiteral("c0000001-0000-4000-8000-000000000001"); });
        if (bill == QLatin1String("negative"))
            c->sale.update([](SaleModel &b) {
                // Turning the sign of every line's price brings the total below zero without
                // changing the number of lines.
                for (SaleProductModel &l : b.get_sale_products())
                    l.price = -l.price;
            });
        if (bill == QLatin1String("check-in")) {
            // The case takes both flags: a table that requires check-in and a bill that is not
            // checked out.
            c->table.update([](TableModel &t) { t.require_check_in = true; });
            c->sale.update([](SaleModel &b) { b.is_checked_out = false; });
        }
        if (bill == QLatin1String("waiter")) {
            // The customer is set so that the check for the parked line passes and the permission
            // is what stops the press.
            c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("c1"); });
            for (const UserModel &u : App::userList) {
                if (u.username == QStringLiteral("dara"))
                    App::makeOrderUser = u;
            }
        }
        run(c->onPaymentPressed());
        const FakeUi::Opened *opened = station->fakeUi().lastOpened(sale_payment_dialog::name);
        QCOMPARE(opened != nullptr, dialog);
        if (dialog) {
            QCOMPARE(
                opened->args.value(sale_payment_dialog::argTitle).toString(), translate(QStringLiteral("payment")));
            QCOMPARE(App::authUserName, QStringLiteral("sokha"));
        }
        if (message.isEmpty()) {
            QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
            return;
        }
        QStringList words;
        // The message column holds one or more translation keys separated by spaces. "require
        // customer" is two keys translated on their own and joined again, while a key with
        // underscores has no space and stays whole.
        for (const QString &w : message.split(u' '))
            words.append(translate(w));
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(shown.kind, SnackbarKind::Warning);
        QCOMPARE(shown.title, translate(title));
        QCOMPARE(shown.message, words.join(u' '));
    }

    // The dialog's buttons settle with and without the receipt.
    void theDialogsButtonsSettle()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        // The bill has a parked line, so without a customer the payment dialog would not open.
        c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("c1"); });
        run(c->onPaymentPressed());
        const FakeUi::Opened *opened = station->fakeUi().lastOpened(sale_payment_dialog::name);
        QVERIFY(opened);
        enterFullPayment(c);
        // The dialog's argument is the callback behind its button, and calling it is the press. It
        // returns before the settle is through, so the test waits for the flag.
        opened->args.value(sale_payment_dialog::argOnPaymentWithoutPrint).value<UiCallback>()();
        QVERIFY(QTest::qWaitFor([&] { return App::isPaymentDone; }, 10000));
        QVERIFY(!station->history(QStringLiteral("Payment No Print")).is_null());
    }

    // A quick payment pays what is left in cash of the main currency: a payment the bill already holds (a
    // receipt reopened for editing, a merge that carried its source's payment) is not paid again, else the
    // drawer and the reports would count that cash twice.
    void aQuickPaymentPaysTheBalanceInMainCashAndPrints_data()
    {
        QTest::addColumn<double>("held");
        QTest::newRow("nothing paid yet") << 0.0;
        QTest::newRow("5 paid already") << 5.0;
        // The bill holds 15.5925 - 0.01 = 15.5825, shown as 15.58. That leaves one cent, the
        // smallest balance a quick payment can still pay.
        QTest::newRow("all but a cent paid already") << -0.01;
    }
    void aQuickPaymentPaysTheBalanceInMainCashAndPrints()
    {
        QFETCH(double, held);
        SaleController *c = openBill();
        QVERIFY(c);
        c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("c1"); });
        const double total = c->sale().get_total_amount();
        // A negative figure: all of the total but that much.
        const double paid = held < 0 ? total + held : held;
        // With nothing held the list of payments is left alone, so no payment of 0 slips in and
        // the posted bill has one payment, not two.
        if (paid > 0) {
            c->sale.update(
                [paid](SaleModel &b) { b.sale_payments = std::vector<SalePaymentModel> { cashPayment(paid) }; });
        }
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(c->onQuickPaymentPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("quick_payment")));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("are_you_sure_to_quick_pay")));
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        const Json payments = body["sale_payments"];
        // A payment already held is kept and the quick one is added behind it, which is why the
        // checks below look at the last entry. With 5 held, that entry is 15.59 - 5 = 10.59.
        QCOMPARE(payments.size(), size_t(paid > 0 ? 2 : 1));
        // The balance as shown: the shown total less the shown paid, in cents (15.59 of 15.5925).
        QCOMPARE(payments.back()["payment_amount"].get<double>(),
            money_precision::shownInMain(total) - money_precision::shownInMain(paid));
        JCOMPARE(payments.back()["payment_type_id"], Json(1));
        // The sums are compared as money, not as doubles: paying the shown 15.59 leaves 0.0025 of
        // 15.5925, which counts as nothing.
        QVERIFY(money_precision::sameAmount(body["paid_amount"].get<double>(), total));
        QVERIFY(money_precision::isNothingInMain(body["balance"].get<double>()));
        QVERIFY(station->settle());
        QVERIFY(station->printActions().contains(QStringLiteral("print_receipt")));
    }

    void aQuickPaymentWithoutMainCashSavesNothing()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        c->sale.update([](SaleModel &b) { b.customer_id = QStringLiteral("c1"); });
        // Every payment type in currency 1 is taken out, so the quick payment finds none to book
        // the cash under. It must stop there and not fall back on another currency.
        std::erase_if(App::paymentTypeList, [](const PaymentTypeModel &t) { return t.currency_id == 1; });
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(c->onQuickPaymentPressed());
        QCOMPARE(station->saves().size(), 0);
        const FakeUi::Snack shown = station->fakeUi().lastSnackbar();
        QCOMPARE(shown.title, translate(QStringLiteral("error")));
        QCOMPARE(shown.message, translate(QStringLiteral("payment_type_have_problem")));
    }

    // Only currencies that say they are not the main one are listed after the main total.
    void theTotalOnlyDialogListsTheOtherCurrencies()
    {
        SaleController *c = openBill();
        QVERIFY(c);
        // Its flag for the main currency stays unset, so it does not say which kind it is. Such a
        // currency must not be listed.
        CurrencyModel unsure;
        unsure.id = 9;
        unsure.exchange_rate = 2.0;
        App::currencyList.push_back(unsure);
        const double total = c->sale().get_total_amount();
        c->onPaymentModalPressed();
        const FakeUi::Opened *opened = station->fakeUi().lastOpened(sale_total_amount_dialog::name);
        QVERIFY(opened);
        QCOMPARE(opened->args.value(sale_total_amount_dialog::argTitle).toString(),
            translate(QStringLiteral("total_amount")));
        const QVariantList totals = opened->args.value(sale_total_amount_dialog::argTotals).toList();
        // The main total and the one in riel; the added currency would have made it three. The
        // riel figure starts from the shown total, so 15.59 x 4100 = 63919 is expected, where the
        // unrounded 15.5925 would give 63929.25.
        QCOMPARE(totals.size(), 2);
        QCOMPARE(totals[0].toMap().value(sale_total_amount_dialog::argText).toString(), App::mainCurrencyFormat(total));
        QVERIFY(totals[0].toMap().value(sale_total_amount_dialog::argIsMain).toBool());
        // The total shown, in riel.
        QCOMPARE(totals[1].toMap().value(sale_total_amount_dialog::argText).toString(),
            App::currencyFormat(2, money_precision::shownInMain(total) * 4100.0));
    }
};

ORLIX_REGISTER_TEST(TstSalePayment)
#include "tst_sale_payment.moc"
