// Opening a working day and then a cashier shift against the test back office: what each page builds
// and posts, that the home screen's reload then finds them open, the cash float per currency with its
// total, and the refusals and failures that keep the page.

#include "core/app/setup_locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/working_day_controllers/start_working_day_controller.h"
#include "core/writes/records/period_check.h"
#include "models/test_registry.h"
#include "period_fixture.h"

using namespace period_fixture;

namespace {
// Builds one entry for App::currencyList. The sort and the rate are passed in so that a test can
// leave the sort out or give a rate that cannot convert, such as 0. Both language names get the
// same text, so a comparison of row names does not hang on the language.
CurrencyModel currency(int id, const QString &name, std::optional<int> sort, std::optional<double> rate, bool main)
{
    CurrencyModel c;
    c.id = id;
    c.currency_name_en = name;
    c.currency_name_kh = name;
    c.currency_format = QStringLiteral("#,##0.00");
    c.symbol = name.left(1);
    c.sort = sort;
    c.exchange_rate = rate;
    c.is_main = main;
    c.is_prefix_symbol = true;
    return c;
}
} // namespace

// Drives the two start pages through their controllers, without widgets: the test calls what a
// press or a keystroke would call, then reads the posted bodies, the fake UI and the back office's
// own rows. The helpers at the end put a page's controller in the Registry and wait until it has
// loaded, so a test has to arrange App and the drawer's rows around those calls in the right
// order.
class TstWorkingPeriodOpen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    // Qt Test runs this before each test and each data row, so a row closed or a failure queued in
    // one test's back office is not carried into the next through the station.
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void openingADayThenAShift()
    {
        // Here the back office listens and its period is closed before the station starts, so the
        // home controller's very first read finds no open day. The other tests that close fixture
        // rows do so after the station has started.
        QVERIFY(station->bo->listen() != 0);
        closeFixturePeriod(*station->bo);
        QVERIFY(startStation());
        HomeController *home = station->home();
        QVERIFY(!home->isWorkingDayOpened());

        // --- the day
        App::authUser = App::currentUser; // as the home entry leaves it
        // This name is expected as created_by in the day, in its drawer rows and in the history
        // entry.
        App::authUserName = QStringLiteral("admin");
        StartWorkingDayController *day = openDayPage();
        QVERIFY(day);
        // Row 0 is the dollar and row 1 the riel. At 4100 riel to the dollar, 41000 is worth 41000
        // / 4100 = 10, so the total is 100 + 10 = 110.
        day->onCurrencyValueChanged(0, QStringLiteral("100"));
        day->onCurrencyValueChanged(1, QStringLiteral("41000"));
        day->onStartNoteChanged(QStringLiteral("Morning float"));
        QCOMPARE(day->totalAmount(), 110.0);
        // The answer has to be set before the press, because the press asks for the confirmation
        // while it runs.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onStartWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, App::mainCurrencyFormat(110.0));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("do_you_want_to_continue")));
        // A start that went through takes its page away, and the controller leaves the Registry
        // with it. From here on the pointer day must not be used.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<StartWorkingDayController>(); }, 5000));

        const QList<Json> days = posted(*station->bo, QStringLiteral("WorkingDay/Save"));
        QCOMPARE(days.size(), 1);
        const Json &d = days[0];
        // The day is posted with the empty id; the real one is read back from the home controller
        // further down.
        QCOMPARE(text(d, "id"), uuid::kEmpty);
        QCOMPARE(text(d, "business_branch_id"), QString::fromLatin1(backoffice::kBusinessBranchId));
        QCOMPARE(text(d, "business_branch_name_en"), QStringLiteral("Orlix Demo Restaurant"));
        QCOMPARE(text(d, "created_by"), QStringLiteral("admin"));
        QCOMPARE(text(d, "outlet_id"), QString::fromLatin1(backoffice::kOutletId));
        QCOMPARE(text(d, "opened_station_id"), QString::fromLatin1(backoffice::kStationId));
        QCOMPARE(text(d, "opended_station_name_en"), QStringLiteral("Cashier 1"));
        QCOMPARE(text(d, "cash_drawer_id"), QString::fromLatin1(backoffice::kCashDrawerId));
        QCOMPARE(text(d, "open_note"), QStringLiteral("Morning float"));
        JCOMPARE(d["is_closed"], Json(false));
        JCOMPARE(d["total_cashier_shifts"], Json(0));
        // Fields without a value are expected as an explicit null in the body, not left out of it.
        JCOMPARE(d["working_day_number"], Json(nullptr));
        JCOMPARE(d["closed_by"], Json(nullptr));
        JCOMPARE(d["cashier_shifts"], Json::array());
        QCOMPARE(d["cash_drawer_amounts"].size(), size_t(2));
        // The second row is the riel. It carries the amount in its own currency, 41000, beside its
        // worth in the main currency, 10, and the rate of 4100 that links the two.
        const Json &riel = d["cash_drawer_amounts"][1];
        QCOMPARE(text(riel, "id"), uuid::kEmpty);
        QCOMPARE(text(riel, "working_day_id"), uuid::kEmpty);
        QCOMPARE(text(riel, "created_by"), QStringLiteral("admin"));
        QCOMPARE(text(riel, "transaction_type_name"), QStringLiteral("Starting Amount"));
        JCOMPARE(riel["currency_id"], Json(2));
        QCOMPARE(text(riel, "currency_name"), QStringLiteral("Riel"));
        QCOMPARE(text(riel, "format"), QStringLiteral("#,##0"));
        QCOMPARE(number(riel, "exchange_rate"), 4100.0);
        QCOMPARE(number(riel, "amount"), 41000.0);
        QCOMPARE(number(riel, "base_currency_amount"), 10.0);
        JCOMPARE(riel["multiplier_value"], Json(1));
        JCOMPARE(riel["cashier_shift_id"], Json(nullptr));
        // The text as typed lives in the row's model for the page to show, and must not travel to
        // the back office.
        QVERIFY(!riel.contains("amount_text"));

        const Json started = station->history(QStringLiteral("Start Working Day"));
        QCOMPARE(text(started, "created_by"), QStringLiteral("admin"));
        // The description is compared at its start and its end; the number after the # and what
        // follows it are left open.
        QVERIFY(text(started, "description").startsWith(QStringLiteral("User admin start working day (#")));
        QVERIFY(text(started, "description")
                    .endsWith(QStringLiteral("Cash Drawer Amount: ") + App::mainCurrencyFormat(110.0)));
        // A successful start uses up the authorised name. A refused one leaves it in place, as
        // failedSavesKeepThePage checks.
        QCOMPARE(App::authUserName, QString());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("working_day_was_started")));

        // The reload is what makes the home screen see the day. No shift may show yet, since the
        // fixture's period was closed and no shift has been started.
        wait(home->onInitState());
        QVERIFY(home->isWorkingDayOpened());
        QVERIFY(!home->isCashierShiftOpened());
        const QString dayId = home->workingDay()->id.value_or(QString());
        // An id equal to the fixture's would mean that the reload had found the old day and not
        // the one just posted.
        QVERIFY(!uuid::isEmpty(dayId) && dayId != QString::fromLatin1(backoffice::kWorkingDayId));
        QCOMPARE(text(started, "working_day_id"), dayId);

        // --- the shift
        station->fakeUi().reset();
        // Clearing does not empty the back office's collections: the day saved above is still
        // there for the shift to belong to.
        station->bo->clear();
        // The shift page is handed its user through the cash drawer pair, where the day page was
        // handed the auth pair.
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
        StartCashierShiftController *shift = openShiftPage();
        QVERIFY(shift);
        // The first shift is chosen from the outset. Moving to the second one makes sure that the
        // posted name comes from the choice and not from that default.
        QCOMPARE(shift->selectedShift()->shift_name, QStringLiteral("Morning"));
        shift->onShiftSelectValueChanged(App::shiftList[1]);
        wait(shift->onStartCashierPressed());
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<StartCashierShiftController>(); }, 5000));

        const QList<Json> shifts = posted(*station->bo, QStringLiteral("CashierShift/Save"));
        QCOMPARE(shifts.size(), 1);
        const Json &s = shifts[0];
        QCOMPARE(text(s, "id"), uuid::kEmpty);
        // The shift must hang on the day just opened: it takes the id the home screen read back
        // and the same working date that was posted with the day.
        QCOMPARE(text(s, "working_day_id"), dayId);
        QCOMPARE(text(s, "working_date"), text(d, "working_date"));
        QCOMPARE(text(s, "shift_name"), QStringLiteral("Afternoon"));
        QCOMPARE(number(s, "open_amount"), 0.0);
        QCOMPARE(text(s, "open_note"), QString());
        // Compared as JSON as well, so that an untouched note has to go out as an empty string; a
        // null would fail here.
        JCOMPARE(s["open_note"], Json(""));
        QCOMPARE(text(s, "created_by"), QStringLiteral("admin"));
        QCOMPARE(text(s, "business_branch_name"), QStringLiteral("Orlix Demo Restaurant"));
        QCOMPARE(text(s, "opened_station_name_en"), QStringLiteral("Cashier 1"));
        QCOMPARE(text(s, "cash_drawer_name"), QStringLiteral("Main Drawer"));
        JCOMPARE(s["cashier_shift_number"], Json(nullptr));
        const Json shiftHistory = station->history(QStringLiteral("Start Cashier Shift"));
        QVERIFY(text(shiftHistory, "description").endsWith(QStringLiteral(", Shift: Afternoon.")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("cashier_shift_was_started")));

        // Again the home controller is reloaded by hand, and the shift it finds must be the one
        // that was chosen.
        wait(home->onInitState());
        QVERIFY(home->isCashierShiftOpened());
        QCOMPARE(home->cashierShift()->shift_name, QStringLiteral("Afternoon"));

        // --- the drawer of the new day holds its float
        auto *drawer = Registry::instance().put<CashDrawerController>();
        // The drawer's controller is busy for a while after it is put in the Registry, so its
        // totals are read once the loading has ended.
        QVERIFY(QTest::qWaitFor([drawer] { return !drawer->isLoading(); }, 10000));
        // Nothing has been sold and the shift opened with 0, so the balance is still the day's
        // float: 100 dollars and 10 dollars' worth of riel.
        QCOMPARE(drawer->getTotalStartingAmount().total, 110.0);
        QCOMPARE(drawer->getTotalCurrentBalance().total, 110.0);
        QCOMPARE(drawer->getTotalCashCollected().total, 0.0);
    }

    // Follows one float through typing, the numeric keyboard, a refusal and the final save. Rows
    // are addressed by index throughout, so what comes after the order check relies on 0 being
    // Riel, 1 Baht and 2 Dollar.
    void theCashFloat()
    {
        QVERIFY(startStation());
        // The start page opens while the drawer holds no open day: its start reads the drawer first.
        closeFixturePeriod(*station->bo);
        // Rows follow the currencies' sort, a missing one first; the third currency cannot convert.
        App::currencyList = { currency(1, QStringLiteral("Dollar"), 2, 1.0, true),
            currency(2, QStringLiteral("Riel"), std::nullopt, 4000.0, false),
            currency(3, QStringLiteral("Baht"), 1, 0.0, false) };
        // The page is made after App::currencyList has been replaced, so that its rows are built
        // from these three currencies.
        StartWorkingDayController *day = openDayPage();
        QVERIFY(day);
        QStringList names;
        for (const CashDrawerAmountModel &row : day->getCashDrawerAmountModel())
            names << row.currency_name.value_or(QString());
        // Riel has no sort and goes first, then Baht with 1 and Dollar with 2, although the list
        // gives them as Dollar, Riel, Baht.
        QCOMPARE(names, (QStringList { "Riel", "Baht", "Dollar" }));

        day->onCurrencyValueChanged(0, QStringLiteral("4000"));
        day->onCurrencyValueChanged(2, QStringLiteral("10"));
        // The amount stays in riel and its worth stands beside it: 4000 / 4000 = 1. With 10
        // dollars the total is 11.
        QCOMPARE(day->getCashDrawerAmountModel()[0].amount, std::optional<double>(4000.0));
        QCOMPARE(day->getCashDrawerAmountModel()[0].base_currency_amount, std::optional<double>(1.0));
        QCOMPARE(day->totalAmount(), 11.0);
        // Text that is no number stays in the row as typed but counts as 0, so the total falls
        // from 11 to the riel's 1.
        day->onCurrencyValueChanged(2, QStringLiteral("ten"));
        QCOMPARE(day->getCashDrawerAmountModel()[2].amount_text, QStringLiteral("ten"));
        QCOMPARE(day->getCashDrawerAmountModel()[2].amount, std::optional<double>(0.0));
        QCOMPARE(day->totalAmount(), 1.0);
        day->onCurrencyValueChanged(2, QStringLiteral("12.5"));

        // The numeric keyboard starts empty for 0 and with the amount otherwise.
        day->onKeypadIconPress(1);
        // The Baht row is untouched and stands at 0. The keyboard gets an empty text for it, so
        // that the first digit does not land behind a zero.
        QCOMPARE(station->fakeUi().lastOpened(keyboard_sheet::name)->args.value(keyboard_sheet::argText).toString(),
            QString());
        day->onKeypadIconPress(2);
        // The sheet is looked up again after the second press, as lastOpened gives the latest one:
        // now the dollar row's, titled with its currency.
        const auto *sheet = station->fakeUi().lastOpened(keyboard_sheet::name);
        QCOMPARE(sheet->args.value(keyboard_sheet::argText).toString(), QStringLiteral("12.5"));
        QCOMPARE(sheet->args.value(keyboard_sheet::argTitle).toString(), QStringLiteral("Dollar"));
        QVERIFY(sheet->args.value(keyboard_sheet::argIsNumeric).toBool());
        // The test calls the sheet's accept callback itself, in place of a user. The value has to
        // reach the row just as typing does: 1 from the riel plus 20 makes 21.
        sheet->args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>()(QStringLiteral("20"));
        QCOMPARE(day->totalAmount(), 21.0);

        // An amount in the currency that cannot convert adds nothing and is refused at the start.
        day->onCurrencyValueChanged(1, QStringLiteral("5"));
        // With a rate of 0 the worth is set to 0 instead of being divided out, and the total stays
        // at 21. The row itself still holds 5 baht, which is why the start has to refuse it.
        QCOMPARE(day->getCashDrawerAmountModel()[1].base_currency_amount, std::optional<double>(0.0));
        QCOMPARE(day->totalAmount(), 21.0);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onStartWorkingDayPressed());
        // The refusal comes before the question: even with Yes prepared, no confirmation was shown
        // and nothing was posted.
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("start_working_day")));
        // The warning opens with the name of the currency at issue, so the user can tell which row
        // to clear.
        QVERIFY(station->fakeUi().lastSnackbar().message.startsWith(QStringLiteral("Baht")));
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        station->fakeUi().finishSnackbars();

        // Cleared, the row is no longer a save in that currency.
        day->onCurrencyValueChanged(1, QString());
        // The answer is still Yes from the refused attempt, so this press goes through the
        // confirmation to the save.
        wait(day->onStartWorkingDayPressed());
        QVERIFY(
            QTest::qWaitFor([&] { return posted(*station->bo, QStringLiteral("WorkingDay/Save")).size() == 1; }, 5000));
        const Json body = posted(*station->bo, QStringLiteral("WorkingDay/Save"))[0];
        // The cleared Baht row is still looked for in its place in the body, now worth 0.
        QCOMPARE(number(body["cash_drawer_amounts"][1], "base_currency_amount"), 0.0);
    }

    // An empty float is no reason to refuse a start. The untouched rows go out with 0, the note as
    // an empty string and not as null, and the confirmation shows a total of 0.
    void aDayWithNothingTypedIsStillOpened()
    {
        QVERIFY(startStation());
        // The start page opens while the drawer holds no open day: its start reads the drawer first.
        closeFixturePeriod(*station->bo);
        StartWorkingDayController *day = openDayPage();
        QVERIFY(day);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onStartWorkingDayPressed());
        QVERIFY(
            QTest::qWaitFor([&] { return !posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty(); }, 5000));
        const Json body = posted(*station->bo, QStringLiteral("WorkingDay/Save"))[0];
        JCOMPARE(body["open_note"], Json(""));
        for (const Json &row : body["cash_drawer_amounts"])
            QCOMPARE(number(row, "amount"), 0.0);
        QCOMPARE(station->fakeUi().confirms[0].title, App::mainCurrencyFormat(0.0));
    }

    // The fixture's day may stay open here, because the test edits the note and does not press
    // start.
    void theNoteKeyboard()
    {
        QVERIFY(startStation());
        StartWorkingDayController *day = openDayPage();
        QVERIFY(day);
        day->onStartNoteChanged(QStringLiteral("typed"));
        // Opening the keyboard hands it the present note and changes nothing. The note changes
        // when the accept callback runs.
        day->onKeyboardIconPressed(QStringLiteral("Note"));
        QCOMPARE(day->note(), QStringLiteral("typed"));
        const auto *sheet = station->fakeUi().lastOpened(keyboard_sheet::name);
        QCOMPARE(sheet->args.value(keyboard_sheet::argText).toString(), QStringLiteral("typed"));
        QVERIFY(!sheet->args.value(keyboard_sheet::argIsNumeric).toBool());
        sheet->args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>()(QStringLiteral("from keyboard"));
        QCOMPARE(day->note(), QStringLiteral("from keyboard"));
        // The accepted text has to reach noteText as well as note(); an update of just one of them
        // would fail here.
        QCOMPARE(day->noteText, std::optional<QString>(QStringLiteral("from keyboard")));
    }

    // After a failed save the user must be able to press start again, so the controller stays
    // registered and stops loading. For the day, the typed amounts and the authorised name are
    // kept too, and no history entry is written.
    void failedSavesKeepThePage()
    {
        QVERIFY(startStation());
        // The start page opens while the drawer holds no open day: its start reads the drawer first.
        closeFixturePeriod(*station->bo);
        App::authUserName = QStringLiteral("manager");
        StartWorkingDayController *day = openDayPage();
        QVERIFY(day);
        day->onCurrencyValueChanged(0, QStringLiteral("50"));
        // The failure is queued for the next save of a day. Its body carries the message conflict,
        // and the error shown is the translation of that word.
        station->bo->failNext(
            QStringLiteral("WorkingDay/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onStartWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("start_working_day")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QVERIFY(Registry::instance().isRegistered<StartWorkingDayController>());
        QVERIFY(!day->isLoading());
        QCOMPARE(day->getCashDrawerAmountModel()[0].amount_text, QStringLiteral("50"));
        QCOMPARE(App::authUserName, QStringLiteral("manager"));
        QVERIFY(histories(*station->bo, QStringLiteral("Start Working Day")).isEmpty());

        station->fakeUi().finishSnackbars();
        // The drawer must hold no open shift, or the start would stop at that check and not reach
        // the save that is to fail.
        closeFixtureShift(*station->bo);
        StartCashierShiftController *shift = openShiftPage();
        QVERIFY(shift);
        // A refusal (a 5xx may have saved the shift: that is checked, not refused).
        station->bo->failNext(QStringLiteral("CashierShift/Save"), BackOffice::Fault::withStatus(400));
        wait(shift->onStartCashierPressed());
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("start_cashier_shift")));
        // This failure is given no message of its own, and the text expected is the one for a bad
        // request.
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("bad_request")));
        QVERIFY(Registry::instance().isRegistered<StartCashierShiftController>());
        QVERIFY(!shift->isLoading());
    }

    // The shifts are cleared after startStation has waited for them, so the page opens with
    // nothing to preselect. The fixture's shift is left open on the drawer, yet the warning must
    // be about the missing choice, and nothing may be posted.
    void noShiftToChooseIsRefused()
    {
        QVERIFY(startStation());
        App::shiftList.clear();
        StartCashierShiftController *shift = openShiftPage();
        QVERIFY(shift);
        QVERIFY(!shift->selectedShift());
        wait(shift->onStartCashierPressed());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(
            station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_select_a_shift_to_continue")));
        QVERIFY(posted(*station->bo, QStringLiteral("CashierShift/Save")).isEmpty());
        QVERIFY(!shift->isLoading());
    }

    // The chosen shift has an id but no name, and a shift is posted by its name. The save then
    // carries the name of the first shift in the list, here Morning, though the second was picked.
    void aShiftWithoutANameTakesTheFirst()
    {
        QVERIFY(startStation());
        App::shiftList.clear();
        ShiftModel first;
        first.id = 1;
        first.shift_name = QStringLiteral("Morning");
        ShiftModel unnamed;
        unnamed.id = 2;
        App::shiftList = { first, unnamed };
        closeFixtureShift(*station->bo);
        StartCashierShiftController *shift = openShiftPage();
        QVERIFY(shift);
        shift->onShiftSelectValueChanged(unnamed);
        wait(shift->onStartCashierPressed());
        QVERIFY(QTest::qWaitFor(
            [&] { return !posted(*station->bo, QStringLiteral("CashierShift/Save")).isEmpty(); }, 5000));
        QCOMPARE(text(posted(*station->bo, QStringLiteral("CashierShift/Save"))[0], "shift_name"),
            QStringLiteral("Morning"));
    }

    // Two stations on one drawer, the start page open on both: the first start saved, the second press finds the
    // drawer's shift open, posts nothing and says so, and the page closes onto the shift there is.
    void aDrawerHoldsOneOpenShift()
    {
        QVERIFY(startStation());
        closeFixtureShift(*station->bo);
        StartCashierShiftController *ours = openShiftPage();
        QVERIFY(ours);
        // The other station's start, through the terminal's own write of it.
        CashierShiftModel theirs = *ours->cashierShift();
        // The rival start is a copy of what our own page has prepared, with another name and
        // creator, so both stations aim at the same day and drawer.
        theirs.shift_name = App::shiftList.front().shift_name;
        theirs.created_by = QStringLiteral("sokha");
        const StationModel drawer = App::currentStation;
        const writes::Outcome<CashierShiftModel> started = wait(
            record_write::write(period_check::shiftStartWrite(QString(), theirs, drawer, record_write::formKey())));
        // If this first write did not go through, the drawer would be free and the rest of the
        // test would check nothing.
        QVERIFY(started.wentThrough());
        QCOMPARE(posted(*station->bo, QStringLiteral("CashierShift/Save")).size(), 1);

        wait(ours->onStartCashierPressed());
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<StartCashierShiftController>(); }, 5000));
        // The count is still the 1 from the other station: our press found the open shift and
        // stopped before posting.
        QCOMPARE(posted(*station->bo, QStringLiteral("CashierShift/Save")).size(), 1);
        int open = 0;
        // A row without is_closed counts as open. The fixture's closed shift adds 0 and the other
        // station's adds 1, so a second start that slipped through would make 2.
        for (const Json &s : station->bo->collection(QStringLiteral("CashierShift")))
            open += s.value("is_closed", Json(false)) == Json(false) ? 1 : 0;
        QCOMPARE(open, 1);
        // The opening count typed here was not saved: told in a notice that stays until closed.
        QVERIFY(!station->fakeUi().notices.isEmpty());
        QCOMPARE(
            station->fakeUi().notices.last().message, translate(QString::fromUtf16(period_check::kShiftOpenOnDrawer)));
        // The other start was a bare write of the record and ours posted nothing, so neither
        // leaves a history entry.
        QVERIFY(histories(*station->bo, QStringLiteral("Start Cashier Shift")).isEmpty());
    }

    // The start page reads the drawer first and posts nothing over a day open there, telling whose it is: another
    // device's is taken; this station's own of today is taken as its own; this station's own left open from an earlier
    // date is named with its date, to be closed before a new day is started. The page goes either way.
    void aDayOpenOnTheDrawerIsToldForWhatItIs_data()
    {
        // The words of openDay steer the test: a text starting with "another" changes the station,
        // and one ending in "today" changes the date. The second column is the key of the notice
        // expected.
        QTest::addColumn<QString>("openDay");
        QTest::addColumn<QString>("told");
        QTest::newRow("another station's") << "another station's" << QString::fromUtf16(period_check::kDayOpenOnDrawer);
        QTest::newRow("this station's, of today")
            << "this station's, today" << QString::fromUtf16(period_check::kDayOpenHere);
        QTest::newRow("this station's, left open from an earlier date")
            << "this station's, earlier" << QString::fromUtf16(period_check::kDayLeftOpenHere);
    }
    void aDayOpenOnTheDrawerIsToldForWhatItIs()
    {
        QFETCH(QString, openDay);
        QFETCH(QString, told);
        QVERIFY(startStation());
        // The page is opened before the day's row is altered below, so the press has to read the
        // drawer's present state to tell the three cases apart.
        StartWorkingDayController *page = openDayPage();
        QVERIFY(page);
        // The fixture's day, opened here on 2024-06-01, is still open on the drawer.
        Json &day = station->bo->collection(QStringLiteral("WorkingDay")).at(0);
        if (openDay.startsWith(u"another"))
            day["opened_station_id"] = "5a7a7102-0000-4000-8000-0000000000b2";
        if (openDay.endsWith(u"today"))
            day["working_date"] = "2026-01-15T07:00:00.000";
        // The date expected in the notice follows the row: 2026-01-15 for the case of today, and
        // the fixture's 2024-06-01 for the other two, at 7 o'clock in each case.
        const DateTime date = DateTime::local(openDay.endsWith(u"today") ? 2026 : 2024,
            openDay.endsWith(u"today") ? 1 : 6, openDay.endsWith(u"today") ? 15 : 1, 7);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(page->onStartWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<StartWorkingDayController>(); }, 5000));
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        // Nothing typed on the page was saved: told in a notice that stays until closed.
        QVERIFY(!station->fakeUi().notices.isEmpty());
        // The date is offered to the translation in all three cases, so the test needs no branch
        // for the notice that names it.
        QCOMPARE(station->fakeUi().notices.last().message,
            translate(told, { { QStringLiteral("date"), App::dateFormat(date) } }));
        QVERIFY(histories(*station->bo, QStringLiteral("Start Working Day")).isEmpty());
    }

