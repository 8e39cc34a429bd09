// The parked-items pages on screen: the page by width, the rows, chips and tabs, the phone sheet and
// search, the detail pages' invoices, and screenshots of each in both languages.

#include "core/app/setup_locator.h"
#include "core/controllers/park_item_controllers/park_item_detail_controller.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/controllers/park_item_controllers/redeem_detail_controller.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "park_item_fixture.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/park_item_screens/park_item_detail_screen.h"
#include "ui/screens/park_item_screens/park_item_screen.h"
#include "ui/screens/park_item_screens/park_item_screens.h"
#include "ui/screens/park_item_screens/redeem_screens/widgets/redeem_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_detail_widgets.h"
#include "ui/screens/park_item_screens/widgets/park_item_filter_widgets.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"

using namespace park_fixture;

// Drives the real list and detail screens in an offscreen-sized window and compares widget state
// with literal values. Each run of a test gets its own Station. openPage or openDetail starts it,
// builds the window through openHost, navigates, and returns once the controllers have loaded. The
// tests then act through taps, resizes and direct controller changes, and use waitUntil where the
// widgets catch up later. The host, widgetUi and station members are shared by the helpers and the
// tests, and cleanup takes them down in a fixed order, so a test opens one window only.
class TstParkItemScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class. If the font check fails here, Qt Test skips the test
    // functions, since text measured with other fonts would upset the pixel widths and heights
    // compared below.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    // Qt Test calls this before each data row as well as each plain test, so no row sees a station
    // changed by the row before it.
    void init() { station = std::make_unique<Station>(); }
    void cleanup()
    {
        // Order matters. The installed port is the WidgetUi, a child of host, so the station's
        // fake is put back before host is deleted; otherwise the port would point at a destroyed
        // object. The station goes last, after the widgets are gone. This also runs after a failed
        // start, when host is still null and the delete does nothing.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        station.reset();
    }

    // The width decides two separate things. At 900 the page already has the desktop layout but
    // keeps the 64 pixel tiles of the phone; only the 1300 row expects 80.
    void thePageByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("tileHeight");
        QTest::newRow("400") << 400 << false << 64;
        QTest::newRow("900") << 900 << true << 64;
        QTest::newRow("1300") << 1300 << true << 80;
    }
    void thePageByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        QFETCH(int, tileHeight);
        ParkItemLargeScreen *page = openPage(QStringLiteral("en"));
        QVERIFY(page);
        resize(width);
        // The page was opened at 1280 and then resized, so the tile height is the sign that the
        // new width has been laid out. Checking the count first keeps front() off an empty list.
        QVERIFY(waitUntil([&] {
            return page->body()->tiles().size() == 3 && page->body()->tiles().front()->height() == tileHeight;
        }));
        QCOMPARE(page->filterColumn()->isVisible(), desktop);
        ParkListAppBarWidget *bar = page->appBar()->current();
        // The bar gets a wait of its own, because the tiles having their new height does not show
        // that the bar has changed too. The comparisons after it read the bar once and would fail
        // on a stale one.
        QVERIFY(waitUntil([&] { return bar->isWide() == desktop; }));
        // Reload and the inline search field belong to the wide bar, the filter and search actions
        // to the narrow one. At 400 the filter column is hidden, so the filter action is the way
        // to the form.
        QCOMPARE(bar->action(QStringLiteral("reload_data")) != nullptr, desktop);
        QCOMPARE(bar->action(QStringLiteral("filter")) != nullptr, !desktop);
        QCOMPARE(bar->action(QStringLiteral("search")) != nullptr, !desktop);
        QCOMPARE(bar->searchField() != nullptr, desktop);
        QCOMPARE(page->body()->tiles().at(1)->valueText()->text(), App::mainCurrencyFormat(32.0));
    }

    void theRowsChipsAndTabs()
    {
        ParkItemLargeScreen *page = openPage(QStringLiteral("en"));
        QVERIFY(page);
        // Oldest first; a sale without a customer has no customer and phone lines.
        const QList<ParkItemListTileWidget *> rows = page->body()->rows();
        QCOMPARE(rows.size(), 2);
        // The lines are compared whole and in order, including the two spaces after the phone
        // colon. This row has eight lines; the next sale lacks customer and phone, so 8 - 2 = 6.
        QCOMPARE(rows[0]->texts(),
            (QStringList { "Angkor Beer", "INV-000011 (S-000011)",
                translate(QStringLiteral("customer")) + ": Sophea Lim (លឹម សុភា)",
                translate(QStringLiteral("phone")) + ":  012 111 222",
                translate(QStringLiteral("working_day")) + ": 2024-06-01",
                translate(QStringLiteral("expiry_on")) + " 2024-07-01", translate(QStringLiteral("quantity")) + " 6",
                translate(QStringLiteral("amount")) + " " + App::mainCurrencyFormat(12) }));
        QCOMPARE(rows[1]->texts().size(), 6);
        QVERIFY(!page->body()->customerChip() && !page->body()->clearAll());

        // A customer in force shows its chip and "clear_all"; the chip's delete takes both away.
        auto *c = Registry::instance().find<ParkItemController>();
        CustomerModel sophea;
        sophea.id = kSophea;
        sophea.customer_name_en = QStringLiteral("Sophea Lim");
        // The customer is set on the controller directly, without going through a picker. The form
        // follows it, and hasMenu turning true shows that it has caught up before the search is
        // tapped.
        c->selectedCustomer = sophea;
        QVERIFY(waitUntil([&] { return page->filterPanel()->form()->customer()->hasMenu(); }));
        QCOMPARE(page->filterPanel()->form()->customer()->nameText(), QStringLiteral("Sophea Lim"));
        qobject_cast<ButtonWidget *>(page->filterPanel()->form()->searchButton())->tap();
        // Chip and row count are awaited together: the filter leaves one of the two rows, and the
        // chip alone could appear before the list has changed.
        QVERIFY(waitUntil([&] { return page->body()->customerChip() && page->body()->rows().size() == 1; }));
        QVERIFY(page->body()->clearAll());
        QVERIFY(saveScreenshots(host, QStringLiteral("park_item_customer_chip")));
        page->body()->customerChip()->removeButton()->click();
        QVERIFY(waitUntil([&] { return !page->body()->customerChip() && page->body()->rows().size() == 2; }));

        // A row opens its sale's detail.
        page->body()->rows().at(0)->tap();
        // Read straight after the tap with no wait, so the test also requires that a row tap
        // navigates synchronously. The back call then returns to the list, whose tab bar is used
        // next.
        QCOMPARE(widgetUi->currentRoute(), park_item_routes::parkItemDetailScreen);
        widgetUi->back();

        // The redeem tab: its own bar, two tiles and rows without working day and amount.
        qobject_cast<TapSurface *>(page->tabBar()->entry(1))->tap();
        // The redeem tab brings a different bar object, so current() is asked again each time
        // instead of being kept in a variable. The rows can be compared without a further wait
        // because openPage already waited for the redeem controller.
        QVERIFY(waitUntil([&] { return qobject_cast<RedeemAppBarWidget *>(page->appBar()->current()); }));
        QCOMPARE(qobject_cast<TextWidget *>(page->appBar()->current()->titleWidget())->text(),
            translate(QStringLiteral("redeem")));
        QCOMPARE(page->body()->tiles().size(), 2);
        QCOMPARE(page->body()->rows().size(), 1);
        // Six lines here: the eight of a full parked row less working day and amount. A customer
        // with two numbers has them on one line, joined by a slash.
        QCOMPARE(page->body()->rows().front()->texts(),
            (QStringList { "Red Wine", "INV-000013 (S-000013)",
                translate(QStringLiteral("customer")) + ": Vanna Chea (ជា វណ្ណា)",
                translate(QStringLiteral("phone")) + ":  017 333 444 / 096 555 666",
                translate(QStringLiteral("expiry_on")) + " 2024-07-01",
                translate(QStringLiteral("quantity")) + " 1" }));
    }

    void thePhoneSheetAndSearch()
    {
        ParkItemLargeScreen *page = openPage(QStringLiteral("en"));
        QVERIFY(page);
        resize(400);
        ParkListAppBarWidget *bar = page->appBar()->current();
        // The filter action exists only on the narrow bar, so its appearance marks the end of the
        // switch from 1280 to 400.
        QVERIFY(waitUntil([&] { return bar->action(QStringLiteral("filter")) != nullptr; }));
        bar->action(QStringLiteral("filter"))->tap();
        QVERIFY(widgetUi->isBottomSheetOpen());
        auto *sheet = qobject_cast<ParkItemBottomSheetWidget *>(widgetUi->currentSheet());
        QVERIFY(sheet);
        // Today is the working date and nothing was picked: the box asks for a date.
        QCOMPARE(sheet->form()->dateBox()->text(), translate(QStringLiteral("select_date")));
        QCOMPARE(sheet->form()->customer()->nameText(), translate(QStringLiteral("general_customer")));
        // Searching with nothing changed must still close the sheet, and at once, as the next line
        // does not wait.
        qobject_cast<ButtonWidget *>(sheet->form()->searchButton())->tap();
        QVERIFY(!widgetUi->isBottomSheetOpen());
        // The phone search hides the title, the back arrow and every action.
        bar->action(QStringLiteral("search"))->tap();
        QVERIFY(waitUntil([&] { return bar->searchField() != nullptr; }));
        QVERIFY(!bar->titleWidget() && !bar->backButton() && !bar->action(QStringLiteral("filter")));
    }

    // The rows at 649 and 700 sit on either side of the change from small to wide layout. The card
    // follows the window only up to a limit: 658 at 700, but 775 at both 1000 and 1280. The 0 in
    // the small rows is a filler, since cardWidth is compared only when wide is true.
    void theDetailInvoices_data()
    {
        QTest::addColumn<bool>("redeem");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("park 1000") << false << 1000 << true << 775;
        QTest::newRow("park 700") << false << 700 << true << 658;
        QTest::newRow("park 649") << false << 649 << false << 0;
        QTest::newRow("redeem 1280") << true << 1280 << true << 775;
        QTest::newRow("redeem 400") << true << 400 << false << 0;
    }
    void theDetailInvoices()
    {
        QFETCH(bool, redeem);
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, cardWidth);
        ParkSaleDetailView *view = openDetail(redeem, QStringLiteral("en"), width);
        QVERIFY(view);
        QCOMPARE(view->subtitle(),
            redeem ? QStringLiteral("#INV-000013 (S-000013)") : QStringLiteral("#INV-000011 (S-000011)"));
        // Waits for the body of the expected class, not just any body, so the casts that follow
        // cannot give null.
        QVERIFY(waitUntil([&] {
            return view->body()
                && (wide ? qobject_cast<ParkItemDetailScreenWidget *>(view->body()) != nullptr
                         : qobject_cast<ParkItemDetailSmallScreenWidget *>(view->body()) != nullptr);
        }));
        InvoiceCardWidget *card = wide ? qobject_cast<ParkItemDetailScreenWidget *>(view->body())->card()
                                       : qobject_cast<ParkItemDetailSmallScreenWidget *>(view->body())->card();
        if (wide)
            QCOMPARE(card->width(), cardWidth);
        // The park sale is closed and paid: strip and ribbon; the redeem sale is open: none.
        QCOMPARE(card->isStatusShown(), !redeem);
        if (!redeem)
            QCOMPARE(card->statusText(), translate(QStringLiteral("paid")));
        if (wide) {
            const auto heading = card->findChild<QWidget *>(QStringLiteral("invoiceLinesHeading"));
            // Headings and lines differ by kind of sale: a park invoice has six column headings
            // and two lines, a redeem invoice three headings and one line. The small layout has no
            // heading check and uses another object name for its lines.
            QCOMPARE(heading->findChildren<TextWidget *>().size(), redeem ? 3 : 6);
            QCOMPARE(card->findChildren<QWidget *>(QStringLiteral("invoiceLineRow")).size(), redeem ? 1 : 2);
        } else {
            QCOMPARE(card->findChildren<QWidget *>(QStringLiteral("invoiceLineItem")).size(), redeem ? 1 : 2);
        }
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("info_table")));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        ParkItemLargeScreen *page = openPage(language);
        QVERIFY(page);
        QVERIFY(saveScreenshots(host, QStringLiteral("park_item_") + language));
        qobject_cast<TapSurface *>(page->tabBar()->entry(1))->tap();
        // One row is the redeem list; the park list has two. Without this wait the picture could
        // still show the park tab.
        QVERIFY(waitUntil([&] { return page->body()->rows().size() == 1; }));
        QVERIFY(saveScreenshots(host, QStringLiteral("redeem_") + language));
        resize(400);
        QVERIFY(waitUntil([&] { return page->appBar()->current()->action(QStringLiteral("filter")) != nullptr; }));
        page->appBar()->current()->action(QStringLiteral("filter"))->tap();
        QVERIFY(widgetUi->isBottomSheetOpen());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("redeem_sheet_") + language, QSize(400, 800)));
        // A tap beside the filter sheet closes it.
        QVERIFY(tapBesideThroughWindow(widgetUi->currentSheet()));
        QVERIFY(waitUntil([&] { return !widgetUi->isBottomSheetOpen(); }));
        // Back to the wide window, so the detail pictures start from the same width as the list
        // ones and not from the phone width.
        resize(1280);

        // Both details are opened from the list page, and the back call at the end of each pass
        // restores it for the next one.
        for (bool redeem : { false, true }) {
            widgetUi->navigate(redeem ? park_item_routes::redeemDetailScreen : park_item_routes::parkItemDetailScreen,
                { { park_item_routes::argSaleId,
                    QString::fromLatin1(redeem ? backoffice::kRedeemSaleId : backoffice::kParkedSaleId) } });
            QVERIFY(station->settle());
            QVERIFY(waitUntil([&] {
                // The controller is looked up again on every poll, and null counts as not ready
                // yet. The cast to the shared base gives both branches of the conditional one
                // type.
                auto *c = redeem
                    ? static_cast<ParkSaleDetailController *>(Registry::instance().find<RedeemDetailController>())
                    : Registry::instance().find<ParkItemDetailController>();
                return c && !c->isLoading() && c->hasLoadedSale();
            }));
            // Lets queued events run once, so that changes posted by the finished load reach the
            // widgets before the picture is taken.
            QTest::qWait(0);
            QVERIFY(saveScreenshots(
                host, (redeem ? QStringLiteral("redeem_detail_") : QStringLiteral("park_item_detail_")) + language));
            widgetUi->back();
        }
    }

