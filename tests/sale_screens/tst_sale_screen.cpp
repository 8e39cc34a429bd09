// The desktop sale screen against the back office: a new bill on a table filled through a sub-menu and the
// portion and modifier chooser (a required section refuses until chosen), the lines and totals that follow,
// the submit that saves; a scanner's burst of keys as one code; the layout sizes; the bill lines and totals
// as drawn; screenshots of a 15-line bill in English and Khmer and of the chooser.

#include "core/constants/app_colors.h"
#include "core/controllers/sale_controllers/sale_order_item_controller.h"
#include "core/languages/language.h"
#include "core/writes/save_check.h"
#include "dropped_parts.h"
#include "fifteen_line_bill.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_menu_widgets.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/screens/sale_screens/sale_select_portion_or_modifier_screen.h"
#include "ui/screens/sale_screens/sale_small_screen.h"
#include "ui/widgets/barcode_listener.h"
#include "ui/widgets/box_item_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/text_input/text_field_search_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace sale_fixture;
using fifteen_line_bill::marked;

namespace {

// The click is sent straight to the widget, at its centre, so it arrives even where another layer
// lies on top; tests that care about what covers a widget tap through the window instead. On null
// the check fails and leaves this helper only: the caller runs on with its next line.
void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Gives the texts of the labels at any depth under the widget. Null gives an empty list, so a poll
// may ask about a snackbar or dialog that is not there yet and simply try again.
QStringList labelsIn(QWidget *w)
{
    QStringList out;
    if (!w)
        return out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out.append(l->text());
    return out;
}

} // namespace

