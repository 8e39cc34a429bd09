// The park confirmation and the check-out dialog over the sale screen, against the back office and the
// station's clock: the proposed expiry, the calendar and the note keyboard of the park; the moments, their
// bounds, unreadable text, cancel and accept of the check-out; the total in every currency of an order
// station; with screenshots in English and Khmer.

#include "adjust_screens_fixture.h"
#include "core/app/money_precision.h"
#include "core/controllers/keyboard_controllers/keyboard_controller.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/screens/sale_dialog_screens/confirm_park_widget.h"
#include "ui/screens/sale_dialog_screens/sale_check_out_modal_widget.h"
#include "ui/screens/sale_dialog_screens/sale_date_time_field_widget.h"
#include "ui/screens/sale_dialog_screens/sale_total_amount_modal_widget.h"
#include "ui/widgets/date_picker_widget.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/keyboard_widget.h"
#include "ui/widgets/text_input/number_input_modal_widget.h"
#include "ui/widgets/text_input/text_field_area_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>

using namespace adjust_fixture;

namespace {

// Product id by which timeChargePortions picks the charge lines out of the other lines of a bill.
constexpr int kTimeChargeProduct = 501;
// The day rate has the lower portion id, so it comes before the night rate in the ascending list
// that timeChargePortions returns.
constexpr int kDayRate = 5001;
constexpr int kNightRate = 5002;

// A local moment on the day that all check-out tests share; june1(8) is 08:00 and june1(7, 30) is
// 07:30.
DateTime june1(int hour, int minute = 0)
{
    return DateTime::local(2024, 6, 1, hour, minute);
}

// Anything but a JSON string, including the null passed for an absent key, gives nullopt, so a
// missing date fails a comparison with an expected one instead of throwing.
std::optional<DateTime> dateOf(const Json &v)
{
    return v.is_string() ? DateTime::parse(v.get<std::string>()) : std::nullopt;
}

// Types a text into a field as the user does: focus, select all, type, leave with Enter.
void typeInto(TextFieldWidget *field, const QString &text)
{
    // A failed check returns from this helper only: the test is marked as failed, but its body
    // goes on after the call.
    QVERIFY(field);
    QLineEdit *e = field->lineEdit();
    e->setFocus();
    e->selectAll();
    // Clears the selection explicitly because the text may be empty. For the "emptied" row
    // keyClicks sends nothing, and without this key the old text would stay in the field.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    // Enter commits the text. The tests read the sale right after this call without waiting, so
    // the commit has to happen while the key is handled.
    QTest::keyClick(e, Qt::Key_Return);
}

// Portion ids of the time-charge lines still on the bill. A line without a portion counts as 0,
// and duplicates are kept, so a rate charged twice or a line without a rate shows up in the
// comparison.
QList<int> timeChargePortions(SaleController *c)
{
    QList<int> out;
    for (const SaleProductModel &l : c->sale().get_sale_products()) {
        if (l.product_id == kTimeChargeProduct && l.is_deleted != true)
            out << l.portion_id.value_or(0);
    }
    // Sorted so that the result doesn't depend on the order in which the lines were added.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Each test function and each data row runs between init and cleanup, so it gets its own start of
// the fixture. The open helpers return a value and therefore can't use QVERIFY; they return
// nullptr when a step fails, and the caller must check the result before using it.
class TstSaleDialogScreens : public QObject
{
    Q_OBJECT

    AdjustScreens s;

    // The park confirmation of the bill's first line, opened on 31 January 2024 through the quantity pad
    // accepted as preset (the whole line).
    ConfirmParkWidget *openPark(const QString &language = QStringLiteral("en"), int width = 1280)
    {
        SaleController *c = s.openSale(language, width);
        if (!c)
            return nullptr;
        setSetting(83, QStringLiteral("0"));
        // The date is chosen for its month end: 2 March is 31 days after 31 January 2024, because
        // February has 29 days that year. The clock must be set before the park is requested,
        // since the proposed expiry follows from it.
        s.station->clock.set(DateTime::local(2024, 1, 31, 10, 15));
        // The park acts on the selected line, so the selection has to come before the button.
        c->selectSaleProductAt(0);
        run(c->onParkItemPressed());
        // The pad is looked up at once, without waiting; if it isn't the current dialog by now,
        // the helper gives up with nullptr.
        QWidget *pad = s.widgetUi->currentDialog();
        auto *numbers = pad ? pad->findChild<NumberInputModalWidget *>() : nullptr;
        if (!numbers)
            return nullptr;
        // Accepted with nothing typed, so the pad's preset quantity goes through. The confirmation
        // appears only after this, hence the wait on the next line.
        QTest::mouseClick(numbers->acceptButton(), Qt::LeftButton, {}, numbers->acceptButton()->rect().center());
        return s.waitDialog<ConfirmParkWidget>();
    }

    // Waits until the current dialog is itself a date picker. The result of the wait is dropped on
    // purpose: the cast is repeated afterwards and gives nullptr on a timeout, which the caller
    // checks.
    DatePickerWidget *waitDatePicker() const
    {
        (void)QTest::qWaitFor(
            [this] { return qobject_cast<DatePickerWidget *>(s.widgetUi->currentDialog()) != nullptr; }, 5000);
        return qobject_cast<DatePickerWidget *>(s.widgetUi->currentDialog());
    }

    // The bill on a check-in table, checked in at 08:00, with the check-out dialog opened at 10:00.
    SaleCheckOutModalWidget *openCheckOut(const QString &language = QStringLiteral("en"), int width = 1280)
    {
        SaleController *c = s.openSale(language, width);
        if (!c)
            return nullptr;
        // Set after the start, so the elapsed-time loop stays off: the duration is drawn by hand.
        setFeature(QStringLiteral("CHIO"), true);
        c->table = tableNamed(QStringLiteral("VIP 1"));
        // The clock is at 10:00 before the dialog opens, because opening proposes the current time
        // as the check-out; the tests then expect june1(10) there.
        s.station->clock.set(june1(10));
        // Fields are written through raw() and made visible by one refresh() at the end, so no
        // half-changed bill is shown in between.
        c->sale.raw().check_in_date = june1(8);
        // Half an hour before the check-in, so that a test can tell from the displayed hour which
        // of the two dates was used.
        c->sale.raw().created_date = june1(7, 30);
        c->sale.refresh();
        run(c->onCheckOutPressed());
        auto *body = s.waitDialog<SaleCheckOutModalWidget>();
        // Computed once the dialog is up: from 08:00 to 10:00 gives a duration that starts with
        // 02:00.
        c->updateCheckInDuration();
        return body;
    }

    // The total-only dialog of an order station that may not take payment: through the "payment" button on
    // the desktop, through the controller on the phone.
    SaleController *openTotalOnly(const QString &language, int width)
    {
        // Returns the controller, not the dialog body, and only if the total dialog really
        // appeared.
        SaleController *c = s.openSale(language, width);
        if (!c)
            return nullptr;
        // The station flags are set after the sale is opened and before the payment is requested;
        // both are needed to get the total instead of the payment dialog.
        App::currentStation.is_order_station = true;
        App::currentStation.order_station_allow_payment = false;
        // The tests use widths of 1280 and 400, so 800 separates the large layout, which has the
        // button, from the phone layout.
        if (width > 800)
            s.clickOperation(&SaleLargeScreen::billButton, QStringLiteral("payment"));
        else
            c->onPaymentModalPressed();
        return s.waitDialog<SaleTotalAmountModalWidget>() ? c : nullptr;
    }

private Q_SLOTS:
    // Runs once before all tests. If the fonts can't be registered, the check fails here and Qt
    // Test doesn't run the test functions.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
        TapSurface::setDoubleTapTimeout(60);
    }
    void init() { QVERIFY(s.start()); }
    // Qt Test calls this after a failed test too, so a broken run doesn't leave the fixture
    // started for the next one.
    void cleanup() { s.stop(); }

    // --- park confirmation

    void anUntouchedParkSavesTheProposedExpiry()
    {
        ConfirmParkWidget *park = openPark();
        QVERIFY(park);
        SaleController *c = saleController();
        // Midnight of 2 March: the clock's 10:15 doesn't carry over into the expiry.
        const DateTime proposed = DateTime::local(2024, 3, 2);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("confirm_park")));
        QCOMPARE(park->parkExpiredDate(), proposed);
        QVERIFY(park->expiryText()->text().endsWith(App::dateFormat(proposed)));
        QVERIFY(park->expiryText()->text().startsWith(translate(QStringLiteral("expiry_on_date"))));
        // Remembered before parking, so that the line can be found by its id in the saved body
        // whatever its position there.
        const QString lineId = c->sale().get_sale_products().front().id.value_or(QString());

        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        // The dialog closing and the line being marked are awaited separately, as the first
        // doesn't prove that the second has already happened.
        QVERIFY(QTest::qWaitFor([&] { return c->sale().get_sale_products().front().is_park == true; }, 5000));

