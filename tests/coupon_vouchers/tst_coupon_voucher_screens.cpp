// The coupon voucher pages on screen, in both layouts and both languages, with screenshots: the coupon
// tab with its cards, the voucher page with its rows, the refund dialog and the deleted tab.

#include "core/app/setup_locator.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "coupon_voucher_fixture.h"
#include "models/test_registry.h"
#include "routed_window.h"
#include "screenshot.h"
#include "typing.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/coupon_voucher_screens/coupon_voucher_add_edit_transaction_screen.h"
#include "ui/screens/coupon_voucher_screens/coupon_voucher_screen.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_card_widget.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_filter_widgets.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_refund_widgets.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_screen_widget.h"
#include "ui/screens/coupon_voucher_screens/widgets/coupon_voucher_transaction_item_widget.h"
#include "ui/screens/coupon_voucher_screens/widgets/qr_code_widget.h"
#include "ui/screens/customer_screens/widgets/customer_app_bar_action_button_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace coupon_voucher_fixture;

// Drives the coupon voucher pages through a routed window and compares what is drawn with the rows
// seeded into a Station. Before each test init() makes a new Station; the test then calls open(),
// which seeds rows, starts the station and fills `host` and `widgetUi`, and navigate(), which puts
// a page on top. Pages load and redraw through the event loop, so checks wait with a time limit
// and fetch views, bars and fields again after a step that replaces them. cleanup() takes the
// window and the station down in a fixed order.
class TstCouponVoucherScreens : public QObject
{
    Q_OBJECT
    // The coupon page in an active window (the focus moves as on a cashier's), its list read.
    CouponVoucherScreen *openInActiveWindow()
    {
        // `host` is filled by open(), so nothing may touch the window before this has succeeded.
        if (!open(QStringLiteral("en")))
            return nullptr;
        // Qt hands keyboard focus only to widgets of the active window, so without this the focus
        // checks of the callers would wait in vain.
        host->activateWindow();
        if (!QTest::qWaitForWindowActive(host) || !navigate(home_routes::couponVoucher))
            return nullptr;
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        // The view can be null until the page is drawn, and the list may still be loading after
        // that, so both are waited for before a caller takes pointers from the page.
        if (!screen || !QTest::qWaitFor([&] { return screen->view() && !screen->controller()->isLoading(); }, 8000))
            return nullptr;
        return screen;
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the locator's registrations and the fonts
    // are shared, while the station is made anew for each data row.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init() { station = std::make_unique<Station>(); }
    // Runs after each data row, also when a failed QVERIFY has left the test early, which is why
    // the window is released here and not at the end of the tests.
    void cleanup()
    {
        // The port is pointed at the station's fake before the window is deleted, and the station
        // is reset last, so the fake is still alive while the widgets are destroyed.
        if (station)
            ui_port::install(&station->fakeUi());
        // `host` is still null when open() failed before making a window; deleting null does
        // nothing, and clearing it afterwards keeps the next cleanup from deleting the same window
        // twice.
        delete host;
        host = nullptr;
        station.reset();
    }

    // Rows shared by several tests. Qt Test looks up data by the name of the test plus "_data", so
    // each of those tests has a one-line slot that forwards here.
    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }

