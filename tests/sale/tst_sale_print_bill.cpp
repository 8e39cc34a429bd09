// Print bill, cancel print and delete bill: the gates, the layout choice, the reason, the saves and
// server calls as the back office received them, the print requests and history, and what a failure
// leaves on screen.

#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "sale_fixture.h"

using namespace sale_fixture;

namespace {

// Builds the text a success snackbar should carry: the translated key, a space, then the
// translated "success". Print and cancel show it as it is; deleting shows it with a full stop
// added, which that test appends itself.
QString successOf(const QString &key)
{
    return translate(key) + u' ' + translate(QStringLiteral("success"));
}

} // namespace

// A test opens a bill with open(), calls a handler of the controller, then reads what the station
// took down: the saves, the print requests, the history, the snackbars and the route stack. init()
// starts a fresh station signed in as sokha; tests that need more rights call restart() with admin
// before they change settings or open a bill.
class TstSalePrintBill : public QObject
{
    Q_OBJECT

    std::unique_ptr<SaleStation> station;

    // The sale type is fixed to Dine in, so tests differ by bill and table. Callers check the
    // pointer with QVERIFY, which leaves the test before it is used.
    SaleController *open(const QString &id, const QString &table)
    {
        return station->openSale(id, tableNamed(table), saleTypeNamed(QStringLiteral("Dine in")));
    }
    QList<Json> printed(const QString &action) const { return station->printed(action); }
    // Accepts the note picker with this reason.
    void giveReason(const QString &reason)
    {
        // QVERIFY returns from the function it stands in, here the helper and not the test. The
        // tests that give a reason therefore look for the picker themselves first.
        const FakeUi::Opened *picker = station->fakeUi().lastOpened(note_screen::route);
        QVERIFY(picker);
        // The picker's route arguments carry its accept callback inside a QVariant. Calling it
        // with the reason stands in for the user's choice, and the handler's work goes on from
        // there.
        picker->args.value(note_screen::argOnAccept).value<UiValueCallback>()(reason);
    }
    bool restart(const QString &user)
    {
        // Assigning the new pointer alone would construct the second station while the first still
        // lived, so the old one is destroyed first.
        station.reset(); // one station's stores at a time
        station = std::make_unique<SaleStation>();
        if (!station->startSale(user))
            return false;
        // This flag belongs to App and not to the station, so it is set again at each restart
        // instead of being inherited from an earlier test.
        App::isPrintOnLocal = false;
        return true;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(restart(QStringLiteral("sokha"))); }
    // Qt Test calls this after a failed test too, so a station does not live on into the next one.
    void cleanup() { station.reset(); }

    // --- print bill