private:
    // Opens the list at 1280 and returns null on any failure. It cannot use QVERIFY, which returns
    // without a value, so callers must check the result themselves.
    ParkItemLargeScreen *openPage(const QString &language)
    {
        if (!startStation(*station))
            return nullptr;
        openHost(language, 1280);
        widgetUi->navigate(park_item_routes::parkItemScreen, {});
        auto *screen = qobject_cast<ParkItemScreen *>(widgetUi->topScreen());
        if (!screen)
            return nullptr;
        ParkItemLargeScreen *page = screen->view();
        auto *park = Registry::instance().find<ParkItemController>();
        auto *redeem = Registry::instance().find<RedeemController>();
        // Both controllers must be idle, not only the visible tab's, because tests switch to the
        // redeem tab and read it soon after. The limit is raised to 8000 ms for this first load.
        if (!waitUntil(
                [&] { return page->body()->rows().size() == 2 && !park->isLoading() && !redeem->isLoading(); }, 8000))
            return nullptr;
        (void)station->settle();
        return page;
    }

    // Goes straight to a detail screen over the empty root, with no list page beneath it, and at
    // the final width from the start, so no resize is involved.
    ParkSaleDetailView *openDetail(bool redeem, const QString &language, int width)
    {
        if (!startStation(*station))
            return nullptr;
        openHost(language, width);
        widgetUi->navigate(redeem ? park_item_routes::redeemDetailScreen : park_item_routes::parkItemDetailScreen,
            { { park_item_routes::argSaleId,
                QString::fromLatin1(redeem ? backoffice::kRedeemSaleId : backoffice::kParkedSaleId) } });
        ParkSaleDetailView *view = redeem ? qobject_cast<RedeemDetailScreen *>(widgetUi->topScreen())->view()
                                          : qobject_cast<ParkItemDetailScreen *>(widgetUi->topScreen())->view();
        auto *c = view ? view->controller() : nullptr;
        // A finished load is not enough: isLoading is also false when no sale has arrived, so
        // hasLoadedSale is asked as well. A missing view gives a null controller and ends here.
        if (!c || !waitUntil([&] { return !c->isLoading() && c->hasLoadedSale(); }, 8000))
            return nullptr;
        (void)station->settle();
        QTest::qWait(0);
        return view;
    }

    // Call this once per test, after the station has started: it overwrites host, and cleanup
    // deletes only the last one.
    void openHost(const QString &language, int width)
    {
        // Both language settings are written before any widget is built, and on every call, so a
        // "kh" run does not carry over into the next test.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(width, 800);
        widgetUi = new WidgetUi(host);
        // Ownership passes to host, so deleting host also destroys widgetUi. The pointer is
        // therefore valid only from here until cleanup.
        widgetUi->setParent(host);
        // Replaces the port installed until now. The sheets and screens are registered on this
        // instance before a test navigates, since navigate finds its routes there.
        ui_port::install(widgetUi);
        registerTextInputSheets(*widgetUi);
        registerParkItemScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        (void)QTest::qWaitForWindowExposed(host);
    }

    void resize(int width)
    {
        // The height stays at 800 so that width is the only variable. The zero wait runs pending
        // events once, which may not complete the layout; callers still wait for the widget they
        // need.
        host->resize(width, 800);
        QTest::qWait(0);
    }

    std::unique_ptr<Station> station;
    QWidget *host = nullptr;
    // Not owned through this pointer; host is its parent.
    WidgetUi *widgetUi = nullptr;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, and
// it must come after the class.
ORLIX_REGISTER_GUI_TEST(TstParkItemScreens)
#include "tst_park_item_screens.moc"