    void theCouponTab_data() { languages_data(); }
    // Checks one page in two layouts: first the large window with the filter column and search
    // field in place, then the same window narrowed, where both give way to actions in the bar.
    void theCouponTab()
    {
        QFETCH(QString, language);
        // The rows are added inside the callback because open() runs it before the station starts.
        QVERIFY(open(language, [this] {
            Json &rows = station->bo->collection(QStringLiteral("CouponVoucherTransaction"));
            // The figures agree with each other: 25 topped up less the 10 refunded below leaves a
            // balance of 15.
            Json refunded = transactionRow(
                2, QStringLiteral("CPV0002"), QStringLiteral("c7000002-0000-4000-8000-000000000002"), 25, 15);
            refunded["refund_amount"] = 10.0;
            // Makes the card print the "never expires" line, looked for further down, in place of
            // a date.
            refunded["unlimited"] = true;
            rows.push_back(refunded);
        }));
        // The home entry's route is this page.
        QVERIFY(navigate(home_routes::couponVoucher));
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        QVERIFY(screen);
        // Two cards: the voucher the fixture already holds and the one added above.
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && cards(screen).size() == 2; }, 8000));
        // Kept to tell the large view from its successor; after the resize the pointer is only
        // compared, never followed.
        CouponVoucherLargScreen *view = screen->view();
        QVERIFY(view->filterColumn());
        QVERIFY(view->appBar()->searchField());
        QVERIFY(view->appBar()->action(QStringLiteral("reload_data")));
        // The large layout shows its filters in the column, so the bar must not offer them a
        // second time; the phone checks below are the reverse.
        QVERIFY(!view->appBar()->action(QStringLiteral("filter")));
        auto *body = qobject_cast<CouponVoucherScreenWidget *>(view->tabBody());
        QVERIFY(body);
        QCOMPARE(body->tiles().size(), 3);
        // The two top-ups of the day less what was refunded of them.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The size is tested again inside the wait because front() on an empty list is
                // undefined, and the tiles are read afresh at each poll. The expected figure is 50
                // + 25 - 10 = 65.
                return body->tiles().size() == 3
                    && body->tiles().front()->valueText()->text() == App::mainCurrencyFormat(50 + 25 - 10);
            },
            3000));
        auto *chip = body->dateChip()->findChild<FilterChipWidget *>();
        // Only the end is compared, which leaves whatever precedes the date free to differ between
        // languages.
        QVERIFY(chip->textLabel()->text().endsWith(QStringLiteral("2024-06-01")));
        // The button may be absent or merely hidden; either way the cashier cannot take the date
        // off.
        QVERIFY(!chip->removeButton() || !chip->removeButton()->isVisible());
        // The row added last is listed first, so the front card is CPV0002 with its refund and not
        // the fixture's voucher.
        CouponVoucherCardWidget *first = cards(screen).front();
        QCOMPARE(first->transaction().coupon_number.value_or(QString()), QStringLiteral("CPV0002"));
        QVERIFY(!first->qrCode()->modules().isNull());
        // The code carries a "CPV-" prefix before the stored number, so CPV0002 is encoded as
        // CPV-CPV0002.
        QCOMPARE(first->qrCode()->text(), QStringLiteral("CPV-CPV0002"));
        const QStringList texts = first->texts();
        QVERIFY(texts.contains(QStringLiteral("- ") + translate(QStringLiteral("never_expires"))));
        QVERIFY(texts.contains(
            translate(QStringLiteral("refund_amount")) + QStringLiteral(":  - ") + App::mainCurrencyFormat(10)));
        QVERIFY(first->printButton());
        QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_tab_") + language));

        host->resize(400, 800);
        // Narrowing the window swaps the whole view for another one, so the test waits for a
        // different pointer and reads the bar again from the new view.
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && screen->view() != view; }, 3000));
        CouponVoucherLargScreen *phone = screen->view();
        QVERIFY(!phone->filterColumn());
        QVERIFY(phone->appBar()->action(QStringLiteral("filter")));
        QVERIFY(phone->appBar()->action(QStringLiteral("search")));
        QVERIFY(!phone->appBar()->searchField());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("coupon_voucher_tab_") + language + QStringLiteral("_phone"), QSize(400, 800)));
    }

    // A new range replaces the filter column's date box, each time; the boxes replaced and their layout
    // places are freed (the sanitized run reports any left behind).
    void aNewRangeReplacesTheDateBox()
    {
        QVERIFY(open(QStringLiteral("en")));
        QVERIFY(navigate(coupon_voucher_routes::couponVoucherScreen));
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && !screen->controller()->isLoading(); }, 8000));
        auto *filter = qobject_cast<CouponVoucherFilterWidget *>(screen->view()->filterColumn());
        QVERIFY(filter);
        // Two ranges that differ, days 20 to 25 and then 21 to 25, so the second assignment is a
        // change as well and the box is replaced twice.
        for (const int day : { 20, 21 }) {
            // A QPointer turns null when its widget is destroyed, so the wait below passes only
            // once the old box is really gone, not just hidden or detached. With `old` null, the
            // first half of that condition also demands that a new box exists.
            QPointer<FilterDateBoxWidget> old = filter->dateBox();
            const std::vector<DateTime> range { DateTime::local(2024, 5, day), DateTime::local(2024, 5, 25) };
            screen->controller()->dateRanges = range;
            QVERIFY(QTest::qWaitFor([&] { return filter->dateBox() != old && !old; }, 3000));
            QCOMPARE(filter->dateBox()->text(), FilterDateBoxWidget::rangeText(range, true));
            // The new box can be in place before it is shown, so visibility is polled for.
            QTRY_VERIFY(filter->dateBox()->isVisible());
        }
    }

    // The search field tells the page itself whether it has the focus, through every drawing of the bar, without
    // walking a bar being taken down: the phone search takes it as it opens; a bar drawn anew while the focus is in
    // its field hands it to the new field (the window menu read again), or drops it when there is none (the phone
    // search closed, the window turned narrow), and scans are heard again.
    void theSearchFocusFollowsTheBarDrawnAnew_data()
    {
        // `phone` picks the layout and `then` the event that hits the focused field. Of the four
        // events only "menu" leaves a search field on the page afterwards.
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("then");
        QTest::newRow("large, window menu read again") << false << "menu";
        QTest::newRow("large, window turned narrow") << false << "narrow";
        QTest::newRow("large, field taken down with the focus") << false << "delete";
        QTest::newRow("phone, search closed") << true << "close";
    }
    // Gives the search field the focus, lets one event destroy that field, then checks that the
    // page's own focus flag and Qt's focus widget agree on the outcome.
    void theSearchFocusFollowsTheBarDrawnAnew()
    {
        QFETCH(bool, phone);
        QFETCH(QString, then);
        CouponVoucherScreen *screen = openInActiveWindow();
        QVERIFY(screen);
        CouponVoucherController *c = screen->controller();
        if (phone) {
            host->resize(400, 800);
            // A view without a filter column is the phone view; until it appears the old large
            // view may still be returned.
            QVERIFY(QTest::qWaitFor([&] { return screen->view() && !screen->view()->filterColumn(); }, 3000));
        }
        // Read after the resize, since the bar of the large view goes with that view.
        CouponVoucherAppBarWidget *bar = screen->view()->appBar();
        // Starts from no focus, so the flag turning true later can only come from the step taken
        // here.
        QVERIFY(!c->searchFocus.hasFocus());
        if (phone) {
            // Nobody calls setFocus() on the phone: opening the search has to take the focus by
            // itself, and the wait for the flag below would fail if it did not.
            bar->action(QStringLiteral("search"))->tap();
            QVERIFY(QTest::qWaitFor([&] { return bar->searchField() != nullptr; }, 3000));
        } else {
            bar->searchField()->lineEdit()->setFocus();
        }
        QVERIFY(QTest::qWaitFor([&] { return c->searchFocus.hasFocus(); }, 3000));
        // Watches the field without owning it, so the test can see it destroyed whichever way that
        // happens.
        QPointer<TextFieldSearchWidget> focused = bar->searchField();
        QCOMPARE(QApplication::focusWidget(), focused->lineEdit());

        // Closing uses the same handler that toggles the search, "menu" has the bar drawn again
        // though the test changes no item, and the last branch destroys the field directly while
        // it holds the focus.
        if (then == QStringLiteral("close"))
            c->onShowSearchPressed();
        else if (then == QStringLiteral("menu"))
            c->popupMenuItems.refresh();
        else if (then == QStringLiteral("narrow"))
            host->resize(400, 800);
        else
            delete focused.data();
        // The view is checked too because narrowing the window replaces it; only when the old
        // field is gone and a view is there can the bar be read.
        QVERIFY(QTest::qWaitFor([&] { return !focused && screen->view(); }, 3000));
        TextFieldSearchWidget *field = screen->view()->appBar()->searchField();
        // One flag serves both checks: where a field remains it must have the focus, and where
        // none remains the page must not believe it still has it.
        const bool kept = then == QStringLiteral("menu");
        QCOMPARE(field != nullptr, kept);
        QCOMPARE(c->searchFocus.hasFocus(), kept);
        if (field)
            QCOMPARE(QApplication::focusWidget(), field->lineEdit());
    }

    // The bar drawn anew while the cashier types (the window menu is read once the list has come) keeps what was
    // typed: the new field holds the text, the cursor and the focus, and the page searches for the text once.
    void typingCarriesOnThroughTheBarDrawnAnew()
    {
        CouponVoucherScreen *screen = openInActiveWindow();
        QVERIFY(screen);
        CouponVoucherController *c = screen->controller();
        CouponVoucherAppBarWidget *bar = screen->view()->appBar();
        QPointer<TextFieldSearchWidget> first = bar->searchField();
        // The large layout shows the field from the start, so it can be focused without opening a
        // search first.
        first->lineEdit()->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return c->searchFocus.hasFocus(); }, 3000));
        keys.typeAtPersonsPace(first->lineEdit(), QStringLiteral("CPV"));
        // Typing leaves the cursor at 3, and setText() on a new line edit would also put it at the
        // end. Position 1 therefore shows that the cursor itself was carried over.
        first->lineEdit()->setCursorPosition(1);
        c->popupMenuItems.refresh();
        // Everything after this is read from the replacement field; `first` is null from here on.
        QVERIFY(QTest::qWaitFor([&] { return !first; }, 3000));
        TextFieldSearchWidget *field = bar->searchField();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("CPV"));
        QCOMPARE(field->lineEdit()->cursorPosition(), 1);
        // The list's barrier, up while the typed search loads, leaves the bar's field its focus.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field->lineEdit(), 3000);
        QVERIFY(c->searchFocus.hasFocus());
        // The text was typed into a field that no longer exists, yet it still has to reach the
        // controller as the search keyword.
        QVERIFY(QTest::qWaitFor([&] { return c->keyword() == QStringLiteral("CPV"); }, 3000));
    }

    void theVoucherPage_data() { languages_data(); }
    void theVoucherPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(language, [this] {
            // A second top-up on the fixture's own voucher, so its page opens with two rows, 50
            // and 20.
            station->bo->collection(QStringLiteral("CouponVoucherTransaction"))
                .push_back(transactionRow(3, QStringLiteral("CPV0001"), kVoucher, 20, 20));
        }));
        QVERIFY(navigate(coupon_voucher_routes::couponVoucherScreen));
        CouponVoucherAddEditTransactionScreen *page = openVoucherPage(2);
        QVERIFY(page);
        // The page was given CPV0001 and shows it with the prefix; the field is read-only, so the
        // number cannot be changed here.
        QCOMPARE(page->form()->couponNumberField()->text(), QStringLiteral("CPV-CPV0001"));
        QVERIFY(page->form()->couponNumberField()->lineEdit()->isReadOnly());
        // Newest first: the row seeded with number 3 stands above the fixture's top-up.
        CouponVoucherTransactionItemWidget *newest = page->form()->rows().front();
        QCOMPARE(newest->state()->transaction().document_number.value_or(QString()), QStringLiteral("CVT-000003"));
        QVERIFY(newest->deleteButton());
        QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_page_") + language));

        // Typing an amount recomputes the balance the row shows and the voucher's total.
        QLineEdit *amount = newest->amountField()->lineEdit();
        // Selecting the old amount makes the typing replace it; otherwise 30 would be added to the
        // digits already there.
        amount->selectAll();
        keys.typeAtPersonsPace(amount, QStringLiteral("30"));
        // The total is the untouched 50 plus the 30 just typed, 80. Whole numbers of this size are
        // exact in a double, so == is sound.
        QVERIFY(QTest::qWaitFor([&] { return page->controller()->couponVoucher().total_balance == 80.0; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return newest->balanceField()->text() == App::currencyFormat(1, 30); }, 3000));
        // The edit has to update the row in place: a rebuilt row would be a different widget and
        // would take the cashier's cursor with it.
        QCOMPARE(page->form()->rows().front(), newest);

        // "new" adds a top-up at the top.
        page->form()->newButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return page->form()->rows().size() == 3; }, 3000));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("coupon_voucher_page_") + language + QStringLiteral("_phone"), QSize(400, 800)));
    }

    void theRefundDialog_data() { languages_data(); }
    // Follows a refund from the scan to the typed amount: the scanned code opens the dialog, and
    // digits typed at a person's pace must change the balance without being taken for another
    // scan.
    void theRefundDialog()
    {
        QFETCH(QString, language);
        QVERIFY(open(language));
        QVERIFY(navigate(coupon_voucher_routes::couponVoucherScreen));
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && !screen->controller()->isLoading(); }, 8000));
        screen->view()->tabs()->entry(1)->tap();
        QVERIFY(QTest::qWaitFor([&] { return screen->controller()->currentIndex() == 1; }, 5000));
        // The controller's index can change before the view is redrawn, so the missing filter
        // column is waited for separately.
        QVERIFY(QTest::qWaitFor([&] { return screen->view()->filterColumn() == nullptr; }, 3000));
        QVERIFY(!screen->view()->appBar()->searchField());
        QVERIFY(!screen->view()->appBar()->action(QStringLiteral("add")));
        QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_refund_tab_") + language));
        // A scanner types the code into whatever has the focus: the tab holds it.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == screen->view()->tabBody(); }, 3000));
        QWidget *target = QApplication::focusWidget();
        keys.scan(target, QStringLiteral("CPV0001"));
        // The Enter that ends the code is sent at the scanner's pace too, so it belongs to the
        // same burst as the characters before it.
        keys.enter(target, KeyTyper::scannersPaceMs);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        auto *modal = host->findChild<CouponVoucherRefundModal *>();
        QVERIFY(modal);
        QCOMPARE(modal->balanceText(),
            translate(QStringLiteral("total_balance")) + QStringLiteral(": ") + App::mainCurrencyFormat(50));
        // The focus is moved into the dialog explicitly, so the digits land in the amount field.
        modal->amountField()->lineEdit()->setFocus();
        keys.typeAtPersonsPace(modal->amountField()->lineEdit(), QStringLiteral("12"));
        // 50 on the voucher less the 12 typed leaves 38, shown before anything is accepted.
        QVERIFY(QTest::qWaitFor([&] { return modal->balanceText().endsWith(App::mainCurrencyFormat(38)); }, 3000));
        // The scanner listener hears the typing too, but it is no scan: the dialog stays.
        QTest::qWait(50);
        QVERIFY(widgetUi->isDialogOpen());
        // Had the digits been heard as a scan, the page would have asked for a voucher numbered
        // 12, so the absence of that request is the evidence.
        QVERIFY(station->bo->requestsTo(QStringLiteral("CouponVoucherTransaction/Get/12")).isEmpty());
        QCOMPARE(Registry::instance().find<CouponVoucherRefundController>()->amountText, QStringLiteral("12"));
        QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_refund_dialog_") + language));
    }

    // A refund is in the main currency whatever the top-up it is taken from was paid in: the server keeps it so, and
    // the voucher's card, its top-up row on the voucher page and the page's kept total show it so.
    void aRefundShowsInTheMainCurrency_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("rate");
        QTest::newRow("a dollar top-up") << 1 << 1.0;
        QTest::newRow("a riel top-up at its rate") << 2 << 4100.0;
    }
    // Makes the refund through the controller alone, then reads it back from the card, the total
    // tile and the top-up row, once for each currency of payment.
    void aRefundShowsInTheMainCurrency()
    {
        QFETCH(int, currency);
        QFETCH(double, rate);
        // Capturing locals by reference is fine here because open() runs the callback before it
        // returns.
        QVERIFY(open(QStringLiteral("en"), [&] {
            // The voucher's one top-up: 50 in the main currency, paid in `currency`.
            for (Json &t : station->bo->collection(QStringLiteral("CouponVoucherTransaction"))) {
                t["currency_id"] = currency;
                t["exchange_rate"] = rate;
                t["change_exchange_rate"] = rate;
                t["currency_format"] = currency == 1 ? "#,##0.00" : "#,##0";
                t["payment_type_id"] = currency;
                t["payment_type_name_en"] = currency == 1 ? "Cash USD" : "Cash KHR";
                t["symbol"] = currency == 1 ? "$" : "\u17db";
                t["is_prefix_symbol"] = currency == 1;
                // Amounts are stored in the currency paid: 50 at a rate of 4100 is 205,000 riel,
                // while the dollar row stays at 50.
                t["top_up_amount"] = 50.0 * rate;
                t["current_balance"] = 50.0 * rate;
            }
        }));
        // $10 refunded on the refund page.
        {
            // Built by hand instead of by a page, so onInit() has to be called explicitly; the
            // block ends its life before the pages are opened.
            CouponVoucherRefundController refund;
            refund.onInit();
            // waitFor() runs the event loop until the coroutine has finished, so the dialog can be
            // checked on the next line.
            QCoro::waitFor(refund.onScannerRead(QStringLiteral("CPV0001")));
            QVERIFY(widgetUi->isDialogOpen());
            // The 10 is in the main currency in both data rows, also when the top-up was paid in
            // riel.
            refund.onValueChanged(QStringLiteral("10"));
            QCoro::waitFor(refund.onAcceptPressed());
            // The station has to settle before the refund is read back and the dialog is expected
            // to be closed.
            QVERIFY(station->settle());
            QVERIFY(!widgetUi->isDialogOpen());
        }
        // The card and the voucher page's row must show this same line, so it is built once, with
        // the main currency's format.
        const QString refunded
            = translate(QStringLiteral("refund_amount")) + QStringLiteral(":  - ") + App::mainCurrencyFormat(10);

        QVERIFY(navigate(home_routes::couponVoucher));
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && cards(screen).size() == 1; }, 8000));
        // On failure the message lists the texts the card did show, joined with bars.
        QVERIFY2(
            cards(screen).front()->texts().contains(refunded), qPrintable(cards(screen).front()->texts().join(u'|')));
        auto *body = qobject_cast<CouponVoucherScreenWidget *>(screen->view()->tabBody());
        QVERIFY(body);
        QVERIFY(QTest::qWaitFor(
            [&] {
                // 50 topped up less 10 refunded is 40, in the main currency for both rows.
                return body->tiles().size() == 3
                    && body->tiles().front()->valueText()->text() == App::mainCurrencyFormat(40);
            },
            3000));
        // The picture's name carries no currency, so only the riel row saves it; otherwise both
        // rows would write to the same name.
        if (currency != 1)
            QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_refund_from_riel")));

        CouponVoucherAddEditTransactionScreen *page = openVoucherPage(1);
        QVERIFY(page);
        CouponVoucherTransactionItemWidget *row = page->form()->rows().front();
        QVERIFY2(row->leftTexts().contains(refunded), qPrintable(row->leftTexts().join(u'|')));
        // What is left of the top-up, in its own currency.
        QCOMPARE(row->state()->transaction().current_balance.value_or(0.0), 40.0 * rate);
        if (currency != 1)
            QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_page_refund_from_riel")));
    }

    void theDeletedTab_data() { languages_data(); }
    void theDeletedTab()
    {
        QFETCH(QString, language);
        QVERIFY(open(language, [this] {
            Json gone = transactionRow(
                4, QStringLiteral("GONE"), QStringLiteral("c7000005-0000-4000-8000-000000000005"), 15, 15);
            // This flag alone decides the tab: the fixture's voucher lacks it and must not be
            // counted in the list below.
            gone["is_deleted"] = true;
            station->bo->collection(QStringLiteral("CouponVoucherTransaction")).push_back(gone);
        }));
        QVERIFY(navigate(coupon_voucher_routes::couponVoucherScreen));
        auto *screen = qobject_cast<CouponVoucherScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([&] { return screen->view() && !screen->controller()->isLoading(); }, 8000));
        screen->view()->tabs()->entry(2)->tap();
        // The cast gives null while the previous tab's body is still in place, so the wait ends
        // only when the deleted tab is drawn.
        QVERIFY(QTest::qWaitFor(
            [&] { return qobject_cast<CouponVoucherDeletedScreenWidget *>(screen->view()->tabBody()); }, 5000));
        auto *body = qobject_cast<CouponVoucherDeletedScreenWidget *>(screen->view()->tabBody());
        QVERIFY(QTest::qWaitFor([&] { return body->list()->itemCount() == 1; }, 5000));
        // This tab has two tiles, where the coupon tab has three.
        QCOMPARE(body->tiles().size(), 2);
        auto *card = qobject_cast<CouponVoucherCardWidget *>(body->list()->item(0));
        QVERIFY(card->isDeleted());
        // A deleted voucher's card offers no printing, unlike the cards of the coupon tab.
        QVERIFY(!card->printButton());
        auto *mark = card->findChild<LabelStatusWidget *>(QStringLiteral("deletedMark"));
        QVERIFY(mark);
        // The label's text may be padded, so it is trimmed before the comparison.
        QCOMPARE(mark->text().trimmed(), translate(QStringLiteral("deleted")));
        // The filter column is part of this tab again, while the refund tab has none.
        QVERIFY(screen->view()->filterColumn());
        QVERIFY(saveScreenshots(host, QStringLiteral("coupon_voucher_deleted_tab_") + language));
    }