    void printingSavesTheBillPrintedAndRequestsItsPrint()
    {
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        run(c->onPrintBillPressed());

        // The save is there as soon as run() returns. The print requests and the history are read
        // further down, after settle() has let the remaining work finish.
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        // Status 3 goes with a printed bill: cancelling the print brings it back to 1, and
        // deleting saves 5.
        JCOMPARE(body["status_id"], Json(3));
        JCOMPARE(body["is_print_invoice"], Json(true));
        // The chosen layout travels as JSON text inside the JSON body, so it is parsed a second
        // time before its name can be read.
        const Json chosen = json::parse(str(body["pos_invoice"]));
        QCOMPARE(str(chosen["receipt_name"]), QStringLiteral("default"));
        QVERIFY(station->settle());
        // Printing the bill also sends one kitchen print, apart from the request for the bill
        // itself.
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), 1);
        const QList<Json> bill = printed(QStringLiteral("print_request_bill"));
        QCOMPARE(bill.size(), 1);
        QCOMPARE(str(bill[0]["sale_id"]), kOpenBill);
        QCOMPARE(str(bill[0]["copies"]), QStringLiteral("1"));
        QVERIFY(!station->history(QStringLiteral("Print Request Bill")).is_null());

        QVERIFY(c->isInvoicePrinted());
        QCOMPARE(c->sale().status_id.value_or(0), 3);
        // Success leaves the sale screen; after a failed save the same screen must still be on the
        // stack.
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        const FakeUi::Snack done = station->fakeUi().lastSnackbar();
        QCOMPARE(done.kind, SnackbarKind::Success);
        QCOMPARE(done.title, translate(QStringLiteral("print_bill")));
        QCOMPARE(done.message, successOf(QStringLiteral("print_bill")));
    }

    void severalLayoutsAreOfferedByDescription()
    {
        // With two layouts the handler ends at the choice and saves nothing. The save waits for
        // one of the dialog's actions to be pressed.
        setSetting(18, layouts(2));
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        run(c->onPrintBillPressed());
        QCOMPARE(station->saves().size(), 0);
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        // Held by value, so the actions stay usable whatever pressing one does to the list of
        // confirms.
        const ConfirmRequest choice = station->fakeUi().confirms[0];
        QCOMPARE(choice.title, translate(QStringLiteral("receipt_list")));
        QCOMPARE(choice.actionLayout, ConfirmRequest::ActionLayout::Column);
        QVERIFY(choice.actions);
        QStringList labels;
        for (const DialogAction &a : *choice.actions)
            labels.append(a.label);
        // Cancel comes after the layouts, so the index of an action is also the index of its
        // layout: action 1 is "Layout 2".
        QCOMPARE(labels, (QStringList { "Layout 1", "Layout 2", translate(QStringLiteral("cancel")) }));

        (*choice.actions)[1].onPressed();
        // A pressed action hands back nothing to run(), so the test polls for the success
        // snackbar, for up to ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        // Action 1 leads to receipt r2 with 2 copies, where the default layout of the first test
        // asks for 1. Both name and copies thus come from the layout picked.
        QCOMPARE(str(json::parse(str(station->lastSaveBody()["pos_invoice"]))["receipt_name"]), QStringLiteral("r2"));
        QCOMPARE(str(printed(QStringLiteral("print_request_bill"))[0]["copies"]), QStringLiteral("2"));
    }

    void whatStopsAPrint_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("warning"); // "" : nothing shown
        QTest::newRow("check-in before check-out") << "check-in"
                                                   << "please_check_out";
        QTest::newRow("no lines") << "no lines"
                                  << "";
        QTest::newRow("no layouts") << "no layouts"
                                    << "";
        QTest::newRow("no permission") << "no permission"
                                       << "you_do_not_have_permission_to_perform_this_action";
    }
    // Two of the gates warn and two stop in silence; in neither case may a save go out. The
    // snackbars are counted, so a silent gate that starts to speak fails as well.
    void whatStopsAPrint()
    {
        QFETCH(QString, setup);
        QFETCH(QString, warning);
        if (setup == QLatin1String("no layouts"))
            setSetting(18, QStringLiteral("[]"));
        // uuid::kEmpty opens a new bill, which has no lines until one is added.
        SaleController *c = setup == QLatin1String("no lines") ? station->openSale(uuid::kEmpty,
                                tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")))
                                                               : open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        if (setup == QLatin1String("check-in")) {
            // The gate looks at table and bill together: the table requires check-in and the bill
            // is not checked out. Both are changed on the controller once the bill is open.
            c->table.update([](TableModel &t) { t.require_check_in = true; });
            c->sale.update([](SaleModel &b) { b.is_checked_out = false; });
        }
        // An empty user holds no permission. It replaces the signed-in one after the bill is open,
        // so that it is the print that gets refused and not the opening.
        if (setup == QLatin1String("no permission"))
            App::makeOrderUser = UserModel {};
        run(c->onPrintBillPressed());
        QCOMPARE(station->saves().size(), 0);
        QCOMPARE(station->fakeUi().snackbars.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QCOMPARE(station->fakeUi().lastSnackbar().message, translate(warning));
    }

    // With server setting 19 another user's PIN opens the way.
    void thePinGateLetsAnAuthorisedUserPrint()
    {
        setSetting(19, QStringLiteral("1"));
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        // The answer is prepared before the press, because the PIN is asked for while the handler
        // works.
        home_fixture::answerPinWith(station->fakeUi(), QString::fromLatin1(backoffice::kManagerPin));
        run(c->onPrintBillPressed());
        const FakeUi::Opened *pin = station->fakeUi().lastOpened(QStringLiteral("authorize"));
        QVERIFY(pin);
        QCOMPARE(pin->args.value(QStringLiteral("permission")).toString(), QStringLiteral("request_print_bill"));
        // The work goes on after the PIN is answered, so the save is waited for even though run()
        // has returned.
        QVERIFY(QTest::qWaitFor([&] { return station->saves().size() == 1; }, 10000));
        QVERIFY(station->settle());
        // sokha is signed in, yet the history names manager: the entry is credited to the user
        // whose PIN opened the way.
        QCOMPARE(str(station->history(QStringLiteral("Print Request Bill"))["created_by"]), QStringLiteral("manager"));
    }

    void aFailedPrintSaveLeavesTheBillAsItWas()
    {
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        // The whole bill is compared as text, so a field that the failed print changed and did not
        // put back shows up, not just the status or the printed flag.
        const QString before = json::dump(c->sale().toJson());
        station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(500));
        run(c->onPrintBillPressed());
        QCOMPARE(json::dump(c->sale().toJson()), before);
        QVERIFY(!c->isInvoicePrinted());
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        // Settling first gives a late print request time to arrive; without it the empty list
        // below would prove little.
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("PrintRequest")).isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("print_bill")));
    }

    // --- cancel print

    void cancellingAPrintReopensTheBillWithTheReasonInItsHistory()
    {
        // sokha lacks the right to cancel a print, as the permission test below shows, so this one
        // runs as admin.
        QVERIFY(restart(QStringLiteral("admin")));
        SaleController *c = open(kPrintedBill, QStringLiteral("T2"));
        QVERIFY(c);
        QVERIFY(c->isInvoicePrinted());
        run(c->onCancelPrintBillPressed());
        const FakeUi::Opened *picker = station->fakeUi().lastOpened(note_screen::route);
        QVERIFY(picker);
        // The reasons offered come from a note category of their own: 8 for cancelling a print, 6
        // for deleting a bill.
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 8);
        QVERIFY(picker->args.value(note_screen::argIsRequired).toBool());
        giveReason(QStringLiteral("Guest orders more"));

        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        const auto call = station->bo->lastRequest(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill);
        QVERIFY(call);
        // The call names the bill in its path and carries no body. The reason reaches the back
        // office through the history entry checked below.
        QVERIFY(call->body.isEmpty());
        QVERIFY(!c->isInvoicePrinted());
        QCOMPARE(c->sale().status_id.value_or(0), 1);
        QCOMPARE(station->fakeUi().routeStack().last(), sale_routes::saleScreen); // the picker is closed
        const Json entry = station->history(QStringLiteral("Cancel Print Bill"));
        QCOMPARE(str(entry["note"]), QStringLiteral("Guest orders more"));
        QCOMPARE(station->fakeUi().lastSnackbar().message, successOf(QStringLiteral("cancel_print_bill")));
    }

    void aFailedCancelKeepsTheBillPrinted()
    {
        QVERIFY(restart(QStringLiteral("admin")));
        // With setting 21 at 0 no reason is asked, so the handler goes on to the server call
        // without the picker.
        setSetting(21, QStringLiteral("0"));
        SaleController *c = open(kPrintedBill, QStringLiteral("T2"));
        QVERIFY(c);
        // The fault is tied to this bill's cancel path and is set once the bill is open, so it
        // meets the cancel itself.
        station->bo->failNext(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill,
            BackOffice::Fault::withStatus(409, QByteArrayLiteral("{\"message\":\"bill_is_locked\"}")));
        run(c->onCancelPrintBillPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 10000));
        QVERIFY(c->isInvoicePrinted());
        QCOMPARE(c->sale().status_id.value_or(0), 3);
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("cancel_print_bill")));
        // History is written for a cancel that succeeded. Settling first makes sure that an entry
        // sent late would be seen.
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("History/Save")).isEmpty());
    }

    void cancelPrintNeedsThePermissionOrAPin_data()
    {
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("own permission missing") << false << false;
        QTest::newRow("manager's PIN") << true << true;
    }
    void cancelPrintNeedsThePermissionOrAPin()
    {
        QFETCH(bool, pin);
        QFETCH(bool, cancelled);
        // Setting 20 decides whether a PIN may stand in for the missing permission. At 0 the
        // cashier's own rights count and the cancel is refused.
        setSetting(20, pin ? QStringLiteral("1") : QStringLiteral("0"));
        setSetting(21, QStringLiteral("0"));
        SaleController *c = open(kPrintedBill, QStringLiteral("T2"));
        QVERIFY(c);
        // The PIN answer is prepared for both rows; in the row without the PIN gate it must make
        // no difference.
        home_fixture::answerPinWith(station->fakeUi(), QString::fromLatin1(backoffice::kManagerPin));
        run(c->onCancelPrintBillPressed());
        // Just the PIN row has work left after run() returns. The refusal is already on screen by
        // then, so the other row goes straight to its checks.
        if (pin)
            QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        QCOMPARE(!c->isInvoicePrinted(), cancelled);
        QCOMPARE(
            station->bo->requestsTo(QStringLiteral("Sale/CancelPrintBill/") + kPrintedBill).size(), cancelled ? 1 : 0);
        if (!pin)
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("permission")));
    }

    // --- delete bill

    void deletingSavesTheBillDeletedWithItsStampsAndReason()
    {
        QVERIFY(restart(QStringLiteral("admin")));
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        // The fake answers the confirmation within the press, so the reason picker is already open
        // when the handler returns.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        c->onDeleteSalePressed();
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("delete_bill")));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("are_you_sure_to_delete_this_sale")));
        const FakeUi::Opened *picker = station->fakeUi().lastOpened(note_screen::route);
        QVERIFY(picker);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 6);
        giveReason(QStringLiteral("Wrong table"));

        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        // Deleting is an ordinary save of the bill with these marks set. The back office gets the
        // full body and not a separate delete call.
        JCOMPARE(body["status_id"], Json(5));
        JCOMPARE(body["is_deleted"], Json(true));
        QCOMPARE(str(body["deleted_by"]), QStringLiteral("admin"));
        QCOMPARE(str(body["deleted_note"]), QStringLiteral("Wrong table"));
        QVERIFY(!str(body["deleted_date"]).isEmpty());
        // A deleted bill also gets the closing stamps, so it is tied to the drawer, shift, working
        // day and station where it was deleted.
        QCOMPARE(str(body["closed_cash_drawer_id"]), QString::fromLatin1(backoffice::kCashDrawerId));
        QCOMPARE(str(body["closed_cashier_shift_id"]), QString::fromLatin1(backoffice::kCashierShiftId));
        QCOMPARE(str(body["closed_working_day_id"]), QString::fromLatin1(backoffice::kWorkingDayId));
        QCOMPARE(str(body["closed_station_id"]), QString::fromLatin1(backoffice::kStationId));
        QVERIFY(station->settle());
        // Two prints go out: the usual kitchen print and one of its own for the deleted bill.
        QCOMPARE(printed(QStringLiteral("print_to_kitchen")).size(), 1);
        QCOMPARE(printed(QStringLiteral("print_deleted_sale_order")).size(), 1);
        QCOMPARE(str(station->history(QStringLiteral("Deleted Sale Order"))["note"]), QStringLiteral("Wrong table"));
        QVERIFY(!station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        QCOMPARE(station->fakeUi().lastSnackbar().message, successOf(QStringLiteral("delete_bill")) + u'.');
    }

    void deleteGatesAndSettings_data()
    {
        QTest::addColumn<bool>("pin"); // setting 27
        QTest::addColumn<bool>("reason"); // setting 28
        QTest::addColumn<bool>("printout"); // setting 112
        QTest::addColumn<int>("confirms");
        QTest::addColumn<QString>("deletedBy");
        // With the PIN there is no confirmation, and the bill is deleted by manager although admin
        // is signed in. Without it there is one confirmation and admin is named.
        QTest::newRow("PIN instead of the confirmation") << true << false << true << 0 << "manager";
        QTest::newRow("no reason, no printout") << false << false << false << 1 << "admin";
    }
    void deleteGatesAndSettings()
    {
        QFETCH(bool, pin);
        QFETCH(bool, reason);
        QFETCH(bool, printout);
        QFETCH(int, confirms);
        QFETCH(QString, deletedBy);
        QVERIFY(restart(QStringLiteral("admin")));
        setSetting(27, pin ? QStringLiteral("1") : QStringLiteral("0"));
        setSetting(28, reason ? QStringLiteral("1") : QStringLiteral("0"));
        setSetting(112, printout ? QStringLiteral("1") : QStringLiteral("0"));
        SaleController *c = open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        home_fixture::answerPinWith(station->fakeUi(), QString::fromLatin1(backoffice::kManagerPin));
        c->onDeleteSalePressed();
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Success) == 1; }, 10000));
        QCOMPARE(station->fakeUi().confirms.size(), confirms);
        const Json body = station->lastSaveBody();
        QCOMPARE(str(body["deleted_by"]), deletedBy);
        // Both rows turn the reason off, so the note stays empty. QCOMPARE treats a null and an
        // empty QString as equal.
        QCOMPARE(str(body["deleted_note"]), QString());
        QVERIFY(station->settle());
        QCOMPARE(printed(QStringLiteral("print_deleted_sale_order")).size(), printout ? 1 : 0);
        // Other history entries may be sent too, so they are counted by title; a comparison that
        // holds adds 1.
        int deletedEntries = 0;
        for (const auto &r : station->bo->requestsTo(QStringLiteral("History/Save")))
            deletedEntries += str(r.json()["title"]) == QStringLiteral("Deleted Sale Order");
        // Setting 112 governs the history entry as well as the printout: at 0 neither is sent, at
        // 1 there is one of each.
        QCOMPARE(deletedEntries, printout ? 1 : 0);
    }

    void whatIsNotDeleted_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("a new bill") << "new";
        QTest::newRow("no permission") << "cashier";
        QTest::newRow("a failed save") << "failed save";
    }
    void whatIsNotDeleted()
    {
        QFETCH(QString, setup);
        // The cashier row stays with sokha from init(). The others run as admin, so that a missing
        // permission is not what stops them.
        if (setup != QLatin1String("cashier"))
            QVERIFY(restart(QStringLiteral("admin")));
        setSetting(28, QStringLiteral("0"));
        SaleController *c = setup == QLatin1String("new") ? station->openSale(uuid::kEmpty,
                                tableNamed(QStringLiteral("T1")), saleTypeNamed(QStringLiteral("Dine in")))
                                                          : open(kOpenBill, QStringLiteral("T1"));
        QVERIFY(c);
        // The new bill gets a line, so that it is refused for being new and not for being empty.
        if (setup == QLatin1String("new"))
            c->sale.update([](SaleModel &b) { b.get_sale_products().push_back(line(101)); });
        if (setup == QLatin1String("failed save"))
            station->bo->failNext(QStringLiteral("Sale/Save"), BackOffice::Fault::withStatus(500));
        // The confirmation is answered with yes in these rows too, so the dialog cannot be the
        // reason why the bill stays.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        c->onDeleteSalePressed();
        QVERIFY(station->settle());
        // saves() also counts a request that the back office answered with an error, so the failed
        // save gives 1. In the other rows the handler stops before sending.
        QCOMPARE(station->saves().size(), setup == QLatin1String("failed save") ? 1 : 0);
        QVERIFY(station->bo->requestsTo(QStringLiteral("PrintRequest")).isEmpty());
        QVERIFY(station->fakeUi().routeStack().contains(sale_routes::saleScreen));
        QVERIFY(!c->sale().is_deleted.value_or(false));
        if (setup == QLatin1String("cashier"))
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("permission")));
        if (setup == QLatin1String("failed save"))
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("delete_bill")));
    }
};

// The class is declared in a .cpp and uses Q_OBJECT, so the moc output has to be included after
// it; without that its meta-object would be missing at link time.
ORLIX_REGISTER_TEST(TstSalePrintBill)
#include "tst_sale_print_bill.moc"