// Each test runs on a station of its own: init() starts it, openSale() builds the window on its
// first call, and cleanup() takes both down. The lookups at the end of the class ask for the
// current screen, dialog and controller on every call and give null when there is none, so polls
// use them rather than a kept pointer that a redraw may leave dangling.
class TstSaleScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fonts come before any window because later checks measure text and widget sizes, which
    // depend on them.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    // The station must be running before openSale(), which opens a bill and waits until it has
    // loaded.
    void init()
    {
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
    }
    void cleanup()
    {
        // The order matters: the station's own fake port takes over the Ui before the window
        // behind the real one is deleted, and the station goes last because both the port and the
        // screens depend on it. Clearing the two pointers makes the next openSale() build a new
        // window.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    // The road of an order on screen, from the table to the back office.
    void aNewBillIsFilledThroughASubMenuAndTheChooserThenSubmitted()
    {
        // The empty id asks for a new bill rather than a stored one.
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        SaleLargeScreen *large = view();
        QCOMPARE(large->title()->texts().first(), translate(QStringLiteral("new")) + QStringLiteral(" "));
        QVERIFY(large->lines()->isShowingEmpty());
        QVERIFY(!large->summary()->isVisible() || large->summary()->rows().isEmpty());
        // A button that is not drawn comes back as null, while a drawn one may be disabled. With
        // no lines the hold button is missing, but payment and print are there and refuse; hence
        // the two kinds of check.
        QVERIFY(!large->billButton(QStringLiteral("hold_bill")));
        QVERIFY(large->billButton(QStringLiteral("payment"))->isDisabled());
        QVERIFY(large->billButton(QStringLiteral("print_bill"))
            && large->billButton(QStringLiteral("print_bill"))->isDisabled());
        QVERIFY(!large->submitButton()->isTapEnabled());
        QVERIFY(!large->actionButton(QStringLiteral("new_bill"))->isVisible());

        // Into "Food": the back button and the sub-menu "Noodles" with the menu's products.
        QVERIFY(!large->menuList()->backButton());
        click(categoryButton(QStringLiteral("Food")));
        // The poll asks view() for the menu list each time, since going into a category can draw
        // the list anew.
        QVERIFY(QTest::qWaitFor(
            [&] { return view()->menuList()->backButton() && categoryButton(QStringLiteral("Noodles")); }, 5000));
        QVERIFY(productButton(QStringLiteral("F01 - Fried Rice")));

        // Fried Rice has a required section: the chooser refuses until a spice level is chosen.
        click(productButton(QStringLiteral("F01 - Fried Rice")));
        // The chooser is the window's current dialog, so picker() turns from null to a widget once
        // it opens and back to null once it closes.
        QVERIFY(QTest::qWaitFor([&] { return picker() != nullptr; }, 5000));
        QCOMPARE(picker()->title(), QStringLiteral("F01 - Fried Rice"));
        QCOMPARE(picker()->portionBoxes().size(), 1);
        // The only portion is already chosen when the chooser opens: a box in the primary colour
        // is a chosen one. What the first accept lacks is therefore the modifier alone.
        QCOMPARE(picker()->portionBoxes()[0]->borderColor(), primaryColor());
        click(picker()->acceptButton());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return labelsIn(widgetUi->currentSnackbar())
                    .contains(translate(QStringLiteral("modifier_is_require_select")));
            },
            5000));
        // The refusal has to leave the chooser open and the bill empty; the message alone would
        // also show if the line had been added along with it.
        QVERIFY(picker());
        QVERIFY(saleController()->sale().get_sale_products().empty());

        // The first index is the section, the second the box within it: section 0 is the required
        // spice level, section 1 the extras.
        click(picker()->modifierBoxes(0)[1]); // Medium
        // The border changes once the choice has been taken in. Waiting for it keeps the accept
        // below from coming too early and being refused again.
        QVERIFY(QTest::qWaitFor([&] { return picker()->modifierBoxes(0)[1]->borderColor() == primaryColor(); }, 5000));
        click(picker()->modifierBoxes(1)[1]); // Extra chicken, 1.00
        QVERIFY(QTest::qWaitFor([&] { return picker()->modifierBoxes(1)[1]->borderColor() == primaryColor(); }, 5000));
        click(picker()->acceptButton());
        QVERIFY(QTest::qWaitFor([&] { return picker() == nullptr; }, 5000));

        // The line and the totals follow.
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->lineButtons().size() == 1; }, 5000));
        SaleOrderItemButtonWidget *first = view()->lines()->lineButtons()[0];
        QCOMPARE(first->nameText(), QStringLiteral("Fried Rice"));
        // Copied out of the bill, so the names stay valid if the bill is replaced while they are
        // compared.
        const std::vector<SaleProductModifierModel> chosen
            = *saleController()->sale().get_sale_products()[0].sale_product_modifiers;
        QCOMPARE(chosen.size(), size_t(2));
        // The first left text is skipped; the two after it are the modifiers, in the order the
        // bill holds them.
        QCOMPARE(first->leftTexts().mid(1, 2),
            QStringList({ " - " + *chosen[0].modifier_name, " - " + *chosen[1].modifier_name }));
        // The price beside the quantity is for one unit with its modifiers in it: 1.00 of the 4.50
        // is the extra chicken.
        QCOMPARE(first->rightTexts().first(), QStringLiteral("1 x ") + App::mainCurrencyFormat(4.5));
        QVERIFY(first->isSelected());
        const QString grandTotal = App::mainCurrencyFormat(saleController()->sale().get_total_amount());
        // A summary row is its label, a bar and its amount. Matching the bar as well stops a
        // longer amount with the same ending from passing, such as 14.50 for 4.50. The label is
        // matched by its start only, because a quantity can follow it.
        QVERIFY(view()->summary()->rows().last().endsWith(QStringLiteral("|") + grandTotal));
        QVERIFY(view()->summary()->rows().last().startsWith(translate(QStringLiteral("grand_total"))));
        QVERIFY(view()->billButton(QStringLiteral("hold_bill")));
        QVERIFY(view()->submitButton()->isTapEnabled());

        // Submit: the bill goes to the back office and the screen closes (table mode).
        station->bo->clear();
        click(view()->submitButton());
        QVERIFY(QTest::qWaitFor([&] { return !station->saves().isEmpty(); }, 10000));
        // The body posted is checked rather than the screen: one line of product 101 with both
        // modifiers, on the table the bill was opened for.
        const Json body = station->lastSaveBody();
        QCOMPARE(body["sale_products"].size(), size_t(1));
        QCOMPARE(body["sale_products"][0]["product_id"].get<int>(), 101);
        QCOMPARE(body["sale_products"][0]["sale_product_modifiers"].size(), size_t(2));
        QCOMPARE(body["table_name"].get<std::string>(), std::string("T3"));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_routes::saleScreen; }, 10000));
    }

    // Back: an empty bill leaves at once; a bill with a line not yet sent asks first: a tap beside the question
    // stays on the bill as it is, and the dialog's exit leaves without saving.
    void backLeavesOrAsksFirst()
    {
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        click(view()->backButton());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_routes::saleScreen; }, 5000));

        // The first screen's controller must be out of the registry before the next bill opens.
        // Otherwise the wait in navigateSale() could find the old one, already loaded, and the
        // test would go on with the wrong bill.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        // Product 103 goes straight onto the bill with no chooser, unlike 101, so one call to the
        // controller gives an unsent line.
        saleController()->onMenuProductPressed(2, product(103));
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->lineButtons().size() == 1; }, 5000));
        station->bo->clear();
        click(view()->backButton());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);
        const QStringList shown = labelsIn(widgetUi->currentDialog());
        QVERIFY(shown.contains(translate(QStringLiteral("there_are_some_item_not_yet_submit_order"))));
        // The tap beside the dialog is aimed from its place in the window, so the dialog has to be
        // on screen first.
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentDialog()->isVisible(); }, 5000));
        QVERIFY(tapBesideThroughWindow(widgetUi->currentDialog()));
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);
        QCOMPARE(view()->lines()->lineButtons().size(), 1);
        // Dismissing the question must neither leave the page nor save; the line count above shows
        // that the bill kept its line.
        QVERIFY(station->saves().isEmpty());
        click(view()->backButton());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        // The button is found by its translated text. If none matches, the pointer stays null and
        // click() records the failure.
        QPushButton *exit = nullptr;
        for (QPushButton *b : widgetUi->currentDialog()->findChildren<QPushButton *>()) {
            if (b->text() == translate(QStringLiteral("exit")))
                exit = b;
        }
        click(exit);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() != sale_routes::saleScreen; }, 5000));
        QVERIFY(station->saves().isEmpty());
    }

    // While the server is asked whether the bill's last post went through, nothing that posts the bill or leaves it
    // can be pressed; afterwards all of it can again.
    void whileASaveIsCheckedNothingPostsOrLeaves_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("kh") << QStringLiteral("kh");
    }
    void whileASaveIsCheckedNothingPostsOrLeaves()
    {
        QFETCH(QString, language);
        QVERIFY(openSale(language, uuid::kEmpty, QStringLiteral("T3")));
        saleController()->onMenuProductPressed(2, product(103));
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->lineButtons().size() == 1; }, 5000));
        // True only when all six controls are in the state asked for. A half-way state, say back
        // enabled but submit refused, fails both offered(true) and offered(false), so the second
        // is stricter than not offered(true). The hold, print and payment buttons report being
        // disabled, hence the reversed comparison; the new bill button is judged by being there at
        // all.
        const auto offered = [this](bool on) {
            SaleLargeScreen *v = view();
            return v->backButton()->isEnabled() == on && v->submitButton()->isTapEnabled() == on
                && v->billButton(QStringLiteral("hold_bill"))->isDisabled() != on
                && v->billButton(QStringLiteral("print_bill"))->isDisabled() != on
                && v->billButton(QStringLiteral("payment"))->isDisabled() != on
                && (v->actionButton(QStringLiteral("new_bill")) != nullptr) == on;
        };
        QVERIFY(offered(true));

        // The flag is set directly, which holds the page in the checking state for as long as the
        // test needs without a save whose answer is really in doubt.
        saleController()->isCheckingSaveOutcome = true;
        widgetUi->setSnackbarDuration(60000); // the note stays while the picture is taken
        save_check::sayChecking(translate(QStringLiteral("submit")));
        QVERIFY(QTest::qWaitFor([&] { return offered(false); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isSnackbarShowing(); }, 5000));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_checking_") + language + QStringLiteral("_large"), QSize(1280, 800)));
        widgetUi->closeCurrentSnackbar();
        // Short again, so that later notes do not linger on the screen.
        widgetUi->setSnackbarDuration(50);
        station->bo->clear();
        click(view()->backButton());
        // That nothing happens cannot be polled for, so the test gives a wrong dialog or route
        // change 50 ms to appear before it looks.
        QTest::qWait(50);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);
        QVERIFY(!widgetUi->isDialogOpen());

        saleController()->isCheckingSaveOutcome = false;
        QVERIFY(QTest::qWaitFor([&] { return offered(true); }, 5000));
        // No post may go out during the check, nor as a late result of the press on back once the
        // check is over.
        QVERIFY(station->saves().isEmpty());
    }

    // A scanner types its code as one fast burst: one search, and none while scanning is off.
    void aBurstOfKeysIsOneCode()
    {
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        QSignalSpy scanned(screen(), &SaleScreen::codeScanned);
        // A focused text field would be the one to receive typing, so the focus is taken away and
        // the keys go to the window itself.
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        // keyClicks sends the keys with no delay between them, which is what makes them one burst.
        // No Enter follows, so the code ends when the keys stop.
        QTest::keyClicks(host, QStringLiteral("8850001234"));
        QVERIFY(QTest::qWaitFor([&] { return scanned.size() == 1; }, 5000));
        QCOMPARE(scanned[0][0].toString(), QStringLiteral("8850001234"));
        // A burst split in two would give its second signal slightly later; the pause lets it
        // arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(scanned.size(), 1);

        saleController()->isScanEnabled = false;
        QTest::keyClicks(host, QStringLiteral("4321"));
        // Once the listener's buffer is empty the burst has been dealt with, so an unchanged count
        // then means the code was dropped and is not merely pending.
        QVERIFY(QTest::qWaitFor([&] { return screen()->barcodeListener()->buffered().isEmpty(); }, 5000));
        QCOMPARE(scanned.size(), 1);
    }

    // The whole road from keys to bill: the code F03 is found and product 103 ordered without
    // going into its menu.
    void aScannedProductCodeOrdersTheProduct()
    {
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        if (QWidget *f = QApplication::focusWidget())
            f->clearFocus();
        QTest::keyClicks(host, QStringLiteral("F03"));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 1; }, 5000));
        QCOMPARE(saleController()->sale().get_sale_products()[0].product_id, 103);
    }

    void theLayoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("billSide");
        QTest::addColumn<int>("itemColumn");
        QTest::addColumn<int>("buttonWidth");
        // The step lies between 1365 and 1366: one pixel more widens the bill side by 70, so the
        // menu buttons become narrower, 281 instead of 304. The button widths in these rows agree
        // with the window less the bill side less 33, shared by three columns and rounded down:
        // 1280 - 420 - 33 = 827, and 827 / 3 gives 275.
        QTest::newRow("1366") << 1366 << 490 << 110 << 281;
        QTest::newRow("1365") << 1365 << 420 << 85 << 304;
        QTest::newRow("1280") << 1280 << 420 << 85 << 275;
        // The narrowest width that still has the large layout; at 799 the phone's takes over.
        QTest::newRow("800") << 800 << 420 << 85 << 115;
    }
    void theLayoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, billSide);
        QFETCH(int, itemColumn);
        QFETCH(int, buttonWidth);
        // Both values are static and outlive the test, so they are set before the bill opens
        // rather than taken as an earlier test left them.
        App::menuGridCount = 3;
        App::menuButtonHeight = 90;
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        host->resize(width, 800);
        QVERIFY(QTest::qWaitFor([&] { return view() && view()->billSide()->width() == billSide; }, 5000));
        QCOMPARE(view()->itemColumn()->width(), itemColumn);
        QCOMPARE(int(saleMenuButtonSize(width).width()), buttonWidth);
        // A set height of 90 is not used as it stands: the button comes out 141 high. The height
        // of 100 set further down is taken unchanged.
        QCOMPARE(saleMenuButtonSize(width).height(), 141.0);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The drawn button is 8 wider than the computed size: 283 for the 275 of a 1280
                // window.
                return !view()->menuList()->categoryButtons().isEmpty()
                    && view()->menuList()->categoryButtons()[0]->width() == buttonWidth + 8;
            },
            5000));
        // This also leaves 100 behind for the tests that follow, as the setting is static.
        App::menuButtonHeight = 100;
        QCOMPARE(saleMenuButtonSize(width).height(), 100.0);
    }

    // A grid taller than its place scrolls: its bar floats over the content's right edge, so every row keeps the
    // columns the buttons were sized for (a bar beside the content left room for one column less).
    void aGridThatScrollsKeepsItsColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1366") << 1366;
        QTest::newRow("1280") << 1280;
        QTest::newRow("800") << 800;
    }
    void aGridThatScrollsKeepsItsColumns()
    {
        QFETCH(int, width);
        App::menuGridCount = 3;
        // Buttons 200 high in a window of 500 make two rows taller than their place, which forces
        // the grid to scroll.
        App::menuButtonHeight = 200;
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        // A QPointer goes null when the old list is destroyed, so a new list that happens to get
        // the same address is still seen as a different one.
        QPointer<SaleMenuListWidget> before = view()->menuList();
        host->resize(width, 500);
        // The grid is drawn anew for the new size.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return view() && view()->menuList() != before && view()->menuList()->categoryButtons().size() == 4
                    && view()->menuList()->scrollArea()->verticalScrollBar()->maximum() > 0;
            },
            5000));
        // Lets the layout place the buttons before their positions are compared.
        QTest::qWait(50);
        const QList<SaleMenuCategoryButtonWidget *> buttons = view()->menuList()->categoryButtons();
        // Four categories in three columns: buttons 0, 1 and 2 share a row, and button 3 starts
        // the next one under button 0. With room for only two columns, button 2 would have dropped
        // to the second row.
        QVERIFY(buttons[1]->x() > buttons[0]->x());
        QCOMPARE(buttons[1]->y(), buttons[0]->y());
        QCOMPARE(buttons[2]->y(), buttons[0]->y());
        QVERIFY(buttons[3]->y() > buttons[0]->y());
        QCOMPARE(buttons[3]->x(), buttons[0]->x());
        const QScrollBar *bar = view()->menuList()->findChild<QScrollBar *>(QStringLiteral("floatingScrollBar"));
        QVERIFY(bar && bar->isVisible());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_menu_grid_scrolling_") + QString::number(width), QSize(width, 500)));
        App::menuButtonHeight = 100;
    }

    // The layouts take over from each other inside the resize; the one replaced goes after it, not inside it.
    void belowEightHundredThePhoneLayoutTakesOver()
    {
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        // 799 and 800 are the two sides of the limit. The resize is handled inside the call, so a
        // layout deleted during it would be destroyed while its own window is still passing the
        // event on; the list names such parts and must be empty.
        QStringList dropped = partsDestroyedWhile(screen(), [&] { host->resize(799, 800); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        QVERIFY(QTest::qWaitFor([&] { return screen()->view() && !screen()->largeScreen(); }, 5000));
        QCOMPARE(Registry::instance().find<SaleController>(), saleController());
        dropped = partsDestroyedWhile(screen(), [&] { host->resize(800, 800); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        QVERIFY(QTest::qWaitFor([&] { return screen()->largeScreen() != nullptr; }, 5000));
        // The phone layout must be gone from the screen's children, not merely hidden behind the
        // large one.
        QCOMPARE(screen()->findChildren<SaleSmallScreen *>().size(), 0);
    }

    // --- the bill as drawn, and the screenshots

    void aFifteenLineBill_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void aFifteenLineBill()
    {
        QFETCH(QString, language);
        // This setting decides how the lines are grouped, here by the time of ordering; it is set
        // before the page opens and draws them.
        setSetting(84, QStringLiteral("Order Time"));
        QVERIFY(openSale(language, uuid::kEmpty, QStringLiteral("T3")));
        putFifteenLines();
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->lineButtons().size() == 14; }, 5000)); // one hidden
        SaleLargeScreen *large = view();
        // One header for each of the two orderings.
        QCOMPARE(large->lines()->headers().size(), 2);
        // The newer ordering comes first.
        QCOMPARE(large->lines()->headers()[0]->nameText(), App::dateTimeFormat(DateTime::local(2024, 6, 1, 9, 55)));

        // Finds a line by the end of any of its left texts, where its note shows, since several
        // lines can share a product name. Null means that no line on show carries the tag.
        const auto find = [&](const QString &tag) -> SaleOrderItemButtonWidget * {
            for (SaleOrderItemButtonWidget *b : large->lines()->lineButtons()) {
                for (const QString &t : b->leftTexts()) {
                    if (t.endsWith(tag))
                        return b;
                }
            }
            return nullptr;
        };
        // 2 x (5 + 1), 10 % off: a discount row of 1.2 and 10.8 shown, whatever the bill's share.
        SaleOrderItemButtonWidget *discounted = find(QStringLiteral("discount check"));
        QVERIFY(discounted);
        QCOMPARE(discounted->rightTexts().first(), QStringLiteral("2 x ") + App::mainCurrencyFormat(6));
        // 2 x 6 is 12, less 10 % is 10.8. The line shows its own discount only.
        QCOMPARE(discounted->amountText(), App::mainCurrencyFormat(10.8));
        QVERIFY(discounted->leftTexts().contains(translate(QStringLiteral("disc")) + QStringLiteral(" (")
            + App::percentFormat(10) + QStringLiteral(") =  ") + App::mainCurrencyFormat(1.2)));
        SaleOrderItemButtonWidget *voided = find(QStringLiteral("voided"));
        QVERIFY(voided && voided->isStruck());
        QCOMPARE(voided->statusColor(), QColor(0xF4, 0x43, 0x36));
        SaleOrderItemButtonWidget *free = find(QStringLiteral("on the house"));
        // A free line has no amount at all, not a zero; the word takes its place among the right
        // texts.
        QVERIFY(free && free->amountText().isEmpty());
        QVERIFY(free->rightTexts().contains(translate(QStringLiteral("free"))));

        // Item discounts and a bill discount: both rows, their sum, stored on the bill.
        const SaleModel &bill = saleController()->sale();
        const QStringList rows = large->summary()->rows();
        QVERIFY(rows.first().startsWith(translate(QStringLiteral("sub_total")) + QStringLiteral("(")));
        QVERIFY(rows.contains(translate(QStringLiteral("total_discount")) + QStringLiteral("|")
            + App::mainCurrencyFormat(bill.get_sale_discount_amount() + bill.get_sale_product_discount_amount())));
        // The bill's field is written when the totals are drawn, so it must agree with the sum in
        // the row above.
        QCOMPARE(bill.total_discount_amount, bill.get_sale_discount_amount() + bill.get_sale_product_discount_amount());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_screen_") + language + QStringLiteral("_large"), QSize(1280, 800)));
    }

    void theChooserSearchesItsModifiers()
    {
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        click(categoryButton(QStringLiteral("Drinks")));
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D01 - Iced Coffee")) != nullptr; }, 5000));
        saleController()->onMenuProductPressed(3, product(102));
        QVERIFY(QTest::qWaitFor([&] { return picker() != nullptr; }, 5000));
        // This product has two portions, which lets the test see the choice move from one box to
        // the other.
        QCOMPARE(picker()->portionBoxes().size(), 2);
        QCOMPARE(picker()->portionBoxes()[1]->priceText(), App::mainCurrencyFormat(8.5));
        click(picker()->portionBoxes()[1]);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Choosing one portion clears the other: the box left behind gets a fully
                // transparent border, so its alpha is checked and not a colour.
                return picker()->portionBoxes()[1]->borderColor() == primaryColor()
                    && picker()->portionBoxes()[0]->borderColor().alpha() == 0;
            },
            5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_chooser_en_large"), QSize(1280, 800)));
        // On a phone the search field goes under the title, which keeps the product's name whole.
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_chooser_portions_en_phone"), QSize(400, 800)));
        host->resize(400, 800);
        // Looked up by object name, and still valid after the resize, because the open chooser is
        // laid out again and not replaced.
        const auto *title = picker()->findChild<QLabel *>(QStringLiteral("pickerTitle"));
        QVERIFY(title);
        // The search field goes under the title, as wide as the bar.
        QTRY_VERIFY(
            picker()->searchField()->mapTo(picker(), QPoint(0, 0)).y() > title->mapTo(picker(), QPoint(0, 0)).y()
            && picker()->searchField()->width() > 300);
        // The title has the bar's width beside the close icon, and shows whole.
        QTRY_VERIFY(title->width() > 300);
        // A wrapped label needs more height the narrower it is. If the height needed at its
        // present width exceeds the height it has, part of the name is cut off.
        QVERIFY2(title->heightForWidth(title->width()) <= title->height(),
            qPrintable(QStringLiteral("%1 high at %2, %3 shown")
                           .arg(title->heightForWidth(title->width()))
                           .arg(title->width())
                           .arg(title->height())));
        host->resize(1280, 800);
        click(picker()->cancelButton());
        QVERIFY(QTest::qWaitFor([&] { return picker() == nullptr; }, 5000));

        // Fried rice: "CHI" keeps Extra chicken and empties Spice level, which stays.
        saleController()->onMenuProductPressed(2, product(101));
        QVERIFY(QTest::qWaitFor([&] { return picker() != nullptr; }, 5000));
        // The earlier chooser was cancelled; this one must start with an empty search.
        QCOMPARE(picker()->modifierController()->searchText(), QString());
        picker()->searchField()->lineEdit()->setFocus();
        QTest::keyClicks(picker()->searchField()->lineEdit(), QStringLiteral("CHI"));
        QVERIFY(QTest::qWaitFor(
            [&] { return picker()->modifierController()->searchText() == QStringLiteral("CHI"); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return picker()->modifierBoxes(1).size() == 1; }, 5000));
        // A section whose modifiers are all filtered out keeps its panel, so the section numbers
        // do not shift and the extras are still section 1.
        QCOMPARE(picker()->sectionPanels().size(), 2);
        QVERIFY(picker()->modifierBoxes(0).isEmpty());
        QCOMPARE(picker()->modifierBoxes(1)[0]->label(), QStringLiteral("Extra chicken"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_chooser_search_en_large"), QSize(1280, 800)));
        // The close icon leaves the bill as it was; a new opening starts without a search.
        click(picker()->closeButton());
        QVERIFY(QTest::qWaitFor([&] { return picker() == nullptr; }, 5000));
        QVERIFY(saleController()->sale().get_sale_products().empty());
        // The chooser's controller holds the search text, so it has to leave the registry with the
        // chooser for the next opening to begin afresh.
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleProductModifierController>(); }, 5000));
    }

    // The chooser takes the whole window, so nothing of the sale screen (its own search field) shows around its
    // title bar; the search field and its keyboard icon stay whole inside that bar.
    void theChooserTitleBarFitsTheWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("en large") << "en" << 1280;
        QTest::newRow("en phone") << "en" << 400;
        QTest::newRow("kh large") << "kh" << 1280;
        QTest::newRow("kh phone") << "kh" << 400;
    }
    void theChooserTitleBarFitsTheWindow()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QVERIFY(openSale(language, uuid::kEmpty, QStringLiteral("T3")));
        saleController()->onMenuProductPressed(2, product(101));
        QVERIFY(QTest::qWaitFor([&] { return picker() != nullptr; }, 5000));
        // The chooser is opened at the large width and the window resized under it, so this also
        // checks that an open chooser follows the window.
        host->resize(width, 800);
        QTest::qWait(50);
        // The chooser's rectangle is moved into the window's coordinates and must equal the
        // window's own, with no strip left free on any side.
        QCOMPARE(QRect(picker()->mapTo(host, QPoint(0, 0)), picker()->size()), host->rect());
        const QRect inside = picker()->rect();
        // A widget's own position counts from its direct parent. Mapping the field and its icon to
        // the chooser puts them in the same coordinates as its rectangle, so that contains()
        // compares like with like.
        const QRect field(picker()->searchField()->mapTo(picker(), QPoint(0, 0)), picker()->searchField()->size());
        QWidget *icon = picker()->searchField()->iconWidget();
        const QRect iconBox(icon->mapTo(picker(), QPoint(0, 0)), icon->size());
        QVERIFY2(inside.contains(field),
            qPrintable(QStringLiteral("field %1..%2 in %3").arg(field.left()).arg(field.right()).arg(inside.width())));
        QVERIFY(inside.contains(iconBox));
        // 250 wide beside the title on the large layout; on a phone under the title, the bar's width.
        if (width > 800)
            QVERIFY(field.width() <= 250);
        else
            QVERIFY(field.top() >= 56 && field.width() > 300);
        QCOMPARE(field.height(), 40);
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("sale_chooser_") + language
                + (width > 800 ? QStringLiteral("_large") : QStringLiteral("_phone")),
            QSize(width, 800)));
        click(picker()->closeButton());
        QVERIFY(QTest::qWaitFor([&] { return picker() == nullptr; }, 5000));
        host->resize(1280, 800);
    }

    // The title names the bill's sale type under "New" in table mode only: a counter's bills are all of its own.
    void theTitleNamesTheSaleTypeInTableModeOnly_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("tableMode");
        QTest::newRow("en table mode") << "en" << true;
        QTest::newRow("en counter mode") << "en" << false;
        QTest::newRow("kh table mode") << "kh" << true;
        QTest::newRow("kh counter mode") << "kh" << false;
    }
    void theTitleNamesTheSaleTypeInTableModeOnly()
    {
        QFETCH(QString, language);
        QFETCH(bool, tableMode);
        // The mode is set before the bill opens, since the title is built from it: 1 is table
        // mode, 0 the counter's.
        setSetting(99, tableMode ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(openSale(language, uuid::kEmpty, QStringLiteral("T3")));
        QStringList expected { translate(QStringLiteral("new")) + QStringLiteral(" ") };
        if (tableMode)
            expected << translate(QStringLiteral("Dine in"));
        // The table is named in both modes; only the sale type between it and the first text comes
        // and goes.
        expected << translate(QStringLiteral("table_no")) + QStringLiteral(": T3");
        QCOMPARE(view()->title()->texts(), expected);
        QVERIFY(saveScreenshotAt(host,
            QStringLiteral("sale_title_") + (tableMode ? QStringLiteral("table_") : QStringLiteral("counter_"))
                + language + QStringLiteral("_large"),
            QSize(1280, 800)));
    }

    // The totals say only what applies; the quantity shows once.
    void theTotalsRows_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("itemDiscount");
        QTest::addColumn<QString>("billType");
        QTest::addColumn<double>("billValue");
        QTest::addColumn<QStringList>("labels");
        // Labels are compared up to the bar, so each keeps the exact spaces and brackets that the
        // row puts before it.
        const QString sub = translate(QStringLiteral("sub_total"));
        const QString items = translate(QStringLiteral("items_discount"));
        const QString bill = translate(QStringLiteral("bill_discount"));
        const QString total = translate(QStringLiteral("grand_total"));
        QTest::newRow("no lines") << 0 << 0.0 << "Percent" << 0.0 << QStringList();
        // The 3 is the sum of the quantities, 2 and 1, not the number of lines. With no discount
        // there is no sub total, so the grand total carries it; in the rows below the sub total
        // does and the grand total goes without.
        QTest::newRow("plain") << 2 << 0.0 << "Percent" << 0.0 << QStringList { total + "(3) " };
        QTest::newRow("item discount") << 2 << 10.0 << "Percent" << 0.0 << QStringList { sub + "(3) ", items, total };
        QTest::newRow("bill percent") << 2 << 0.0 << "Percent" << 10.0
                                      << QStringList { sub + "(3) ", bill + " (" + App::percentFormat(10) + ")",
                                             total };
        QTest::newRow("bill amount") << 2 << 0.0 << "Amount" << 1.0 << QStringList { sub + "(3) ", bill + " ", total };
        // Only with both kinds of discount is there a row for their sum; with one kind it would
        // repeat the row above it.
        QTest::newRow("both") << 2 << 10.0 << "Percent" << 10.0
                              << QStringList { sub + "(3) ", items, bill + " (" + App::percentFormat(10) + ")",
                                     translate(QStringLiteral("total_discount")), total };
    }
    void theTotalsRows()
    {
        QFETCH(int, lines);
        QFETCH(double, itemDiscount);
        QFETCH(QString, billType);
        QFETCH(double, billValue);
        QFETCH(QStringList, labels);
        SaleModel sale;
        std::vector<SaleProductModel> rows;
        for (int i = 0; i < lines; ++i) {
            // The first line has quantity 2 and any other has 1, which gives the 3 in the labels.
            rows.push_back(line(i == 0 ? 103 : 202, 1, i == 0 ? 2 : 1));
            rows.back().is_allow_discount = true;
        }
        // Just the first line gets the item discount, and with no lines there is nothing to index.
        if (!rows.empty())
            rows[0].sale_product_discount_value = itemDiscount;
        sale.sale_products = rows;
        sale.sale_discount_type = billType;
        sale.sale_discount_value = billValue;
        // A value that no sum of discounts gives, so the check at the end can tell that drawing
        // the totals wrote the field, even where the right value is 0.
        sale.total_discount_amount = -1;
        SaleSummaryDataWidget::Params p;
        // The widget gets a pointer and writes through it, so the bill must outlive it; being
        // declared first, it is destroyed last.
        p.sale = &sale;
        SaleSummaryDataWidget totals(p);
        QStringList shown;
        for (const QString &row : totals.rows())
            shown.append(row.section(QLatin1Char('|'), 0, 0));
        // A caller that cannot apply a coupon shows no coupon row for a bill without one.
        QCOMPARE(shown, labels);
        // An empty bill has no rows, and last() on an empty list is not allowed.
        if (lines > 0) {
            QCOMPARE(
                totals.rows().last().section(QLatin1Char('|'), 1), App::mainCurrencyFormat(sale.get_total_amount()));
            // Stored whether its row shows or not.
            QCOMPARE(
                sale.total_discount_amount, sale.get_sale_discount_amount() + sale.get_sale_product_discount_amount());
        }
    }

    // Kitchen groups: by group sort order; a drag within a group reorders, across groups it does not, and
    // not at all on a printed bill.
    void kitchenGroupsAndTheirDrag()
    {
        setSetting(84, QStringLiteral("Kitchen Group"));
        QVERIFY(openSale(QStringLiteral("en"), uuid::kEmpty, QStringLiteral("T3")));
        SaleModel bill = saleController()->sale();
        std::vector<SaleProductModel> lines;
        // Adds one line with its kitchen group, the group's sort order and a note by which the
        // test can tell it apart later.
        const auto add = [&](int product, const QString &group, int order, const QString &tag) {
            lines.push_back(marked(product, 1, [&](SaleProductModel &l) {
                l.kitchen_group_name = group;
                l.kitchen_group_sort_order = order;
                l.note = tag;
            }));
        };
        // Bar and Drinks share sort order 2 and so fall into one group although their names
        // differ; Kitchen, with order 1, comes before them even though it was added second.
        add(201, QStringLiteral("Bar"), 2, QStringLiteral("b1"));
        add(101, QStringLiteral("Kitchen"), 1, QStringLiteral("k1"));
        add(202, QStringLiteral("Drinks"), 2, QStringLiteral("b2"));
        bill.sale_products = lines;
        saleController()->replaceSale(bill);
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->lineButtons().size() == 3; }, 5000));
        SaleOrderItemLayoutWidget *list = view()->lines();
        QVERIFY(list->isKitchenGroup());
        QCOMPARE(list->headers().size(), 2);
        QCOMPARE(list->headers()[0]->nameText(), QStringLiteral("Kitchen"));
        QCOMPARE(list->headers()[1]->nameText(), QStringLiteral("Bar")); // named after its first line

        // A drop that changes the bill has the list drawn anew. The QPointer going null shows that
        // the old one is gone, and only then is the new list read.
        QPointer<SaleOrderItemLayoutWidget> drawn(list);
        // The arguments are the group and place taken from, then the group and place dropped at:
        // the second line of the second group, b2, moves in front of b1.
        QVERIFY(list->dropLine(1, 1, 1, 0));
        QVERIFY(QTest::qWaitFor([&] { return drawn.isNull(); }, 5000));
        QCOMPARE(view()->lines()->groups()[1][0]->leftTexts().last(),
            translate(QStringLiteral("note")) + QStringLiteral(" : b2"));
        // The whole bill is compared as JSON, so a change to any field written there would show,
        // not just a change of order.
        const QString before = QString::fromStdString(saleController()->sale().toJson().dump());
        // A drop into another group still returns true, so the result does not say that anything
        // moved; the unchanged bill does.
        QVERIFY(view()->lines()->dropLine(1, 0, 0, 0));
        QCOMPARE(QString::fromStdString(saleController()->sale().toJson().dump()), before);

        // A press selects through the kitchen groups' own controller.
        click(view()->lines()->groups()[0][0]);
        QVERIFY(QTest::qWaitFor([&] { return view()->lines()->groups()[0][0]->isSelected(); }, 5000));
        // The press must reach the controller as well as the drawing: the line it now holds is k1,
        // the first of the Kitchen group.
        QCOMPARE(
            Registry::instance().find<SaleOrderItemController>()->selectedSaleProduct()->note, QStringLiteral("k1"));

        // Marks the bill as printed in place, with no printing. The cancel print button appearing
        // shows that the page has followed, and only then is the same kind of drop tried; this
        // time it returns false.
        saleController()->sale.update([](SaleModel &s) { s.is_print_invoice = true; });
        QVERIFY(
            QTest::qWaitFor([&] { return view()->billButton(QStringLiteral("cancel_print_bill")) != nullptr; }, 5000));
        QVERIFY(!view()->lines()->dropLine(1, 1, 1, 0));
    }

