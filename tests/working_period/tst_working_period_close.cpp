// Closing the working day against the test back office: the pending orders that decide the
// confirmation, what the page posts, the close reports and the report detail after a close, and the
// refusals and failures that keep the page. Also the pending-order list both closing pages open.

#include "close_fixture.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "models/test_registry.h"

using namespace close_fixture;

// Drives the closing page of the working day, and the list of pending orders, against a test back
// office whose rows the tests change directly. Before each test, init() starts a station and marks
// its shift closed, since an open shift keeps the day from closing. A typical test opens the page,
// changes rows, settings or faults, sets the dialog answer, presses close, then reads what was
// posted and what the fake UI recorded. All of them share the station, so tests needing another
// user build a new one first. Answers and faults must be set before the press that meets them.
class TstWorkingPeriodClose : public CloseTest
{
    Q_OBJECT

    // The station's own shift, closed before its day is.
    void shiftClosedFirst()
    {
        // Rows are taken by reference, so the change lands in the back office itself and later
        // reads of the shifts see it.
        for (Json &row : station->bo->collection(QStringLiteral("CashierShift"))) {
            if (text(row, "id") == kShift)
                row["is_closed"] = true;
        }
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // QVERIFY returns from init() when the start fails, so shiftClosedFirst() never runs
        // without a started station, and Qt Test then skips the test function.
        QVERIFY(setUp());
        shiftClosedFirst();
    }
    void cleanup() { station.reset(); }

    // --- the working day

