// Paying on screen against the back office: the sale keypad, the desktop payment dialog (a 40.00 bill paid with
// dollars and riels, the change rows, a double press of a pay button that settles once), the fee and room dialogs,
// and the phone payment page with its currency sheets; screenshots in English and Khmer.

#include "core/controllers/sale_controllers/sale_payment_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "payment_screens_fixture.h"
#include "reachable.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/payment_screens/sale_payment_entry_dialogs.h"
#include "ui/screens/payment_screens/sale_payment_modal_widget.h"
#include "ui/screens/payment_screens/sale_payment_screen.h"
#include "ui/screens/payment_screens/sale_payment_widgets.h"
#include "ui/screens/sale_screens/sale_keypad_widget.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icon_button_theme_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/keypad_button_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_widget.h"

#include <QLineEdit>

using namespace sale_fixture;
using namespace payment_screens;

namespace {

// Whether the glyph and the label of an icon button are drawn, as pixels, in the danger colour.
bool drawsInDanger(IconButtonThemeWidget *button)
{
    // A missing button counts as a failed check, so the calling QVERIFY reports it instead of the
    // test crashing on a null pointer.
    if (!button)
        return false;
    // Glyph and label are judged apart, so a red icon beside a black label still fails. The casts
    // give the braced list one element type.
    for (QWidget *part : { static_cast<QWidget *>(button->iconLabel()), static_cast<QWidget *>(button->label()) }) {
        const QImage picture = part->grab().toImage();
        int danger = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The limits accept strong reds and leave out pale ones: (200, 30, 30) counts,
                // while a light red background such as (255, 200, 200) fails on green and blue.
                // Edge pixels blended far into the background drop out in the same way.
                danger += c.red() > 140 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        }
        // Ten matching pixels are asked of each part on its own, so a stray pixel or two cannot
        // pass for a drawn glyph or text.
        if (danger < 10)
            return false;
    }
    return true;
}

} // namespace