private:
    // Sets the language in both places that hold it before anything is drawn. The window is made
    // once per test, 1280 wide; a second call in the same test navigates in the existing window.
    bool openSale(const QString &language, const QString &saleId, const QString &tableName)
    {
        App::currentLanguage = language;
        Language::setCurrent(language);
        if (host)
            return navigateSale(saleId, tableName);
        if (!openRoutedWindow(host, widgetUi, language, QSize(1280, 800)))
            return false;
        return navigateSale(saleId, tableName);
    }

    bool navigateSale(const QString &saleId, const QString &tableName)
    {
        QVariantMap args;
        args.insert(sale_routes::argSaleId, saleId);
        // The table and the sale type travel as JSON text among the route's arguments, and the
        // guest count as a string.
        args.insert(sale_routes::argTable, json::dump(tableNamed(tableName).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        widgetUi->navigate(sale_routes::saleScreen, args);
        // The wait needs view(), which is null in the phone layout. A test therefore opens its
        // bill at 800 or wider and makes the window narrower afterwards; at a phone width this
        // would run out its 15 seconds and give false.
        return QTest::qWaitFor(
            [this] {
                return screen() && saleController() && !saleController()->isLoading() && view() && view()->menuList();
            },
            15000);
    }

    // Null once the screen's controller has left the registry, and a different object for the next
    // bill, so it should not be kept across a navigation.
    static SaleController *saleController() { return Registry::instance().find<SaleController>(); }
    // Null whenever another screen is on top, for instance after the bill has been left.
    SaleScreen *screen() const { return widgetUi ? qobject_cast<SaleScreen *>(widgetUi->topScreen()) : nullptr; }
    SaleLargeScreen *view() const { return screen() ? screen()->largeScreen() : nullptr; }
    // Null as well when the open dialog is of another kind, such as the question asked on leaving.
    SaleSelectPortionOrModifierScreen *picker() const
    {
        return widgetUi ? qobject_cast<SaleSelectPortionOrModifierScreen *>(widgetUi->currentDialog()) : nullptr;
    }
    // Needs the large layout on show, as view() is used without a null check. The button it gives
    // lasts only until the menu list is next drawn anew.
    SaleMenuCategoryButtonWidget *categoryButton(const QString &name) const
    {
        for (auto *b : view()->menuList()->categoryButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }
    // Searches the products now listed, so their category must be open first. The name is the one
    // on the button, with the code in front, such as "F01 - Fried Rice".
    SaleMenuProductButtonWidget *productButton(const QString &name) const
    {
        for (auto *b : view()->menuList()->productButtons()) {
            if (b->name() == name)
                return b;
        }
        return nullptr;
    }

    // Fifteen lines of two orderings, one of them in a status that is not shown, with every mark.
    void putFifteenLines()
    {
        // The lines are put on a copy of the bill already open, so it keeps what it was opened
        // with, and the result replaces that bill in one step.
        saleController()->replaceSale(fifteen_line_bill::withFifteenLines(saleController()->sale()));
        saleController()->selectSaleProductAt(1);
    }

    std::unique_ptr<SaleStation> station;
    // Null until openSale() has made the window, which is how it tells a first call from a later
    // one. cleanup() deletes this one and only clears the Ui pointer below.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstSaleScreen)
#include "tst_sale_screen.moc"