private:
    // Gives an empty list when there is no view or another tab is showing, so it can be polled
    // while the page redraws. List items that are not cards are skipped. Check the size before
    // calling front().
    static QList<CouponVoucherCardWidget *> cards(CouponVoucherScreen *screen)
    {
        QList<CouponVoucherCardWidget *> out;
        auto *body = screen->view() ? qobject_cast<CouponVoucherScreenWidget *>(screen->view()->tabBody()) : nullptr;
        if (!body)
            return out;
        for (int i = 0; i < body->list()->itemCount(); ++i) {
            if (auto *card = qobject_cast<CouponVoucherCardWidget *>(body->list()->item(i)))
                out << card;
        }
        return out;
    }

    // The order matters: the port has to be open and the rows seeded before the station starts,
    // and the window comes last. A false result may mean that no window was made.
    bool open(const QString &language, const std::function<void()> &beforeStart = {})
    {
        // Port 0 means not listening yet, and a 0 from listen() means it failed; a port that is
        // already open is kept.
        if (station->bo->port() == 0 && station->bo->listen() == 0)
            return false;
        // Calling an empty std::function throws, so the default argument has to be tested first.
        if (beforeStart)
            beforeStart();
        if (!startStation(*station))
            return false;
        return openRoutedWindow(host, widgetUi, language, QSize(1280, 800), -1);
    }

    // Reports whether the route really became the current one, so a navigation that was refused or
    // led elsewhere fails at the caller.
    bool navigate(const QString &route, const QVariantMap &args = {})
    {
        widgetUi->navigate(route, args);
        return widgetUi->currentRoute() == route;
    }

    // The voucher page of CPV0001 with its `rows` top-ups drawn; nothing when it did not get there.
    CouponVoucherAddEditTransactionScreen *openVoucherPage(qsizetype rows)
    {
        QVariantMap args;
        // The page is given both the voucher's id and its number; the number must belong to
        // `kVoucher`.
        args.insert(coupon_voucher_routes::argCouponVoucherId, kVoucher);
        args.insert(coupon_voucher_routes::argCouponNumber, QStringLiteral("CPV0001"));
        if (!navigate(coupon_voucher_routes::addEditTransaction, args))
            return nullptr;
        auto *page = qobject_cast<CouponVoucherAddEditTransactionScreen *>(widgetUi->topScreen());
        // The row count must match exactly, so a caller that seeds more top-ups has to pass the
        // new total.
        if (!page || !QTest::qWaitFor([&] { return page->form()->rows().size() == rows; }, 8000))
            return nullptr;
        return page;
    }

    std::unique_ptr<Station> station;
    // Null until open() has made the window; cleanup() deletes it.
    QWidget *host = nullptr;
    // Keys carry their own times: the station's clock stands still, and keys stamped by it would all be
    // one burst, the last test's typing included.
    KeyTyper keys;
    WidgetUi *widgetUi = nullptr;
};

// The class is defined in a .cpp file, so its moc output is included right below; without it the
// slots that Qt Test runs by name would have no meta-object.
ORLIX_REGISTER_GUI_TEST(TstCouponVoucherScreens)
#include "tst_coupon_voucher_screens.moc"