// The tests drive real widgets and then wait with qWaitFor for the controller or the screen to
// follow, since a click may take effect only after events have run. After a payment the dialog is
// fetched again through currentDialog() instead of relying on the pointer held before. The helpers
// that open pages, press keys and reach the station come from the fixture. QObject has to stay the
// first base, as moc requires.
class TstPaymentScreens : public QObject, PaymentScreensFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startTestCase()); }
    // Qt Test runs init and cleanup around every data row as well as every plain test, so each row
    // gets its own start() and stop().
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // --- the keypad on its own

    void theKeypadHandsOnLabelsAndShowsWhatItIsGiven()
    {
        // The list and the counter are captured by reference in the callbacks. They are declared
        // before the pad, so they are destroyed after it.
        QStringList keys;
        int backs = 0;
        SaleKeypadWidget::Params p;
        p.onValueChanged = [&](const QString &k) { keys.append(k); };
        p.onClearValuePressed = [&] { ++backs; };
        p.spacing = 4;
        p.inputMarginBottom = 4;
        SaleKeypadWidget pad(p);
        pad.resize(280, 320);
        pad.show();
        // Clicks and the position checks below need real geometry, which the layout gives once the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QCOMPARE(pad.keys().size(), 12);
        // The hint below is compared with an English literal, so the language is fixed before
        // setValue writes the text.
        Language::setCurrent(QStringLiteral("en"));
        pad.setValue(QString());
        QCOMPARE(pad.display()->text(), QStringLiteral("Enter Number"));
        // Italic marks the hint. The check after the long value shows that the style goes back to
        // upright once there is a number to show.
        QVERIFY(pad.display()->style().italic);
        // The second "." is pressed on purpose: the pad reports it like the first and does not
        // judge whether the keys form a number. That is left to whoever receives onValueChanged.
        for (const QString &k : { QStringLiteral("00"), QStringLiteral("."), QStringLiteral("."), QStringLiteral("7") })
            click(pad.key(k));
        QCOMPARE(keys, QStringList({ "00", ".", ".", "7" }));
        click(pad.backKey());
        QCOMPARE(backs, 1);
        // Sixty digits are far wider than the 280 pixel pad. The text must stay whole and on one
        // line, and the display must not grow taller and push the keys down.
        const QString longValue(60, QLatin1Char('9'));
        pad.setValue(longValue);
        QCOMPARE(pad.display()->text(), longValue);
        QVERIFY(!pad.display()->style().italic);
        QVERIFY(!pad.display()->wordWrap());
        QVERIFY(pad.display()->height() <= 45);
        // Keys of a row and rows apart by the spacing.
        QCOMPARE(pad.key(QStringLiteral("2"))->x()
                - (pad.key(QStringLiteral("1"))->x() + pad.key(QStringLiteral("1"))->width()),
            4);
        // The gap is the top of the lower key less the bottom of the upper one: a key at y 50 with
        // height 60 puts the next row at 114 when the spacing is 4.
        QCOMPARE(pad.key(QStringLiteral("4"))->y()
                - (pad.key(QStringLiteral("1"))->y() + pad.key(QStringLiteral("1"))->height()),
            4);
    }

    // --- the desktop dialog

    // The road of a payment: 20 USD and 82,000 KHR settle a 40.00 bill; more riel gives change; a double press of
    // the pay button saves the bill closed once.
    void aFortyDollarBillPaidInDollarsAndRiels()
    {
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 40.0);
        QVERIFY(dialog);
        // The keypad opens filled with the whole balance, so a pay type pressed at once would pay
        // the bill in full.
        QCOMPARE(dialog->keypad()->value(), QStringLiteral("40"));
        QVERIFY(dialog->isShowingEmpty());
        QVERIFY(!dialog->summary()->isVisible());
        // Two currencies: the bill total in each.
        QCOMPARE(dialog->headerTexts(),
            QStringList({ App::mainCurrencyFormat(40), App::currencyFormat(2, 164000), translate("total_amount") }));

        // The first digit replaces the prefilled 40 instead of being added to it; otherwise the
        // value would read 4020.
        pressKeys(dialog, { "2", "0" });
        QCOMPARE(dialog->keypad()->value(), QStringLiteral("20"));
        click(dialog->typeButton(QStringLiteral("Cash USD")));
        // The wait has two stages: first the controller holds the payment, then the dialog shows
        // its card. Reading the summary after the first stage alone could catch it before it is
        // updated.
        QVERIFY(QTest::qWaitFor([&] { return saleController()->payments().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 1; }, 5000));
        dialog = currentDialog();
        // Rows are compared as "label|amount". 40 less 20 leaves 20 dollars, and the riel row
        // shows the same rest at 4,100: 82,000.
        QVERIFY(dialog->summary()->rows().contains(
            translate("remaining_amount") + "|" + App::mainCurrencyFormat(20).trimmed()));
        QVERIFY(dialog->summary()->rows().contains(
            translate("remaining_amount") + " (Riel)|" + App::currencyFormat(2, 82000).trimmed()));

        // 82,000 riel at 4,100 is exactly the 20 dollars still due, so this payment brings the
        // balance to zero.
        pressKeys(dialog, { "8", "2", "0", "0", "0" });
        click(dialog->typeButton(QStringLiteral("Cash KHR")));
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 2; }, 5000));
        dialog = currentDialog();
        QCOMPARE(dialog->paymentCards()[1]->texts(), QStringList({ "Cash KHR", App::currencyFormat(2, 82000) }));
        // The whole list is compared, not just searched, so a leftover remaining row or an empty
        // change row would fail here.
        QCOMPARE(dialog->summary()->rows(),
            QStringList({ translate("paid") + "|" + App::mainCurrencyFormat(40).trimmed() }));
        // QCOMPARE allows doubles a difference relative to the smaller operand, which against 0.0
        // is no tolerance at all. The balance has to be a true zero, not a tiny rounding rest.
        QCOMPARE(saleController()->paymentBalance(), 0.0);

        // More riel than is due: the change rows, in dollars and in riel.
        click(dialog->paymentCards()[1]->removeButton());
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 1; }, 5000));
        // 90,200 riel is 22 dollars at 4,100 against 20 due. The 2 dollars over are 8,200 riel,
        // and both figures must appear as change.
        pressKeys(currentDialog(), { "9", "0", "2", "0", "0" });
        click(currentDialog()->typeButton(QStringLiteral("Cash KHR")));
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 2; }, 5000));
        dialog = currentDialog();
        const QStringList rows = dialog->summary()->rows();
        QVERIFY(rows.contains(translate("changed_amount") + "|" + App::mainCurrencyFormat(2).trimmed()));
        QVERIFY(rows.contains(translate("changed_amount") + " (Riel)|" + App::currencyFormat(2, 8200).trimmed()));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_dialog_en_large"), QSize(1280, 800)));
        // The pay buttons draw their label and icon in the danger colour on light red.
        QVERIFY(drawsInDanger(dialog->actions()->withPrintButton()));
        QVERIFY(drawsInDanger(dialog->actions()->withoutPrintButton()));

        // Two presses as fast as they come: one closed save.
        station->bo->clear();
        // The back office may already hold bills that match, so the test compares the count before
        // and after and not a fixed number.
        const int closedBefore = closedBills();
        // QPointer turns null when the button is destroyed, so the check between the two presses
        // detects a deleted button instead of touching freed memory.
        QPointer<IconButtonThemeWidget> pay = dialog->actions()->withoutPrintButton();
        click(pay);
        // The first press may already have closed the dialog; the second reaches the button all the same.
        QVERIFY(pay);
        // No wait stands between the presses, so the second one arrives while the first settlement
        // may still be running. The event is sent straight to the widget at its centre.
        QTest::mouseClick(pay, Qt::LeftButton, {}, pay->rect().center());
        // Table mode: the settle closes the dialog and the sale screen.
        QVERIFY(QTest::qWaitFor(
            [&] { return !widgetUi->isDialogOpen() && widgetUi->currentRoute() != sale_routes::saleScreen; }, 10000));
        QVERIFY(station->settle());
        // The saves are counted after the dialog and the sale screen have gone, not as soon as one
        // is seen, which gives a second save from the double press time to show up.
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        JCOMPARE(body["status_id"], Json(4));
        QCOMPARE(body["sale_payments"].size(), size_t(2));
        // Amounts are saved in the currency of the payment: 20 is dollars and 90,200 below is
        // riel. The change of 8,200 is in riel too, and the rate of 4,100 is stored with the
        // payment so that it can be converted later.
        QCOMPARE(body["sale_payments"][0]["payment_amount"].get<double>(), 20.0);
        QCOMPARE(body["sale_payments"][1]["payment_amount"].get<double>(), 90200.0);
        QCOMPARE(body["sale_payments"][1]["change_amount"].get<double>(), 8200.0);
        QCOMPARE(body["sale_payments"][1]["exchange_rate"].get<double>(), 4100.0);
        QCOMPARE(str(body["sale_payments"][1]["created_by"]), QStringLiteral("sokha"));
        // The back office holds one more closed bill: this one, with both payments.
        QCOMPARE(closedBills(), closedBefore + 1);
    }

    // Cancels with part of the bill paid: 5 of 40 dollars. It then opens the dialog again to show
    // that the entry is gone and that an unpaid bill cannot be closed.
    void cancelLeavesTheBillAsItWas()
    {
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 40.0);
        QVERIFY(dialog);
        pressKeys(dialog, { "5" });
        click(dialog->typeButton(QStringLiteral("Cash USD")));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->payments().size() == 1; }, 5000));
        station->bo->clear();
        click(currentDialog()->actions()->cancelButton());
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        // The payment controller may go a little later than the dialog, so its removal is waited
        // for separately. If it stayed registered, the next opening could meet the old payments.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SalePaymentController>(); }, 5000));
        QVERIFY(station->saves().isEmpty());
        // The payments of the sale are optional. An unset list and an empty one both mean that
        // nothing was left on the bill, so value_or treats them alike.
        QVERIFY(saleController()->sale().sale_payments.value_or(std::vector<SalePaymentModel> {}).empty());
        // A pay button with money left refuses and the dialog stays.
        dialog = openDialogAgain();
        QVERIFY(dialog);
        // The dialog opened again must start without the 5 dollars entered before the cancel.
        QVERIFY(saleController()->payments().empty());
        click(dialog->actions()->withPrintButton());
        // The refusal is read from the snackbar. The checks after it make sure that the message
        // came instead of a settlement: the dialog is still open and nothing was saved.
        QVERIFY(QTest::qWaitFor(
            [&] { return labelsShown().contains(translate("remaining_amount_cannot_more_than_zero")); }, 5000));
        QVERIFY(widgetUi->isDialogOpen());
        QVERIFY(station->saves().isEmpty());
    }

    // Left unpaid, the dialog (its cancel) or the phone page (its close) takes what it entered with it: nothing stays
    // on the bill's screen to be owed or paid later.
    void aPageLeftTakesWhatItEntered_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("dialog cancelled") << false;
        QTest::newRow("phone page closed") << true;
    }
    // Both branches pay the whole balance before leaving, so the bill owes nothing at that moment.
    // Even then leaving must not save it or keep the payment; the common checks at the end hold
    // for both ways out.
    void aPageLeftTakesWhatItEntered()
    {
        QFETCH(bool, phone);
        if (phone) {
            SalePaymentScreen *page = openPhone(QStringLiteral("en"), 40.0);
            QVERIFY(page);
            click(page->typeButtons()[0]); // Cash USD, the whole balance
            QVERIFY(QTest::qWaitFor([&] { return saleController()->payments().size() == 1; }, 5000));
            click(page->closeButton());
            QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_payment_screen::name; }, 5000));
        } else {
            SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 40.0);
            QVERIFY(dialog);
            // No key is pressed first: the keypad already holds the balance of 40, and that is the
            // amount the button pays.
            click(dialog->typeButton(QStringLiteral("Cash USD")));
            QVERIFY(QTest::qWaitFor([&] { return saleController()->payments().size() == 1; }, 5000));
            click(currentDialog()->actions()->cancelButton());
            QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        }
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SalePaymentController>(); }, 5000));
        QVERIFY(saleController()->payments().empty());
        QVERIFY(station->saves().isEmpty());
    }

    // Three currencies: the amount due in the main currency over a box per other currency.
    void withThreeCurrenciesTheHeaderShowsTheAmountDue()
    {
        // The third currency has to be in place before the dialog opens, so that its header is
        // built with it.
        addBaht();
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 10.0);
        QVERIFY(dialog);
        // The order is part of the check: the main amount, its label, then the other currencies.
        // At 4,100 and 35 to the dollar, 10 dollars are 41,000 and 350. With two currencies the
        // label comes last instead.
        QCOMPARE(dialog->headerTexts(),
            QStringList({ App::mainCurrencyFormat(10), translate("total_amount"), App::currencyFormat(2, 41000),
                App::currencyFormat(3, 350) }));
    }

    void theFeeAndTheRoomDialogs()
    {
        // The flag makes the Card type ask for a fee before it pays. typeRef gives a reference, so
        // the change reaches the shared type, and it is made before the dialog opens.
        typeRef(3).manual_payment_fee = true;
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 100.0);
        QVERIFY(dialog);
        pressKeys(dialog, { "4", "0" });
        click(dialog->typeButton(QStringLiteral("Card")));
        // The fee entry is a child inside the dialog and not the dialog itself, so it is looked up
        // with findChild. The null test covers a moment with no dialog open.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return widgetUi->currentDialog()
                    && widgetUi->currentDialog()->findChild<SalePaymentManualFeeEntryWidget *>();
            },
            5000));
        auto *fee = widgetUi->currentDialog()->findChild<SalePaymentManualFeeEntryWidget *>();
        // The entry starts in percent mode, so 150 means 150% and goes past the limit of 100 when
        // accepted.
        for (const QString &k : { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0") })
            click(fee->keypad()->key(k));
        QCOMPARE(fee->keypad()->value(), QStringLiteral("150"));
        click(fee->acceptButton());
        QVERIFY(QTest::qWaitFor(
            [&] { return labelsShown().contains(translate("fee_percentage_can_not_be_more_than_100")); }, 5000));
        // The 40 dollar payment is not entered while its fee is refused; it comes into being when
        // a fee is accepted.
        QVERIFY(saleController()->payments().empty());
        // Switching the mode keeps the typed digits and changes their meaning: 150 is now dollars,
        // to which the limit of 100% does not apply.
        click(fee->amountButton());
        QVERIFY(!fee->state().isPercent);
        QCOMPARE(fee->keypad()->value(), QStringLiteral("150"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_fee_en_large"), QSize(1280, 800)));
        click(fee->acceptButton());
        QVERIFY(QTest::qWaitFor([&] { return saleController()->payments().size() == 1; }, 5000));
        // currentDialog() is used as the payment dialog from here on, so the test waits until that
        // dialog is back in front after the fee entry.
        QVERIFY(
            QTest::qWaitFor([&] { return qobject_cast<SalePaymentModalWidget *>(widgetUi->currentDialog()); }, 5000));
        // The fee of 150 is larger than the 40 it belongs to. A fixed amount is taken as typed and
        // is not held against the payment.
        QCOMPARE(saleController()->payments()[0].payment_fee_amount.value_or(0), 150.0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return currentDialog()->summary()->rows().contains(
                    translate("total_payment_fee") + "|" + App::mainCurrencyFormat(150).trimmed());
            },
            5000));

        // The room chooser: the search narrows the rooms; a room pays the whole bill as a single payment.
        click(currentDialog()->typeButton(QStringLiteral("Room Charge")));
        QVERIFY(QTest::qWaitFor(
            [&] { return qobject_cast<SalePaymentRoomModalWidget *>(widgetUi->currentDialog()); }, 5000));
        auto *rooms = qobject_cast<SalePaymentRoomModalWidget *>(widgetUi->currentDialog());
        QCOMPARE(rooms->roomButtons().size(), 3);
        rooms->searchField()->lineEdit()->setFocus();
        QTest::keyClicks(rooms->searchField()->lineEdit(), QStringLiteral("20"));
        // Typing "20" leaves one of the three rooms. The buttons are read afresh at each poll,
        // because the search changes the list.
        QVERIFY(QTest::qWaitFor([&] { return rooms->roomButtons().size() == 1; }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_room_en_large"), QSize(1280, 800)));
        click(rooms->roomButtons()[0]);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // One payment was there before, the Card one, so a count of 1 proves nothing
                // alone. The type id 4 shows that the room charge took its place, and the cast
                // shows that the room chooser has made way for the payment dialog.
                return qobject_cast<SalePaymentModalWidget *>(widgetUi->currentDialog())
                    && saleController()->payments().size() == 1 && saleController()->payments()[0].payment_type_id == 4;
            },
            5000));
        QCOMPARE(saleController()->payments()[0].payment_note.value_or(QString()), QStringLiteral("Room #201"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return currentDialog()->paymentCards().size() == 1
                    && currentDialog()->paymentCards()[0]->texts().contains(QStringLiteral("Room #201"));
            },
            5000));
    }

    // Under half a cent left is nothing remaining: 39,990 riel at 4,000 pays all of 10 but 0.0025.
    void aRemainderUnderHalfACentIsNotShown()
    {
        // The loop takes a reference, as a copy would leave the shared rate at its old value. It
        // runs before the dialog opens so that the amounts are worked out at 4,000.
        for (CurrencyModel &c : App::currencyList) {
            if (c.id == 2)
                c.exchange_rate = 4000.0;
        }
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("en"), 10.0);
        QVERIFY(dialog);
        // 39,990 / 4,000 is 9.9975, which leaves 0.0025 of the 10 dollars. That is below half a
        // cent, so no remaining row may appear.
        pressKeys(dialog, { "3", "9", "9", "9", "0" });
        click(dialog->typeButton(QStringLiteral("Cash KHR")));
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 1; }, 5000));
        // Comparing the full list proves that the paid row stands alone, with neither a remaining
        // nor a change row beside it.
        QCOMPARE(currentDialog()->summary()->rows(),
            QStringList({ translate("paid") + "|" + App::mainCurrencyFormat(39990.0 / 4000).trimmed() }));
    }

    // The page's figures agree with each other: a total of 3.155 shows as 3.16, and the remaining is the shown total
    // less the shown paid, the change the shown paid less the shown total, on the dialog and on the phone page.
    void theFiguresShownAgree_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("totalShown");
        QTest::addColumn<QString>("paid"); // in dollars
        QTest::addColumn<QString>("row"); // the label of the figure
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("shot");
        // The rows give the figure worked out from rounded amounts: 3.155 shows as 3.16, and 3.16
        // less 2.00 is 1.16.
        QTest::newRow("3.155 less 2, dialog") << "en" << false << 3.155 << 3.16 << "2"
                                              << "remaining_amount" << 1.16 << "payment_remaining_en_large";
        QTest::newRow("3.155 less 2, phone, Khmer") << "kh" << true << 3.155 << 3.16 << "2"
                                                    << "remaining_amount" << 1.16 << "payment_remaining_kh_phone";
        // Here the payment is the part that gets rounded: 2.155 shows as 2.16, and less the total
        // of 1.00 that makes 1.16 of change.
        QTest::newRow("1 paid with 2.155, dialog, Khmer") << "kh" << false << 1.0 << 1.0 << "2.155"
                                                          << "changed_amount" << 1.16 << "payment_change_kh_large";
        // This case tells the two ways of rounding apart. 5.00 less the shown 3.85 is 1.15, while
        // the raw change of 1.155 would round to 1.16 and no longer add up on screen.
        QTest::newRow("3.845 paid with 5, dialog") << "en" << false << 3.845 << 3.85 << "5"
                                                   << "changed_amount" << 1.15 << "payment_change_en_large";
        // The phone page labels its change with the key change_amount and the dialog with
        // changed_amount, so the row key depends on the page.
        QTest::newRow("3.845 paid with 5, phone") << "en" << true << 3.845 << 3.85 << "5"
                                                  << "change_amount" << 1.15 << "payment_change_en_phone";
    }
    void theFiguresShownAgree()
    {
        QFETCH(QString, language);
        QFETCH(bool, phone);
        QFETCH(double, total);
        QFETCH(double, totalShown);
        QFETCH(QString, paid);
        QFETCH(QString, row);
        QFETCH(double, shown);
        QFETCH(QString, shot);
        QStringList header;
        QStringList rows;
        if (phone) {
            SalePaymentScreen *page = openPhone(language, total);
            QVERIFY(page);
            page->amountField()->lineEdit()->setFocus();
            // The old content is selected so that the typed amount replaces it and is not added to
            // it.
            page->amountField()->lineEdit()->selectAll();
            QTest::keyClicks(page->amountField()->lineEdit(), paid);
            // The button pays what the controller holds, so the typed text has to arrive there
            // before the press.
            QVERIFY(QTest::qWaitFor([&] { return page->controller()->inputAmount() == paid; }, 5000));
            click(page->typeButtons()[0]); // Cash USD
            QVERIFY(QTest::qWaitFor([&] { return page->paymentCards().size() == 1; }, 5000));
            header = page->headerTexts();
            rows = page->summary()->rows();
            QVERIFY(saveScreenshotAt(host, shot, QSize(400, 800)));
        } else {
            SalePaymentModalWidget *dialog = openDialog(language, total);
            QVERIFY(dialog);
            // Digits and the point are separate keys, so "2.155" is pressed as five keys. The
            // value is compared afterwards to catch a lost one.
            for (const QChar key : paid)
                click(dialog->keypad()->key(QString(key)));
            QCOMPARE(dialog->keypad()->value(), paid);
            // Buttons are found by their label, which follows the language on screen. The name is
            // therefore chosen by textTranslate and not written out in English.
            click(dialog->typeButton(
                App::textTranslate(typeRef(1).payment_type_name_en, typeRef(1).payment_type_name_kh)));
            QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 1; }, 5000));
            header = currentDialog()->headerTexts();
            rows = currentDialog()->summary()->rows();
            QVERIFY(saveScreenshotAt(host, shot, QSize(1280, 800)));
        }
        // QVERIFY2 prints the texts that were found, so a failure shows the wrong figure and not
        // just that the search came up empty.
        QVERIFY2(header.contains(App::mainCurrencyFormat(totalShown)), qPrintable(header.join(u'/')));
        QVERIFY2(rows.contains(translate("paid") + "|" + App::mainCurrencyFormat(paid.toDouble()).trimmed()),
            qPrintable(rows.join(u'/')));
        QVERIFY2(rows.contains(translate(row) + "|" + App::mainCurrencyFormat(shown).trimmed()),
            qPrintable(rows.join(u'/')));
    }

    // One basis on screen: 1.155 less 1,000 riel on the dialog, 58.905 paid with $20 and 160,000 riel on the phone
    // page. The figures add up in dollars, and in riel they are the amount due less the payments at the rate (3,756
    // riel left of 1.16 less 1,000 riel; 469 riel back of 59.0244 less 58.91).
    void theFiguresAddUpOnScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("payments"); // "type id:amount"
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("inMain");
        QTest::addColumn<double>("inRiel");
        QTest::addColumn<QString>("shot");
        // Each case runs in both languages. The language goes into the row name and the screenshot
        // name, which keeps the rows apart and stops one picture from overwriting the other.
        for (const QString language : { "en", "kh" }) {
            // 1.155 shows as 1.16 and 1,000 riel as 0.24, which leaves 0.92. The riel figure does
            // not come from that 0.92, which would give 3,772: it is 1.16 x 4,100 = 4,756 less
            // 1,000, so 3,756.
            QTest::addRow("1.155 less 1,000 riel, dialog, %s", qPrintable(language))
                << language << false << 1.155 << QStringList { "2:1000" } << 0.24 << "remaining_amount" << 0.92
                << 3756.0 << "payment_one_basis_remaining_" + language + "_large";
            // 8.085 shows as 8.09. 5 dollars and 13,000 riel make 8.1707, shown as 8.17, so the
            // change is 0.08. In riel it is 33,500 paid less 33,169 due, 331, and not 0.08 x 4,100
            // = 328.
            QTest::addRow("8.085 paid $5 and 13,000 riel, dialog, %s", qPrintable(language))
                << language << false << 8.085 << QStringList { "1:5", "2:13000" } << 8.17 << "changed_amount" << 0.08
                << 331.0 << "payment_one_basis_change_" + language + "_large";
            // In riel, 20 dollars and 160,000 riel are 242,000, and 58.91 is 241,531; the
            // difference is 469. In dollars it is the shown 59.02 less 58.91, 0.11.
            QTest::addRow("58.905 paid $20 and 160,000 riel, phone, %s", qPrintable(language))
                << language << true << 58.905 << QStringList { "1:20", "2:160000" } << 59.02 << "change_amount" << 0.11
                << 469.0 << "payment_one_basis_change_" + language + "_phone";
            QTest::addRow("1.155 less 1,000 riel, phone, %s", qPrintable(language))
                << language << true << 1.155 << QStringList { "2:1000" } << 0.24 << "remaining_amount" << 0.92 << 3756.0
                << "payment_one_basis_remaining_" + language + "_phone";
        }
    }
    // Enters the listed payments one after another and then reads the figures. The dialog has both
    // currencies in its summary; on the phone page the riel figure is read from the sheet. Both
    // branches leave it in rielFigure for one common comparison.
    void theFiguresAddUpOnScreen()
    {
        QFETCH(QString, language);
        QFETCH(bool, phone);
        QFETCH(double, total);
        QFETCH(QStringList, payments);
        QFETCH(double, paid);
        QFETCH(QString, row);
        QFETCH(double, inMain);
        QFETCH(double, inRiel);
        QFETCH(QString, shot);
        QStringList rows;
        QString rielFigure;
        if (phone) {
            SalePaymentScreen *page = openPhone(language, total);
            QVERIFY(page);
            for (const QString &payment : payments) {
                // "2:1000" is split at the colon into type 2 and the amount 1000.
                const QString amount = payment.section(u':', 1);
                page->amountField()->lineEdit()->setFocus();
                page->amountField()->lineEdit()->selectAll();
                QTest::keyClicks(page->amountField()->lineEdit(), amount);
                QVERIFY(QTest::qWaitFor([&] { return page->controller()->inputAmount() == amount; }, 5000));
                // The number of cards is taken before the press and the wait is for one more, so
                // the loop works for the second payment as well as the first.
                const qsizetype before = page->paymentCards().size();
                // The phone buttons are reached by position, so type ids are taken to run from 1
                // in the order of the buttons: id 2 is the button at index 1.
                click(page->typeButtons()[payment.section(u':', 0, 0).toInt() - 1]);
                QVERIFY(QTest::qWaitFor([&] { return page->paymentCards().size() == before + 1; }, 5000));
            }
            rows = page->summary()->rows();
            QVERIFY(saveScreenshotAt(host, shot, QSize(400, 800)));
            // The sheet of the tapped row tells the figure in every currency.
            const bool change = row == QLatin1String("change_amount");
            click(change ? page->summary()->changeRow() : page->summary()->remainingRow());
            QVERIFY(QTest::qWaitFor(
                [&] { return qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet()); }, 5000));
            auto *sheet = qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet());
            // With two currencies the sheet has two rows, the main one first. Each is
            // "name|amount", and section takes the part after the bar.
            QCOMPARE(sheet->rows().size(), 2);
            QCOMPARE(sheet->rows()[0].section('|', 1), App::currencyFormat(1, inMain));
            rielFigure = sheet->rows()[1].section('|', 1);
            QVERIFY(saveScreenshotAt(host, shot + QStringLiteral("_sheet"), QSize(400, 800)));
            widgetUi->closeBottomSheet();
        } else {
            SalePaymentModalWidget *dialog = openDialog(language, total);
            QVERIFY(dialog);
            for (const QString &payment : payments) {
                const PaymentTypeModel &type = typeRef(payment.section(u':', 0, 0).toInt());
                const qsizetype before = currentDialog()->paymentCards().size();
                for (const QChar key : payment.section(u':', 1))
                    click(currentDialog()->keypad()->key(QString(key)));
                click(currentDialog()->typeButton(
                    App::textTranslate(type.payment_type_name_en, type.payment_type_name_kh)));
                QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == before + 1; }, 5000));
            }
            rows = currentDialog()->summary()->rows();
            QVERIFY(saveScreenshotAt(host, shot, QSize(1280, 800)));
            const CurrencyModel khr = App::getCurrency(2).value();
            // The bar belongs to the label searched for, so the match covers the whole label and
            // what follows it is just the amount. If no row matches, rielFigure stays empty and
            // the last comparison fails.
            const QString label = translate(row) + QStringLiteral(" (")
                + App::textTranslate(khr.currency_name_en, khr.currency_name_kh) + QStringLiteral(")|");
            for (const QString &r : rows) {
                if (r.startsWith(label))
                    rielFigure = r.mid(label.size());
            }
        }
        QVERIFY2(rows.contains(translate("paid") + "|" + App::mainCurrencyFormat(paid).trimmed()),
            qPrintable(rows.join(u'/')));
        QVERIFY2(rows.contains(translate(row) + "|" + App::mainCurrencyFormat(inMain).trimmed()),
            qPrintable(rows.join(u'/')));
        QCOMPARE(rielFigure, App::currencyFormat(2, inRiel));
    }

    void theDialogInKhmer()
    {
        SalePaymentModalWidget *dialog = openDialog(QStringLiteral("kh"), 40.0);
        QVERIFY(dialog);
        pressKeys(dialog, { "2", "5" });
        // The label is picked for the current language, as the buttons carry Khmer names here.
        click(dialog->typeButton(App::textTranslate(typeRef(1).payment_type_name_en, typeRef(1).payment_type_name_kh)));
        QVERIFY(QTest::qWaitFor([&] { return currentDialog()->paymentCards().size() == 1; }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_dialog_kh_large"), QSize(1280, 800)));
        QVERIFY(currentDialog()->summary()->rows().first().startsWith(translate("paid")));
    }

    // --- the phone page

    void thePhonePage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    // Walks through one phone payment: a part in riel, the sheet of the remaining amount, cash
    // above the rest, the sheet of the change, and the settlement. The steps build on each other,
    // so the 12,500 riel entered first still count when the change appears.
    void thePhonePage()
    {
        QFETCH(QString, language);
        SalePaymentScreen *page = openPhone(language, 40.0);
        QVERIFY(page);
        QCOMPARE(page->headerTexts(),
            QStringList(
                { translate("total_amount").toUpper(), App::mainCurrencyFormat(40), App::currencyFormat(2, 164000) }));
        // Five types: three to a row, each a third of the width less the margins.
        QCOMPARE(page->typeButtons().size(), 5);
        // The margins take 20 of the 400 pixels, and 380 / 3 is 126 with 2 left over. One pixel of
        // tolerance covers how the layout hands out that rest, and the wait covers a layout that
        // is still settling.
        QVERIFY(QTest::qWaitFor([&] { return qAbs(page->typeButtons()[0]->width() - (400 - 20) / 3) <= 1; }, 5000));
        // The fourth button starts the second row right under the first, with no gap between the
        // rows.
        QCOMPARE(page->typeButtons()[3]->y(), page->typeButtons()[0]->y() + page->typeButtons()[0]->height());

        // Typed with a thousands separator: the "," is dropped.
        page->amountField()->lineEdit()->setFocus();
        page->amountField()->lineEdit()->selectAll();
        QTest::keyClicks(page->amountField()->lineEdit(), QStringLiteral("12,500"));
        // The controller keeps the text as typed, comma included. The comma goes when the payment
        // is made, as the amount of 12,500 below shows.
        QVERIFY(QTest::qWaitFor([&] { return page->controller()->inputAmount() == QStringLiteral("12,500"); }, 5000));
        click(page->typeButtons()[1]); // Cash KHR
        QVERIFY(QTest::qWaitFor([&] { return page->paymentCards().size() == 1; }, 5000));
        QCOMPARE(saleController()->payments()[0].payment_amount.value_or(0), 12500.0);
        // About 3.05 of the 40 dollars is paid, so the remaining row exists and the change row is
        // null. The two take turns; after the cash below it is the other way round.
        QVERIFY(page->summary()->remainingRow());
        QVERIFY(!page->summary()->changeRow());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_phone_") + language, QSize(400, 800)));
        QVERIFY(drawsInDanger(page->withPrintButton()));
        QVERIFY(drawsInDanger(page->withoutPrintButton()));

        // The remaining amount in every currency, the main one among them.
        click(page->summary()->remainingRow());
        QVERIFY(QTest::qWaitFor(
            [&] { return qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet()); }, 5000));
        auto *sheet = qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet());
        // 12,500 / 4,100 is about 3.0488, which leaves about 36.9512. Multiplied back at the same
        // rate this is 151,500 riel, or 164,000 less 12,500.
        const double remaining = 40 - 12500.0 / 4100;
        QCOMPARE(sheet->rows().size(), 2);
        QCOMPARE(sheet->rows()[0].section('|', 1), App::currencyFormat(1, remaining));
        QCOMPARE(sheet->rows()[1].section('|', 1), App::currencyFormat(2, remaining * 4100));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_phone_remaining_") + language, QSize(400, 800)));
        // A tap next to the sheet closes it. The page below must be free again before the next
        // amount is typed.
        QVERIFY(tapBesideThroughWindow(sheet));
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000));

        // Cash over the rest gives change; the settle closes the page and the sale screen.
        page->amountField()->lineEdit()->selectAll();
        QTest::keyClicks(page->amountField()->lineEdit(), QStringLiteral("40"));
        QVERIFY(QTest::qWaitFor([&] { return page->controller()->inputAmount() == QStringLiteral("40"); }, 5000));
        click(page->typeButtons()[0]); // Cash USD
        // 40 dollars on top of the riel is about 3.05 too much, which brings the change row. The
        // summary is tested for null first because the page may be updating it while this polls.
        QVERIFY(QTest::qWaitFor([&] { return page->summary() && page->summary()->changeRow(); }, 5000));
        QVERIFY(!page->summary()->remainingRow());
        click(page->summary()->changeRow());
        QVERIFY(QTest::qWaitFor(
            [&] { return qobject_cast<SalePaymentCurrencyListWidget *>(widgetUi->currentSheet()); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("payment_phone_change_") + language, QSize(400, 800)));
        QVERIFY(tapBesideThroughWindow(widgetUi->currentSheet()));
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isBottomSheetOpen(); }, 5000));

        station->bo->clear();
        // The dialog test settles without printing; this one settles with it, so both buttons are
        // shown to close a bill.
        click(page->withPrintButton());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_payment_screen::name; }, 10000));
        // The route may change before the save has finished, so settle() is polled and the saves
        // are read after it succeeds.
        QVERIFY(QTest::qWaitFor([&] { return station->settle(); }, 10000));
        QCOMPARE(station->saves().size(), 1);
        JCOMPARE(station->lastSaveBody()["status_id"], Json(4));
        QVERIFY(widgetUi->currentRoute() != sale_routes::saleScreen);
    }

    void onePhoneTypeFillsTheWidthTwoHalve_data()
    {
        QTest::addColumn<int>("types");
        QTest::addColumn<int>("width");
        // 400 pixels less 20 of margins is 380 for a single button; two share it at 190 each, with
        // no empty third place kept in the row.
        QTest::newRow("one") << 1 << 380;
        QTest::newRow("two") << 2 << 190;
    }
    void onePhoneTypeFillsTheWidthTwoHalve()
    {
        QFETCH(int, types);
        QFETCH(int, width);
        // The list is cut before the page opens, and the first types stay. The page then lays out
        // its row for the number of types it finds.
        App::paymentTypeList.resize(size_t(types));
        SalePaymentScreen *page = openPhone(QStringLiteral("en"), 10.0);
        QVERIFY(page);
        QCOMPARE(page->typeButtons().size(), types);
        QVERIFY(QTest::qWaitFor([&] { return qAbs(page->typeButtons()[0]->width() - width) <= 1; }, 5000));
    }

private:
    // Bills of T3 the back office holds closed with two payments.
    int closedBills() const
    {
        int closed = 0;
        for (const Json &stored : station->bo->collection(QStringLiteral("Sale"))) {
            // value() supplies a default when a stored bill lacks the key: a null equals neither
            // "T3" nor 4, and an absent payment list has size 0. Such bills are passed over
            // without an exception.
            if (stored.value("table_name", Json()) == Json("T3") && stored.value("status_id", Json()) == Json(4)
                && stored.value("sale_payments", Json::array()).size() == 2)
                ++closed;
        }
        return closed;
    }
    QStringList labelsShown() const
    {
        // With no snackbar on screen the list is empty, so callers can poll this with qWaitFor
        // until the message appears.
        QStringList out;
        if (QWidget *s = widgetUi->currentSnackbar()) {
            for (QLabel *l : s->findChildren<QLabel *>())
                out.append(l->text());
        }
        return out;
    }
};

// The moc output is included at the end because the Q_OBJECT class lives in this source file and
// not in a header; its code needs the full class above it.
ORLIX_REGISTER_GUI_TEST(TstPaymentScreens)
#include "tst_payment_screens.moc"