private:
    // The fixture's shift closed, so that the drawer holds none and a start may go.
    static void closeFixtureShift(BackOffice &bo)
    {
        // Closes each shift row there is, not just the fixture's, so it has to run before a test
        // starts a shift of its own.
        for (Json &row : bo.collection(QStringLiteral("CashierShift")))
            row["is_closed"] = true;
    }

    // A signed-in station whose home controller has read the period and the named shifts, so nothing
    // it loads later overwrites what a test puts in App.
    bool startStation()
    {
        // The steps run in this order and stop at the first that fails. The 3 is the number of
        // shifts the back office serves; if that changes, this wait runs out after 10 seconds and
        // the tests that start here fail at their first check.
        return station->start() && readOpenPeriod(*station)
            && QTest::qWaitFor([] { return App::shiftList.size() == 3; }, 10000);
    }

    // Returns null when the page is still loading after 10 seconds, which callers check with
    // QVERIFY. The caller does not own the controller: it is reached through the Registry, and
    // after a successful start the pointer must be left alone.
    StartWorkingDayController *openDayPage()
    {
        auto *c = Registry::instance().put<StartWorkingDayController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        station->bo->clear();
        return c;
    }

    // Works as openDayPage does, for the shift page. A test that changes App::shiftList does so
    // before this call, because the page picks its first shift while opening.
    StartCashierShiftController *openShiftPage()
    {
        auto *c = Registry::instance().put<StartCashierShiftController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        station->bo->clear();
        return c;
    }

    std::unique_ptr<Station> station;
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included in this same file,
// after the class is complete.
ORLIX_REGISTER_GUI_TEST(TstWorkingPeriodOpen)
#include "tst_working_period_open.moc"