        run(c->onSubmitPressed());
        // The save must have reached the station before its body is read.
        QVERIFY(s.station->settle());
        const Json body = s.station->lastSaveBody();
        // Points into body, so it is valid only as long as that local copy lives. It stays null if
        // no saved line has the id.
        const Json *parked = nullptr;
        for (const Json &l : body["sale_products"]) {
            if (str(l.value("id", Json())) == lineId)
                parked = &l;
        }
        QVERIFY(parked);
        // The default of false makes an absent key fail here just like an unparked line.
        QCOMPARE(parked->value("is_park", false), true);
        QCOMPARE(dateOf(parked->value("park_expired_date", Json())), std::optional<DateTime>(proposed));
        // No note was typed, so the saved note must read as empty text.
        QCOMPARE(str(parked->value("park_note", Json())), QString());
    }

    void theCalendarPicksADayOrKeepsTheExpiry()
    {
        ConfirmParkWidget *park = openPark();
        QVERIFY(park);
        const DateTime proposed = DateTime::local(2024, 3, 2);

        // Closed without a day: the expiry stays as it was.
        click(park->expiryBox());
        DatePickerWidget *picker = waitDatePicker();
        QVERIFY(picker);
        // The calendar opens on the current expiry, not on the clock's day, 31 January.
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2024, 3, 2));
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
        click(picker->findChild<ButtonWidget *>(QStringLiteral("footerCancel")));
        // The same widget must come back: the confirmation stays alive under the picker and isn't
        // built again, so park remains valid.
        QVERIFY(QTest::qWaitFor([&] { return s.dialogBody<ConfirmParkWidget>() == park; }, 5000));
        QCOMPARE(park->parkExpiredDate(), proposed);
        QVERIFY(park->expiryText()->text().endsWith(App::dateFormat(proposed)));

        // A day picked becomes the expiry at 00:00; days outside the bounds cannot be chosen.
        click(park->expiryBox());
        picker = waitDatePicker();
        QVERIFY(picker);
        // QCalendarWidget moves a date outside its range to the nearest bound, so 31 December 1999
        // becomes 1 January 2000.
        picker->calendar()->setSelectedDate(QDate(1999, 12, 31));
        QCOMPARE(picker->chosen(), QDate(2000, 1, 1));
        picker->calendar()->setSelectedDate(QDate(2024, 4, 15));
        click(picker->findChild<ButtonWidget *>(QStringLiteral("footerAccept")));
        // The picked day reaches the confirmation only after the picker has closed, so the value
        // is awaited rather than read at once.
        QVERIFY(QTest::qWaitFor([&] { return park->parkExpiredDate() == DateTime::local(2024, 4, 15); }, 5000));
        QVERIFY(park->expiryText()->text().endsWith(App::dateFormat(DateTime::local(2024, 4, 15))));
    }

    void theNoteKeyboardReplacesTheNoteAndCancelParksNothing()
    {
        ConfirmParkWidget *park = openPark();
        QVERIFY(park);
        SaleController *c = saleController();
        QTest::keyClicks(park->noteField()->textEdit(), QStringLiteral("old"));
        QCOMPARE(park->parkNote(), QStringLiteral("old"));

        click(park->noteField()->iconButton());
        auto *keyboard = s.waitSheet<KeyboardWidget>();
        QVERIFY(keyboard);
        // The keyboard starts from the note already typed; accepting replaces the whole note and
        // doesn't append to it.
        QCOMPARE(keyboard->controller()->text(), QStringLiteral("old"));
        keyboard->controller()->onValueChanged(QStringLiteral("Pick up Friday"));
        click(keyboard->acceptButton());
        QVERIFY(QTest::qWaitFor([&] { return park->noteField()->text() == QStringLiteral("Pick up Friday"); }, 5000));
        QCOMPARE(park->parkNote(), QStringLiteral("Pick up Friday"));

        // A sheet closed without accepting leaves the note.
        click(park->noteField()->iconButton());
        keyboard = s.waitSheet<KeyboardWidget>();
        QVERIFY(keyboard);
        keyboard->controller()->onValueChanged(QStringLiteral("dropped"));
        click(keyboard->closeButton());
        // The note is checked only after the sheet is gone, because a discarded text could
        // otherwise still arrive after the check.
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isBottomSheetOpen(); }, 5000));
        QCOMPARE(park->parkNote(), QStringLiteral("Pick up Friday"));

        click(s.footerButton(QStringLiteral("footerCancel")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        // Gives late events a chance to run. The line isn't parked before the dialog either, so an
        // immediate check would pass even if cancel parked it a moment later.
        QTest::qWait(20);
        QCOMPARE(c->sale().get_sale_products().front().is_park, std::optional<bool>(false));
    }

    void aParkAcceptHandsBackTheChosenExpiryAndNote()
    {
        ConfirmParkWidget *park = openPark();
        QVERIFY(park);
        SaleController *c = saleController();
        click(park->expiryBox());
        DatePickerWidget *picker = waitDatePicker();
        QVERIFY(picker);
        picker->calendar()->setSelectedDate(QDate(2024, 2, 29));
        click(picker->findChild<ButtonWidget *>(QStringLiteral("footerAccept")));
        // The footer button is looked up in the current dialog, so the picker has to be gone
        // before the confirmation can be accepted.
        QVERIFY(QTest::qWaitFor([&] { return s.dialogBody<ConfirmParkWidget>() == park; }, 5000));
        QTest::keyClicks(park->noteField()->textEdit(), QStringLiteral("Keep cold"));
        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return c->sale().get_sale_products().front().is_park == true; }, 5000));
        // Read after the wait, so that it refers to the line as parked.
        const SaleProductModel &line = c->sale().get_sale_products().front();
        QCOMPARE(line.park_expired_date, std::optional<DateTime>(DateTime::local(2024, 2, 29)));
        QCOMPARE(line.park_note.value_or(QString()), QStringLiteral("Keep cold"));
    }

    // --- check-out

    void theCheckOutShowsBothMomentsWithinTheirBounds_data()
    {
        QTest::addColumn<bool>("checkedOut");
        QTest::addColumn<QDate>("lastCheckOutDay");
        // Not yet checked out: two days past the clock; checked out: its stored check-out.
        QTest::newRow("open") << false << QDate(2024, 6, 3);
        // With the bill checked out, the last day is that of the stored check-out, 1 June, and the
        // two extra days fall away.
        QTest::newRow("checked out") << true << QDate(2024, 6, 1);
    }
    void theCheckOutShowsBothMomentsWithinTheirBounds()
    {
        QFETCH(bool, checkedOut);
        QFETCH(QDate, lastCheckOutDay);
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        // The flag is set while the dialog is already open, so this row also shows that the bounds
        // follow the sale and aren't fixed at opening.
        if (checkedOut) {
            c->sale.raw().is_checked_out = true;
            c->sale.refresh();
        }
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("check_out")));
        QCOMPARE(form->durationText()->text(),
            translate(QStringLiteral("duration")) + QStringLiteral(" ៖ ") + c->checkInDurationText());
        // Only the beginning is compared, which leaves whatever follows the hours and minutes
        // unchecked.
        QVERIFY(c->checkInDurationText().startsWith(QStringLiteral("02:00")));
        QCOMPARE(form->checkInField()->dateField()->text(), QStringLiteral("01-06-2024"));
        QCOMPARE(form->checkInField()->hourField()->text(), QStringLiteral("08:00"));
        QCOMPARE(form->checkOutField()->dateField()->text(), QStringLiteral("01-06-2024"));
        QCOMPARE(form->checkOutField()->hourField()->text(), QStringLiteral("10:00"));
        // The two fields limit each other by day: the check-in may not go past the day of the
        // check-out, and the check-out may not go before the day of the check-in. The time of day
        // isn't covered by these bounds.
        QCOMPARE(form->checkInField()->firstDate(), QDate(2022, 1, 1));
        QCOMPARE(form->checkInField()->lastDate(), QDate(2024, 6, 1));
        QCOMPARE(form->checkOutField()->firstDate(), QDate(2024, 6, 1));
        QCOMPARE(form->checkOutField()->lastDate(), lastCheckOutDay);

        // The calendar of a field opens within its bounds.
        click(form->checkOutField()->dateField()->iconButton());
        DatePickerWidget *picker = waitDatePicker();
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2024, 6, 1));
        QCOMPARE(picker->calendar()->maximumDate(), lastCheckOutDay);
        click(picker->findChild<ButtonWidget *>(QStringLiteral("footerCancel")));
        QVERIFY(QTest::qWaitFor([&] { return s.dialogBody<SaleCheckOutModalWidget>() == form; }, 5000));
        // Opening and cancelling the calendar must leave the proposed check-out as it was,
        // including its hour.
        QCOMPARE(c->sale().check_out_date, std::optional<DateTime>(june1(10)));
    }

    void aBillWithoutCheckInShowsItsCreation()
    {
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        // Without a check-in the field falls back to the creation date, so it has to change from
        // 08:00 to 07:30 right after the refresh.
        c->sale.raw().check_in_date = std::nullopt;
        c->sale.refresh();
        QCOMPARE(form->checkInField()->hourField()->text(), QStringLiteral("07:30"));
    }

    void unreadableOrOutOfBoundsTextChangesNothing_data()
    {
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("dateField");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such day") << true << true << "31-02-2024";
        QTest::newRow("letters") << true << true << "yesterday";
        QTest::newRow("emptied") << false << true << "";
        QTest::newRow("hour past 23") << false << false << "25:10";
        // One day past the last allowed day: the clock stands at 1 June, so 3 June is still
        // accepted.
        QTest::newRow("check-out past two days ahead") << false << true << "04-06-2024";
        // One day before the lower bound of 1 January 2022.
        QTest::newRow("check-in before 2022") << true << true << "31-12-2021";
    }
    void unreadableOrOutOfBoundsTextChangesNothing()
    {
        QFETCH(bool, checkIn);
        QFETCH(bool, dateField);
        QFETCH(QString, text);
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        SaleDateTimeFieldWidget *moment = checkIn ? form->checkInField() : form->checkOutField();
        TextFieldWidget *field = dateField ? moment->dateField() : moment->hourField();
        // Kept from before the typing, since the field must return to this text once the input is
        // refused.
        const QString shown = field->text();
        typeInto(field, text);
        // Both moments are checked in each row, so text written to the wrong one is noticed as
        // well.
        QCOMPARE(c->sale().check_in_date, std::optional<DateTime>(june1(8)));
        QCOMPARE(c->sale().check_out_date, std::optional<DateTime>(june1(10)));
        QCOMPARE(field->text(), shown);
    }

    void aCheckInAfterTheCheckOutIsRefusedOnAccept()
    {
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        // 11:30 is on the same day as the 10:00 check-out, so the field's day bounds let it
        // through and the sale takes it. Only the accept compares the full moments.
        typeInto(form->checkInField()->hourField(), QStringLiteral("11:30"));
        QCOMPARE(c->sale().check_in_date, std::optional<DateTime>(june1(11, 30)));

        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor(
            [&] { return s.snackbarMessage() == translate(QStringLiteral("invalid_check_out_date_on_check_in_date")); },
            5000));
        // The refusal leaves the same dialog open for correction, the bill not checked out and no
        // charge lines added.
        QCOMPARE(s.dialogBody<SaleCheckOutModalWidget>(), form);
        QCOMPARE(c->sale().is_checked_out, std::optional<bool>(false));
        QVERIFY(timeChargePortions(c).isEmpty());
    }

    void cancelRestoresBothMoments()
    {
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        typeInto(form->checkInField()->hourField(), QStringLiteral("07:05"));
        // Changing only the date keeps the hour: 1 June 10:00 becomes 2 June 10:00.
        typeInto(form->checkOutField()->dateField(), QStringLiteral("02-06-2024"));
        QCOMPARE(c->sale().check_in_date, std::optional<DateTime>(june1(7, 5)));
        QCOMPARE(c->sale().check_out_date, std::optional<DateTime>(DateTime::local(2024, 6, 2, 10, 0)));

        click(s.footerButton(QStringLiteral("footerCancel")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().check_in_date, std::optional<DateTime>(june1(8)));
        // The check-out was only proposed by opening the dialog, so restoring means no value at
        // all, not 10:00.
        QCOMPARE(c->sale().check_out_date, std::optional<DateTime>());
        QCOMPARE(c->sale().is_checked_out, std::optional<bool>(false));
    }

    void aValidAcceptAddsTheChargeLines()
    {
        SaleCheckOutModalWidget *form = openCheckOut();
        QVERIFY(form);
        SaleController *c = saleController();
        // Through the night into the next morning: both rates are charged.
        click(form->checkOutField()->dateField()->iconButton());
        DatePickerWidget *picker = waitDatePicker();
        QVERIFY(picker);
        // The stay now runs from 1 June 08:00 to 2 June 10:00, which is 26 hours with one night in
        // between.
        picker->calendar()->setSelectedDate(QDate(2024, 6, 2));
        click(picker->findChild<ButtonWidget *>(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return c->sale().check_out_date == DateTime::local(2024, 6, 2, 10, 0); }, 5000));
        QCOMPARE(form->checkOutField()->dateField()->text(), QStringLiteral("02-06-2024"));
        // The latest check-in day has moved along with the new check-out day.
        QCOMPARE(form->checkInField()->lastDate(), QDate(2024, 6, 2));

        click(s.footerButton(QStringLiteral("footerAccept")));
        QVERIFY(QTest::qWaitFor([&] { return s.widgetUi->currentDialog() == nullptr; }, 5000));
        QCOMPARE(c->sale().is_checked_out, std::optional<bool>(true));
        QCOMPARE(c->checkOutDate(), DateTime::local(2024, 6, 2, 10, 0));
        // Exactly one line per rate; a repeated or missing rate would change the list.
        QCOMPARE(timeChargePortions(c), (QList<int> { kDayRate, kNightRate }));
    }

    // --- total only

    // On an order station that may not take payment, "payment" shows the bill's total in the main currency,
    // larger, then in the other currency, each boxed; a tap beside it closes it and nothing was paid.
    void thePaymentButtonOfAnOrderStationShowsTheTotal()
    {
        SaleController *c = openTotalOnly(QStringLiteral("en"), 1280);
        QVERIFY(c);
        auto *body = s.dialogBody<SaleTotalAmountModalWidget>();
        QVERIFY(body);
        QCOMPARE(s.dialog()->title()->text(), translate(QStringLiteral("total_amount")));
        const double total = c->sale().get_total_amount();
        QCOMPARE(body->amounts().size(), 2);
        QCOMPARE(body->amounts()[0]->text(), App::mainCurrencyFormat(total));
        QCOMPARE(body->amounts()[0]->style().size, 20.0);
        // The total shown, in riel.
        QCOMPARE(body->amounts()[1]->text(), App::currencyFormat(2, money_precision::shownInMain(total) * 4100.0));
        QCOMPARE(body->amounts()[1]->style().size, 18.0);
        // With no footer there are no buttons to accept or cancel, which leaves the tap outside as
        // the way to close it here.
        QVERIFY(!s.dialog()->footer());

        // The click goes to the dialog's parent close to its corner, a point beside the centred
        // content.
        QTest::mouseClick(s.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(QTest::qWaitFor([&] { return !s.widgetUi->isDialogOpen(); }, 5000));
        QVERIFY(s.station->saves().isEmpty());
    }

    // --- the dialogs in both languages

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        // Two languages at two widths give four rows, each producing its own set of pictures.
        for (const char *language : { "en", "kh" }) {
            QTest::addRow("%s large", language) << QString::fromLatin1(language) << 1280;
            QTest::addRow("%s phone", language) << QString::fromLatin1(language) << 400;
        }
    }
    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        // The pictures are optional: without a target directory the row is skipped, not failed.
        if (screenshotDir().isEmpty())
            QSKIP("ORLIX_SCREENSHOT_DIR is not set");
        const QString suffix = QStringLiteral("_") + language + (width > 800 ? "_large" : "_phone");
        // The check inside returns only from the lambda, so one picture that can't be saved marks
        // the test as failed while the others are still taken.
        const auto shot
            = [&](const QString &name) { QVERIFY(saveScreenshotAt(s.host, name + suffix, QSize(width, 800))); };

        ConfirmParkWidget *park = openPark(language, width);
        QVERIFY(park);
        shot(QStringLiteral("confirm_park_dialog"));
        click(park->expiryBox());
        QVERIFY(waitDatePicker());
        shot(QStringLiteral("confirm_park_date_picker"));
        // The fixture is restarted between the dialogs, so that each opens on a fresh sale and not
        // on top of the previous one. The last start has no stop here because cleanup does it.
        s.stop();

        QVERIFY(s.start());
        QVERIFY(openCheckOut(language, width));
        shot(QStringLiteral("check_out_dialog"));
        s.stop();

        QVERIFY(s.start());
        QVERIFY(openTotalOnly(language, width));
        shot(QStringLiteral("total_amount_dialog"));
    }
};

// Registers the class with the test program. The moc include after it is needed because a class
// with Q_OBJECT is declared in this source file and not in a header.
ORLIX_REGISTER_GUI_TEST(TstSaleDialogScreens)
#include "tst_sale_dialog_screens.moc"