    void closingTheDay()
    {
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        // Opening the page is enough to send the count request. The request names the stored
        // procedure and passes the quoted day id as its first argument.
        const auto count = station->bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(count);
        QCOMPARE(text(count->json(), "procedure_name"), QStringLiteral("sp_get_cash_drawer_amount_info"));
        QCOMPARE(text(count->json(), "procedure_parameter"), QStringLiteral("'") + kDay + QStringLiteral("', ''"));
        QCOMPARE(c->pendingOrderCount(), 0.0);
        QCOMPARE(c->workingDay().id, std::optional<QString>(kDay));
        // The closing user is already on the page's copy of the day before close is pressed.
        QCOMPARE(c->workingDay().closed_by, std::optional<QString>(QStringLiteral("admin")));

        // Forgets the requests of the page's opening, so that what is found below comes from the
        // press. The stored rows stay.
        station->bo->clear();
        c->onCloseNoteChanged(QStringLiteral("All counted"));
        // Set before the press, because the fake UI gives this answer as soon as the dialog is
        // asked.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("close_working_day")));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("are_you_sure_close_working_day")));
        // The close may go on after the wait above returns, so the end is taken from the page's
        // controller leaving the registry. The pointer c is not used after this.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));

        const QList<Json> saves = posted(*station->bo, QStringLiteral("WorkingDay/Save"));
        QCOMPARE(saves.size(), 1);
        const Json &d = saves[0];
        QCOMPARE(text(d, "id"), kDay);
        JCOMPARE(d["is_closed"], Json(true));
        QCOMPARE(text(d, "close_note"), QStringLiteral("All counted"));
        QCOMPARE(text(d, "closed_by"), QStringLiteral("admin"));
        QCOMPARE(text(d, "closed_station_id"), QString::fromLatin1(backoffice::kStationId));
        QCOMPARE(text(d, "closed_station_name_en"), QStringLiteral("Cashier 1"));
        QCOMPARE(text(d, "working_day_number"), QStringLiteral("WD-000001"));
        // The day goes without the movements and shifts the home screen loaded of it: the close changes none of them.
        QVERIFY(!station->home()->workingDay()->cash_drawer_amounts->empty());
        // The key itself must be missing: an empty list or a null under it would fail here.
        QVERIFY(!d.contains("cash_drawer_amounts"));
        QVERIFY(!d.contains("cashier_shifts"));

        // Only the start of the description is compared, so text after the day number may vary.
        QVERIFY(text(station->history(QStringLiteral("Close Working Day")), "description")
                    .startsWith(QStringLiteral("User admin close working day (#WD-000001)")));
        // Setting 25: the summary, then the sale products, in the language of the close reports.
        QCOMPARE(prints->calls,
            (QStringList { "day summary " + kDay + " " + App::currentLanguage,
                "day sale product " + kDay + " " + App::currentLanguage }));
        // The signed-in user may see reports: the day's report opens, pointed at the closed day.
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        auto *report = Registry::instance().find<ReportDetailController>();
        QVERIFY(report);
        QCOMPARE(report->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        QCOMPARE(report->workingDayId(), std::optional<QString>(kDay));
        // A report of a day has no shift id; the day id alone tells what it covers.
        QVERIFY(!report->cashierShiftId());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("working_day_was_closed")));
        // No PIN was asked, so the report runs under the signed-in user. With a PIN the two names
        // can differ, as theReportButton() shows.
        QCOMPARE(App::reportUserName, QStringLiteral("admin"));
        QCOMPARE(App::authUserName, QStringLiteral("admin"));
    }

    void pendingOrdersDecideTheConfirmation_data()
    {
        QTest::addColumn<QString>("setting49");
        QTest::addColumn<bool>("canClose");
        QTest::newRow("asks") << "1" << true;
        QTest::newRow("refuses") << "0" << false;
        // An empty setting refuses just as "0" does; of the three values tried, only "1" lets the
        // user close over pending orders.
        QTest::newRow("refuses without the setting") << "" << false;
    }
    void pendingOrdersDecideTheConfirmation()
    {
        QFETCH(QString, setting49);
        QFETCH(bool, canClose);
        setSetting(49, setting49);
        // Fixes the answer of the procedure, so the read at the opening and the one at the press
        // both give 3.6.
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), Json::array({ pendingRow(3.6) }));
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QCOMPARE(c->pendingOrderCount(), 3.6);

        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        const ConfirmRequest &asked = station->fakeUi().confirms[0];
        QCOMPARE(asked.canConfirm, canClose);
        if (canClose) {
            QCOMPARE(asked.title, translate(QStringLiteral("close_working_day")));
            // The count is a double but is shown cut to a whole number: 3.6 gives "(3)", where
            // rounding to the nearest would give "(4)". It stands on its own line above the usual
            // question.
            QCOMPARE(asked.message,
                translate(QStringLiteral("pending_order")) + QStringLiteral("(3)\n")
                    + translate(QStringLiteral("are_you_sure_close_working_day")));
            QVERIFY(QTest::qWaitFor(
                [&] { return posted(*station->bo, QStringLiteral("WorkingDay/Save")).size() == 1; }, 5000));
        } else {
            QCOMPARE(asked.title, translate(QStringLiteral("pending_order_available")));
            QCOMPARE(asked.message, translate(QStringLiteral("please_payment_pending_order")));
            // Nothing behind the dialog could close the day.
            QVERIFY(!asked.onConfirm);
            // After a refusal the page is usable again, not left in its loading state.
            QVERIFY(!c->isLoading());
        }
    }

    // Bills opened after the page read its count decide the close: the count is read again at the press, and
    // again at "yes", where a count that changes the question asks it again instead of closing.
    void billsOpenedSinceThePageOpenedDecide_data()
    {
        QTest::addColumn<QString>("setting49");
        // When false, the bills are added before the press and one question is asked. When true,
        // they are added between the first question and its "yes", which brings a second.
        QTest::addColumn<bool>("whileAsked"); // the bills open while the first question is on screen
        QTest::newRow("refused at the press") << "0" << false;
        QTest::newRow("asked with the count at the press") << "1" << false;
        QTest::newRow("refused at yes") << "0" << true;
        QTest::newRow("asked again at yes") << "1" << true;
    }
    void billsOpenedSinceThePageOpenedDecide()
    {
        QFETCH(QString, setting49);
        QFETCH(bool, whileAsked);
        setSetting(49, setting49);
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QCOMPARE(c->pendingOrderCount(), 0.0);
        // The count procedure has no fixed answer in this test, so the back office works the count
        // out from its bills: two open bills of this day move it from 0 to 2.
        const auto openTwoBills = [this] {
            for (int i = 1; i <= 2; ++i) {
                Json bill = Json::object();
                // The number is padded to six digits, so the ids begin 5b000001 and 5b000002 and
                // keep the length of a uuid.
                bill["id"]
                    = QStringLiteral("5b%1-0000-4000-8000-000000000000").arg(i, 6, 10, QLatin1Char('0')).toStdString();
                bill["working_day_id"] = kDay.toStdString();
                bill["is_closed"] = false;
                bill["is_deleted"] = false;
                station->bo->collection(QStringLiteral("Sale")).push_back(bill);
            }
        };
        if (!whileAsked)
            openTwoBills();
        FakeUi &ui = station->fakeUi();
        // No dialog answer is set in this test. The questions stay open, and the test calls
        // onConfirm itself at the moment it needs.
        wait(c->onCloseWorkingDayPressed());
        if (whileAsked) {
            QCOMPARE(ui.confirms.size(), 1);
            // With a count of 0 the message has no pending-order line, so this first question was
            // asked before the bills existed.
            QCOMPARE(ui.confirms[0].message, translate(QStringLiteral("are_you_sure_close_working_day")));
            openTwoBills();
            ui.confirms[0].onConfirm();
            // onConfirm() hands back nothing to wait on, so the work it started has to settle
            // before the questions are counted.
            QVERIFY(station->settle());
            QCOMPARE(ui.confirms.size(), 2);
        }
        // Holds for all four rows: neither the press nor a "yes" to an outdated question may post
        // the day, and the page now shows the new count.
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        QCOMPARE(c->pendingOrderCount(), 2.0);
        // The question that counts is the last one: the only one when the bills came before the
        // press, the second when they came after it.
        const ConfirmRequest asked = ui.confirms.last();
        if (setting49 == u"0") {
            QCOMPARE(asked.title, translate(QStringLiteral("pending_order_available")));
            QVERIFY(!asked.onConfirm);
            return;
        }
        QCOMPARE(asked.message,
            translate(QStringLiteral("pending_order")) + QStringLiteral("(2)\n")
                + translate(QStringLiteral("are_you_sure_close_working_day")));
        // The question named 2 and the count read again is still 2, so this "yes" goes through and
        // posts the day once.
        asked.onConfirm();
        QVERIFY(
            QTest::qWaitFor([&] { return posted(*station->bo, QStringLiteral("WorkingDay/Save")).size() == 1; }, 5000));
    }

    // Back on the page from its pending orders, where a bill was paid: the page shows the orders still pending, the
    // figure its close asks about.
    void backFromThePendingOrdersThePendingCountIsReadAgain()
    {
        // The bill is paid in the shift still open.
        for (Json &row : station->bo->collection(QStringLiteral("CashierShift"))) {
            // Takes back what init() did to this shift.
            if (text(row, "id") == kShift)
                row["is_closed"] = false;
        }
        // Gives the back office four open bills. It comes before the page is opened, so that the
        // page's first count is already 4.
        station->bo->loadOpenBills();
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QCOMPARE(c->pendingOrderCount(), 4.0);
        auto pending = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([pending] { return pending->saleList().size() == 4; }, 10000));
        // The call lasts until the pending-order screen is left, so its result is kept and waited
        // for only after back(). Waiting here would hold up the test before it could pay the bill.
        auto away = c->onPendingOrderPressed();
        QCOMPARE(station->fakeUi().currentRoute(), pending_order_routes::screen);
        QVERIFY(payFromPendingList(*station, QString::fromLatin1(backoffice::kTakeawayBillId)) > 0);
        station->fakeUi().back();
        wait(std::move(away));
        // Four bills less the one paid. The page was not opened again, so the 3 comes from the
        // read made on return.
        QCOMPARE(c->pendingOrderCount(), 3.0);
    }

    // Two stations on one drawer: this one's shift is closed and its close page open; the other starts a shift in
    // the same day before the press. The day's shifts are read just before the post: one open, nothing is posted and
    // the page says so; once that shift is closed, the same press closes the day.
    void aShiftOpenedElsewhereKeepsTheDayOpen()
    {
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        Json theirs = Json::object();
        for (const Json &row : station->bo->collection(QStringLiteral("CashierShift"))) {
            if (text(row, "id") == kShift)
                theirs = row;
        }
        // The copy keeps the day of this station's shift, which is what makes it count against the
        // close. Only its identity, its station and its open state differ.
        theirs["id"] = "c5000002-0000-4000-8000-000000000002";
        theirs["cashier_shift_number"] = "CS-000002";
        theirs["is_closed"] = false;
        theirs["opened_station_id"] = "5a000002-0000-4000-8000-000000000002";
        // Added after the loop, since growing the collection while it is being walked could
        // invalidate the iteration.
        station->bo->collection(QStringLiteral("CashierShift")).push_back(theirs);

        station->bo->clear();
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        // Leaves time for a late post, so that the empty list below means nothing was sent rather
        // than nothing yet.
        QVERIFY(station->settle());
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("cashier_shift_still_opened_please_close_cashier_shift_to_continue")));
        QVERIFY(Registry::instance().isRegistered<CloseWorkingDayController>());
        QVERIFY(!c->isLoading());
        // Checks the stored day as well as the requests: it must still be open in the back office.
        for (const Json &day : station->bo->collection(QStringLiteral("WorkingDay"))) {
            if (text(day, "id") == kDay)
                JCOMPARE(day["is_closed"], Json(false));
        }
        QVERIFY(histories(*station->bo, QStringLiteral("Close Working Day")).isEmpty());

        // Closes both shifts, the station's own and the added one, so no shift stands in the way
        // of the second press.
        for (Json &row : station->bo->collection(QStringLiteral("CashierShift")))
            row["is_closed"] = true;
        station->fakeUi().finishSnackbars();
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));
        // One save over both presses, as the first posted none.
        QCOMPARE(posted(*station->bo, QStringLiteral("WorkingDay/Save")).size(), 1);
    }

    void aCountNeverReadRefusesTheClose()
    {
        // Set before the page opens, so that its very first read of the count fails.
        station->bo->setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        // An unread count is a state of its own and must not pass for 0, which would let the day
        // close without a word about pending orders.
        QVERIFY(c->isPendingOrderUnknown());
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);

        // With "yes" ready, a question asked by mistake would be answered and would lead to a
        // post, so the checks below would catch it.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        QVERIFY(!c->isLoading());

        // Once the count can be read, the close goes on with it.
        station->bo->clearFaults();
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), Json::array({ pendingRow(2) }));
        setSetting(49, QStringLiteral("0"));
        // The page has not been opened again: this press reads the count itself, gets 2 and, with
        // setting 49 at "0", refuses. The earlier press asked nothing, so this is the first
        // question recorded.
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("pending_order_available")));
    }

    // Read well when the page opened, the count cannot be read at the press: the close is refused, not decided on
    // the old count.
    void aCountUnreadableAtThePressRefusesTheClose()
    {
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QCOMPARE(c->pendingOrderCount(), 0.0);
        // Comes after the page has read 0, a count that would have allowed the close had the press
        // relied on it.
        station->bo->setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(station->settle());
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        // The read at the opening succeeded, so this one error belongs to the press.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);
        QVERIFY(!c->isLoading());
    }

    void aFailedSaveKeepsThePageAndARefusedUserSeesNoReport()
    {
        // The old station is let go before the new one is built. Assigning directly would
        // construct the second while the first still exists.
        station.reset();
        station = std::make_unique<Station>();
        QVERIFY(startStation(QStringLiteral("sokha")));
        // The new station starts with its shift open again, so the step from init() is repeated.
        shiftClosedFirst();
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        // Only the next save fails; the second try below meets no fault.
        station->bo->failNext(
            QStringLiteral("WorkingDay/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("off_working_day")));
        // The message in the body of the 409 answer is used as a translation key for the snackbar.
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QVERIFY(Registry::instance().isRegistered<CloseWorkingDayController>());
        QVERIFY(!c->isLoading());
        // A failed save leaves no history entry, so the history never tells of a close that did
        // not happen.
        QVERIFY(histories(*station->bo, QStringLiteral("Close Working Day")).isEmpty());

        // The second try posts the same closing fields; without "view_report" no report opens, silently.
        station->fakeUi().finishSnackbars();
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));
        const QList<Json> saves = posted(*station->bo, QStringLiteral("WorkingDay/Save"));
        // The refused save is recorded too, which lets the second body be compared with the first.
        QCOMPARE(saves.size(), 2);
        JCOMPARE(saves[1]["is_closed"], Json(true));
        QCOMPARE(text(saves[1], "closed_by"), text(saves[0], "closed_by"));
        QVERIFY(!station->fakeUi().routeStack().contains(report_detail::route));
        // Here a missing permission gives no warning, while the report button on the same page
        // tells the user about it.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
        // One summary and one product list in all, so the failed try printed nothing.
        QCOMPARE(prints->calls.size(), 2);
    }

    void theReportButton_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("setting75");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("reportUser"); // "": no report
        QTest::newRow("permission") << "admin"
                                    << "0"
                                    << ""
                                    << "admin";
        QTest::newRow("no permission") << "sokha"
                                       << "0"
                                       << ""
                                       << "";
        // With setting 75 at "1" the owner of the PIN decides, not the signed-in user: sokha gets
        // the report with the manager's PIN, and admin is refused with the waiter's.
        QTest::newRow("PIN of a user who may") << "sokha"
                                               << "1" << backoffice::kManagerPin << "manager";
        QTest::newRow("PIN of a user who may not") << "admin"
                                                   << "1" << backoffice::kWaiterPin << "";
    }
    void theReportButton()
    {
        QFETCH(QString, user);
        QFETCH(QString, setting75);
        QFETCH(QString, pin);
        QFETCH(QString, reportUser);
        station.reset();
        station = std::make_unique<Station>();
        QVERIFY(startStation(user));
        setSetting(75, setting75);
        // The PIN is asked for during the press, so its answer has to be ready beforehand.
        if (!pin.isEmpty())
            answerPinWith(station->fakeUi(), pin);
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        // Nothing is waited for: the PIN check and the opening of the report are done by the time
        // the call returns.
        c->onCloseWorkingReportPressed();
        if (reportUser.isEmpty()) {
            QVERIFY(!station->fakeUi().routeStack().contains(report_detail::route));
            if (pin.isEmpty())
                QCOMPARE(station->fakeUi().lastSnackbar().message,
                    translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
            return;
        }
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        // The report carries the name of the user who allowed it: "manager" when sokha uses the
        // manager's PIN.
        QCOMPARE(App::reportUserName, reportUser);
        auto *report = Registry::instance().find<ReportDetailController>();
        QCOMPARE(report->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(report->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        // The day stays open: the report is of the day being closed.
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
    }

    void withoutAnOpenDayOrShiftNothingCloses()
    {
        // Both are cleared before either page opens. The pages still open without them, and the
        // refusal comes at the press.
        station->home()->workingDay = std::nullopt;
        station->home()->cashierShift = std::nullopt;
        CloseWorkingDayController *day = openDayClose();
        QVERIFY(day);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onCloseWorkingDayPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue")));
        station->fakeUi().finishSnackbars();

        CloseCashierShiftController *shift = openShiftClose();
        QVERIFY(shift);
        QVERIFY(!shift->cashierShift());
        wait(shift->onOffShiftPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple")).isEmpty());
    }

    // --- pending orders

    void thePendingOrdersAreReadEverySecondWhileListenedTo()
    {
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        // Putting the controller in the registry is enough to start the first read; the test only
        // waits for the four bills.
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 4; }, 10000));
        const auto read = station->bo->lastRequest(QStringLiteral("Sale"));
        QVERIFY(read);
        // The bills are chosen by drawer, not by day or shift, leaving out closed and deleted
        // ones.
        QCOMPARE(read->query,
            QStringLiteral("$filter=cash_drawer_id eq ") + QString::fromLatin1(backoffice::kCashDrawerId)
                + QStringLiteral(" and is_closed eq false and is_deleted eq false"));

        int passes = 0;
        connect(c, &PendingOrderController::streamSaleListEvent, this, [&passes] { ++passes; });
        // Noted before the stream starts, so a higher number later shows that the loop sleeps on
        // the station's clock between passes.
        const int sleeps = station->clock.sleeps();
        c->streamSaleList();
        QVERIFY(QTest::qWaitFor([&] { return passes >= 2; }, 10000));
        QVERIFY(station->clock.sleeps() > sleeps);

        // A bill closed elsewhere leaves the list at the next pass.
        for (Json &sale : station->bo->collection(QStringLiteral("Sale"))) {
            if (text(sale, "id") == QString::fromLatin1(backoffice::kTakeawayBillId))
                sale["is_closed"] = true;
        }
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 3; }, 10000));

        // A failed read keeps the bills and shows nothing; the loop goes on.
        station->bo->setFault(QStringLiteral("Sale"), BackOffice::Fault::withStatus(500));
        const int before = passes;
        // Two more passes are needed because one may already have been under way when the fault
        // was set. The second is sure to have read with the fault, and it shows that a failed pass
        // is still announced.
        QVERIFY(QTest::qWaitFor([&] { return passes >= before + 2; }, 10000));
        QCOMPARE(c->saleList().size(), std::size_t(3));
        QVERIFY(station->fakeUi().snackbars.isEmpty());

        c->cancelStreamSaleList();
        // The connected lambda holds a reference to the local passes, so the loop must have
        // stopped before this function returns.
        QVERIFY(QTest::qWaitFor([c] { return !c->isStreamRunning(); }, 10000));
    }

    void aPendingBillOpensTheSaleScreen_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("billId");
        QTest::addColumn<QString>("route");
        const QString saved = QString::fromLatin1(backoffice::kOpenBillId);
        QTest::newRow("large") << false << saved << home_routes::sale;
        // On a phone a saved bill opens its order items, while a bill with the empty id goes to
        // the sale screen as it does on a large display.
        QTest::newRow("phone") << true << saved << pending_order_routes::saleOrderItem;
        QTest::newRow("phone, new bill") << true << uuid::kEmpty << home_routes::sale;
    }
    void aPendingBillOpensTheSaleScreen()
    {
        QFETCH(bool, phone);
        QFETCH(QString, billId);
        QFETCH(QString, route);
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 4; }, 10000));
        QVERIFY(QTest::qWaitFor([c] { return c->tablePlanController && !c->tablePlanController->isLoading(); }, 10000));
        // A copy, so giving it another id leaves the controller's own list as it was read.
        SaleModel bill = c->saleList()[0];
        bill.id = billId;
        c->onPendingOrderPressed(phone, bill);
        // Looks the screen up by the expected route, so a press that opened another screen ends at
        // the check below.
        const auto *opened = station->fakeUi().lastOpened(route);
        QVERIFY(opened);
        QCOMPARE(opened->args.value(QStringLiteral("saleId")).toString(), billId);
        // The table and the sale type travel as JSON text in the route arguments and are parsed
        // back here; the bill id and the guest count are plain text.
        const Json table = json::parse(opened->args.value(QStringLiteral("table")).toString());
        JCOMPARE(table["id"], Json(1));
        QCOMPARE(text(table, "table_name"), QStringLiteral("T1"));
        const Json saleType = json::parse(opened->args.value(QStringLiteral("saleType")).toString());
        QCOMPARE(text(saleType, "sale_type_name"), QStringLiteral("Dine in"));
        QCOMPARE(opened->args.value(QStringLiteral("guestCover")).toString(), QStringLiteral("2"));
    }

    void withoutAnOpenShiftNoBillOpens()
    {
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->saleList().empty(); }, 10000));
        // Only the flag is cleared, after the list has loaded: the bills stay listed, but pressing
        // one is refused with a warning.
        station->home()->isCashierShiftOpened = false;
        c->onPendingOrderPressed(false, c->saleList()[0]);
        QVERIFY(station->fakeUi().routeStack().isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("pos")));
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
    }

    void aDrawerIdThatIsNotAnIdIsNotRead()
    {
        // The drawer id goes into the filter without quotes, so this text would add a condition of
        // its own and change which bills are read.
        App::currentStation.cash_drawer_id = QStringLiteral("0 or is_closed eq true");
        auto *c = Registry::instance().put<PendingOrderController>();
        // Waited for, so that a read has had its chance before the checks say none was made.
        wait(c->onInitState());
        QVERIFY(c->saleList().empty());
        // No request at all may leave the station; an empty answer to one would not be enough.
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Sale")));
    }
};

// The Q_OBJECT class is defined in a .cpp, so the code moc generates for it has to be included
// below, after the class, for the test to link.
ORLIX_REGISTER_TEST(TstWorkingPeriodClose)
#include "tst_working_period_close.moc"
