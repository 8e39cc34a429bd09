// The receipt screen on screen: the layout at 799 and 800 wide on both tabs, the phone search, the
// chips and key figures, the filter panels and sheets, the customer card, and screenshots in English
// and Khmer.

#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "reachable.h"
#include "receipt_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/receipt_screens/close_sale_filter_widgets.h"
#include "ui/screens/receipt_screens/close_sale_screen.h"
#include "ui/screens/receipt_screens/close_sale_screen_widget.h"
#include "ui/screens/receipt_screens/receipt_screens.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/filter_panel_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/label_status_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/filter_chip_widget.h"
#include "ui/widgets/text_input/text_field_search_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

using namespace receipt_fixture;

// Drives the receipt lists as a user would, against a station whose back office serves generated
// receipts. init() makes a new station, and the tests that need the screen call openList(), which
// builds the host window, installs a real widget UI and waits until both lists are idle. From
// there a test changes the controller found by c() or taps widgets, then polls with waitUntil()
// until the screen has followed. station, host and widgetUi are shared by the helpers, so c(),
// resize() and showTab() may be used only after openList() has returned a page.
class TstReceiptScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. If the fonts can't be registered, Qt Test runs none of the
    // test functions, so no layout is measured with the wrong font.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    // Qt Test calls this before each data row too, so filters and receipts left by one row can't
    // reach the next.
    void init() { station = std::make_unique<Station>(); }
    void cleanup()
    {
        // The order matters. Deleting host also destroys widgetUi, its child, so the UI port is
        // first pointed back at the station's fake UI. The station goes last, after the widgets
        // that work on its data. In a test that never opened the screen host is null, and deleting
        // null does nothing.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        station.reset();
    }

    void layoutByWidth_data()
    {
        // index is the tab, 0 for closed and 1 for void. The two widths lie on either side of the
        // switch, so a limit that is off by one pixel fails a row.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::newRow("closed 799") << 0 << 799;
        QTest::newRow("closed 800") << 0 << 800;
        QTest::newRow("void 799") << 1 << 799;
        QTest::newRow("void 800") << 1 << 800;
    }
    void layoutByWidth()
    {
        QFETCH(int, index);
        QFETCH(int, width);
        // openList() returns null when any of its steps fails, so the page is checked before it is
        // used.
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        c()->onCurrentIndexSelected(index);
        resize(width);
        // 800 itself counts as wide. At 799 the panel and the search field are absent and the bar
        // offers search and filter actions; at 800 it is the other way round.
        const bool wide = width >= 800;
        CloseSaleScreenAppBarWidget *bar = page->appBar();
        // Bar and panel must agree in the same poll: at 800 a wide bar with a panel, at 799 a
        // narrow bar with none. The checks below read the page without further waiting.
        QVERIFY(waitUntil([&] { return bar->isWide() == wide && (page->visiblePanel() != nullptr) == wide; }));
        if (wide) {
            QCOMPARE(page->visiblePanel()->width(), 300);
            QCOMPARE(page->visiblePanel()->objectName(),
                index == 0 ? QStringLiteral("closeSaleFilterPanel") : QStringLiteral("voidSaleFilterPanel"));
        }
        QCOMPARE(bar->searchField() != nullptr, wide);
        QCOMPARE(bar->action(QStringLiteral("search")) != nullptr, !wide);
        QCOMPARE(bar->action(QStringLiteral("filter")) != nullptr, !wide);
        // The closed tab reloads from the bar only when wide; the void tab at every width.
        QCOMPARE(bar->action(QStringLiteral("reload_data")) != nullptr, wide || index == 1);
        QCOMPARE(bar->height(), 50);
        QVERIFY(bar->windowMenu());
        // The tab bar, the two bodies and the title must all follow the index set on the
        // controller, with just one body visible.
        QCOMPARE(page->tabBar()->currentIndex(), index);
        QCOMPARE(page->closeBody()->isVisible(), index == 0);
        QCOMPARE(page->voidBody()->isVisible(), index == 1);
        auto *title = qobject_cast<QLabel *>(bar->titleWidget());
        QVERIFY(title);
        QCOMPARE(title->text(), translate(index == 0 ? QStringLiteral("receipt") : QStringLiteral("void_receipt")));
    }

    void narrowSearchHidesTitleAndActions()
    {
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        // The search action is offered only by the narrow bar, so the window is narrowed before
        // the action is looked up.
        resize(400);
        CloseSaleScreenAppBarWidget *bar = page->appBar();
        QVERIFY(waitUntil([&] { return !bar->isWide(); }));
        qobject_cast<TapSurface *>(bar->action(QStringLiteral("search")))->tap();
        QVERIFY(waitUntil([&] { return bar->searchField() != nullptr; }));
        // While the search is open, the field takes the place of the title, the back button, the
        // actions and the window menu.
        QVERIFY(!bar->titleWidget());
        QVERIFY(!bar->backButton());
        for (const char *key : { "search", "filter", "reload_data" })
            QVERIFY(!bar->action(QLatin1String(key)));
        QVERIFY(!bar->windowMenu());

        // A settled keyword reloads; closing the search clears it and reloads again.
        station->bo->clear();
        // The back office was cleared just before typing so that the reads made while opening the
        // list don't count. The receipts themselves remain, as the keyword still finds one.
        QTest::keyClicks(bar->searchField()->lineEdit(), QStringLiteral("S-R000021"));
        QVERIFY(waitUntil([&] { return c()->keyword() == QStringLiteral("S-R000021") && !c()->isLoading(); }, 5000));
        QVERIFY(waitUntil([&] { return page->closeBody()->cards().size() == 1; }));
        // Nine characters were typed, yet one read is expected: the list loads once the keyword
        // has settled, not on each key.
        QCOMPARE(saleReads(*station->bo).size(), 1);
        // The field's icon closes the search. The keyword must already be empty when the title is
        // back, and the reload brings the count of reads since the clearing from 1 to 2.
        qobject_cast<QAbstractButton *>(bar->searchField()->iconWidget())->click();
        QVERIFY(waitUntil([&] { return bar->titleWidget() != nullptr; }));
        QCOMPARE(c()->keyword(), QString());
        QVERIFY(waitUntil([&] { return saleReads(*station->bo).size() == 2 && !c()->isLoading(); }, 5000));
    }

    void chipsTilesAndCards()
    {
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        CloseSaleSceenWidget *body = page->closeBody();
        QCOMPARE(body->tiles().size(), 4);
        // The figures come from the summary procedure that openList() fills in, not from counting
        // cards: the second tile shows 24 while the list holds 8 cards.
        QVERIFY(waitUntil([&] { return body->tiles().front()->valueText()->text() == App::mainCurrencyFormat(99.5); }));
        QCOMPARE(body->tiles().at(1)->valueText()->text(), App::numberFormat(24));
        QCOMPARE(body->tiles().at(1)->titleText()->text(), translate(QStringLiteral("total_order")));
        QCOMPARE(body->tiles().front()->height(), 70);
        QCOMPARE(body->cards().size(), 8);
        // The starting day: a date chip without delete, no clear all.
        QCOMPARE(body->chipRow()->chips().size(), 1);
        QVERIFY(body->chipRow()->chip(QStringLiteral("dateChip"))->removeButton()->isHidden());
        QVERIFY(!body->chipRow()->clearAll());

        applyFilters(c());
        // Group, sale type, shift and customer give four chips, and the date chip makes five. With
        // a date range chosen by the filter, the date chip can now be removed as well.
        QVERIFY(waitUntil([&] { return body->chipRow()->chips().size() == 5 && body->chipRow()->clearAll(); }, 5000));
        FilterChipWidget *group = body->chipRow()->chip(QStringLiteral("tableGroupChip"));
        QVERIFY(group);
        QCOMPARE(group->textLabel()->text(), translate(QStringLiteral("table_group")) + QStringLiteral(": Main Hall"));
        QVERIFY(!body->chipRow()->chip(QStringLiteral("dateChip"))->removeButton()->isHidden());
        // The chips can appear before the load has ended, so the test waits for the controller to
        // be idle before it clears the filters.
        QVERIFY(waitUntil([&] { return !c()->isLoading(); }, 5000));

        // Clear all from its button: one chip again.
        body->chipRow()->clearAll()->tap();
        QVERIFY(waitUntil([&] { return body->chipRow()->chips().size() == 1 && !c()->isLoading(); }, 5000));

        // The empty list says so.
        c()->onSearchChanged(QStringLiteral("no such receipt"));
        QVERIFY(waitUntil([&] { return body->emptyText() != nullptr; }, 5000));
        QCOMPARE(body->emptyText()->text(), translate(QStringLiteral("empty_record")));

        // A card opens the receipt detail.
        c()->onSearchChanged(QString());
        // Emptying the keyword has to bring back all eight cards first, since the list is empty at
        // this point and has no front card to tap.
        QVERIFY(waitUntil([&] { return body->cards().size() == 8; }, 5000));
        station->fakeUi().reset();
        // The fake UI stands in for the real one during the tap, so that the call to open the
        // detail screen is recorded in opened and no screen is built. The widget UI is put back
        // afterwards; if the comparison fails first, cleanup() still sets the port.
        ui_port::install(&station->fakeUi());
        body->cards().front()->tap();
        QCOMPARE(station->fakeUi().opened.last().name, QStringLiteral("SaleReceiptReportDetailScreen"));
        ui_port::install(widgetUi);
    }

    void loadMoreAddsCardsAfterTheShownOnes()
    {
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        // More receipts than two pages hold are needed: the first load shows 20 cards and the next
        // one brings the list to 40.
        station->bo->generateReceipts(1, 50);
        CloseSaleSceenWidget *body = page->closeBody();
        c()->closeSaleOnRefresh();
        QVERIFY(waitUntil([&] { return body->cards().size() == 20 && !c()->isLoading(); }, 5000));
        // The pointer is kept to show that loading more appends to the list: the first card must
        // be the same widget afterwards, not a new one with equal content.
        SaleReceiptReportCardWidget *first = body->cards().front();
        body->list()->loadMore();
        QVERIFY(waitUntil([&] { return body->cards().size() == 40 && !c()->isLoading(); }, 5000));
        // The cards shown stay; the page's cards follow them in list order.
        QCOMPARE(body->cards().front(), first);
        // Comparing ids position by position catches a page that was inserted at the wrong place
        // or out of order, which the count of 40 would not show.
        for (int i = 0; i < 40; ++i)
            QCOMPARE(body->cards().at(i)->sale().id, c()->saleList().at(size_t(i)).id);
    }

    void voidListCannotBePulledWhileLoading()
    {
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        VoidSaleSceenWidget *body = page->voidBody();
        QVERIFY(body->list()->isPullDownEnabled());
        QVERIFY(page->closeBody()->list()->isPullDownEnabled());
        // The delay on the next Sale request keeps the void list loading long enough for the
        // checks that follow to see that state.
        station->bo->failNext(QStringLiteral("Sale"), BackOffice::Fault::delay(300));
        c()->voidSaleController->voidSaleOnRefresh();
        // There is no wait here on purpose: the refresh must mark the list as loading before it
        // returns. Only pulling down is blocked; pulling up stays enabled.
        QVERIFY(!body->list()->isPullDownEnabled());
        QVERIFY(body->list()->isPullUpEnabled());
        QVERIFY(waitUntil([&] { return !c()->voidSaleController->isLoading(); }, 5000));
        QVERIFY(body->list()->isPullDownEnabled());
        // The chips scroll with the void rows.
        QCOMPARE(body->chipRow()->parentWidget()->parentWidget() != body, true);
    }

    void sheetsAndPanels()
    {
        CloseSaleLargeScreen *page = openList(QStringLiteral("en"));
        QVERIFY(page);
        const QString wd = App::dateFormat(App::currentWorkingDay.working_date);
        // The wide panels: the closed one with a blank before the break.
        auto *closedPanel = page->closePanel();
        // The texts are compared exactly, blanks included. Both panels end with a blank after the
        // date, but only the closed one has a blank before the line break.
        QCOMPARE(closedPanel->form()->dateText(),
            translate(QStringLiteral("select_date")) + QStringLiteral(" \n") + wd + QStringLiteral(" "));
        QCOMPARE(page->voidPanel()->form()->dateText(),
            translate(QStringLiteral("select_date")) + QStringLiteral("\n") + wd + QStringLiteral(" "));
        QCOMPARE(closedPanel->form()->dropdown(QStringLiteral("shift"))->comboBox()->currentText(),
            translate(QStringLiteral("all")));
        // The two tabs offer different sort orders, four for closed receipts and two for void
        // ones.
        QCOMPARE(closedPanel->form()->dropdown(QStringLiteral("sort"))->comboBox()->count(), 4);
        QCOMPARE(page->voidPanel()->form()->dropdown(QStringLiteral("sort"))->comboBox()->count(), 2);
        // Choosing a group offers its tables, led by the translated "all".
        QComboBox *groups = closedPanel->form()->dropdown(QStringLiteral("tableGroup"))->comboBox();
        groups->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the signal is sent by hand to make the form react.
        Q_EMIT groups->activated(1);
        // The table dropdown is looked up again in each poll and may be null until the form offers
        // it. Seven entries are "all" and six tables.
        QVERIFY(waitUntil([&] {
            DropdownBase *t = closedPanel->form()->dropdown(QStringLiteral("table"));
            return t && t->comboBox()->count() == 7;
        }));
        QCOMPARE(closedPanel->form()->dropdown(QStringLiteral("table"))->comboBox()->currentText(),
            translate(QStringLiteral("all")));

        // The filter action that opens a sheet exists only on the narrow bar.
        resize(400);
        for (int index : { 0, 1 }) {
            showTab(page, index);
            qobject_cast<TapSurface *>(page->appBar()->action(QStringLiteral("filter")))->tap();
            QVERIFY(widgetUi->isBottomSheetOpen());
            QWidget *sheet = widgetUi->currentSheet();
            // The void sheet is a kind of closed sheet, so the cast to the closed type succeeds on
            // both tabs. This check is the one that tells the types apart: on tab 0 the cast to
            // the void type must give null.
            QCOMPARE(qobject_cast<VoidSaleScreenBottomSheetWidget *>(sheet) != nullptr, index == 1);
            auto *closedSheet = qobject_cast<CloseSaleScreenBottomSheetWidget *>(sheet);
            QVERIFY(closedSheet);
            ReceiptFilterForm *form = closedSheet->form();
            QCOMPARE(sheet->objectName(),
                index == 0 ? QStringLiteral("closeSaleBottomSheet") : QStringLiteral("voidSaleBottomSheet"));
            // Both dates start as the working date: shown once.
            QCOMPARE(form->dateText(), translate(QStringLiteral("select_date")) + u' ' + wd);
            QVERIFY(!form->customerCard()->isChosen());
            // The search button has to close the sheet at once. Both controllers are then awaited,
            // so that the load it starts doesn't run on into the next tab's turn.
            qobject_cast<ButtonWidget *>(form->searchButton())->tap();
            QVERIFY(!widgetUi->isBottomSheetOpen());
            QVERIFY(waitUntil([&] { return !c()->isLoading() && !c()->voidSaleController->isLoading(); }, 5000));
        }
    }

    void customerCard()
    {
        // The card is built directly, without openList(). The counters show which callbacks have
        // run and how often.
        int removed = 0;
        int changed = 0;
        int tapped = 0;
        CloseSaleSelectCustomerWidget none(
            std::nullopt, [&] { ++tapped; }, [&] { ++removed; }, [&] { ++changed; });
        QVERIFY(!none.isChosen());
        QCOMPARE(none.nameText(), translate(QStringLiteral("general_customer")));
        QVERIFY(!none.menuButton());
        // An empty customer record must be treated like no customer at all, even though the
        // optional holds a value.
        CloseSaleSelectCustomerWidget empty(ReceiptListController::emptyCustomer(), {}, {}, {});
        QVERIFY(!empty.isChosen());

        CustomerModel sophea;
        sophea.id = kSophea;
        sophea.customer_name_en = QStringLiteral("Sophea Lim");
        sophea.phone_1 = QStringLiteral("012 345 678");
        CloseSaleSelectCustomerWidget card(
            sophea, [&] { ++tapped; }, [&] { ++removed; }, [&] { ++changed; });
        QVERIFY(card.isChosen());
        QCOMPARE(card.nameText(), QStringLiteral("Sophea Lim"));
        QVERIFY(card.menuButton());
        // The two menu entries are chosen by their keys. Together they must bring removed and
        // changed to 1 each, and neither may count as a tap on the card, as tapped is 1 only after
        // the tap below.
        card.choose(QStringLiteral("0"));
        card.choose(QStringLiteral("1"));
        card.tap();
        QCOMPARE(removed, 1);
        QCOMPARE(changed, 1);
        QCOMPARE(tapped, 1);
    }

    // In Khmer the cards' status pills show the names translated, wide and narrow, on both tabs.
    void khmerPills_data()
    {
        // The two widths lie on either side of 800, so both layouts are checked.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 400;
    }
    void khmerPills()
    {
        QFETCH(int, width);
        CloseSaleLargeScreen *page = openList(QStringLiteral("kh"));
        QVERIFY(page);
        resize(width);
        for (int index : { 0, 1 }) {
            c()->onCurrentIndexSelected(index);
            // The closed list is the controller itself and the void list is its
            // voidSaleController. The cast to their common base lets one loop body serve both.
            ReceiptListController *t = index == 0 ? static_cast<ReceiptListController *>(c()) : c()->voidSaleController;
            QVERIFY(waitUntil([&] { return !t->saleList().empty() && !t->isLoading(); }, 5000));
            QVERIFY(station->settle());
            QTest::qWait(0);
            // The sale type's pill of the compact card shows the name as stored, so only the status is looked at.
            QStringList pills;
            // findChildren() also returns pills in hidden parts of the page, such as the other
            // tab, so only those visible within host are collected.
            for (const LabelStatusWidget *pill :
                page->findChildren<LabelStatusWidget *>(QStringLiteral("saleStatus"))) {
                if (pill->isVisibleTo(host))
                    pills << pill->text();
            }
            // Without this check the loop below would pass with no pill at all.
            QVERIFY(!pills.isEmpty());
            // A single Latin letter means that a status name was left untranslated; digits and
            // signs are allowed.
            for (const QString &text : pills)
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
        }
    }

    void screenshots_data()
    {
        // The value is passed to openList() and also ends the file names, so the row "kh" gives
        // names such as receipt_closed_kh.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void screenshots()
    {
        QFETCH(QString, language);
        CloseSaleLargeScreen *page = openList(language);
        QVERIFY(page);
        // The skip comes after openList(), so opening the screen in both languages is still tested
        // when no pictures are wanted.
        if (screenshotDir().isEmpty())
            QSKIP("ORLIX_SCREENSHOT_DIR is not set");
        for (int index : { 0, 1 }) {
            c()->onCurrentIndexSelected(index);
            // Filters that leave a few receipts on each tab.
            ReceiptListController *t = index == 0 ? static_cast<ReceiptListController *>(c()) : c()->voidSaleController;
            // Entry 1 of the group list is the Main Hall group. The sale type is filtered on the
            // closed tab only, and the void tab uses shift 2 where the closed one uses shift 1.
            t->onSelectTableGroup(t->tableGroupList().at(1));
            if (index == 0)
                t->onSelectSaleTpe(t->saleTypeList().at(1));
            t->onSelectShift(t->shiftList().at(index == 0 ? 1 : 2));
            t->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 30), DateTime::local(2024, 6, 1) };
            t->onFilterClick();
            // A list with entries may still be the one from before the filter, so the test also
            // waits until both controllers are idle, then lets the station settle before the
            // picture is taken.
            QVERIFY(waitUntil([&] { return !t->saleList().empty(); }, 5000));
            QVERIFY(waitUntil([&] { return !c()->isLoading() && !c()->voidSaleController->isLoading(); }, 5000));
            QVERIFY(station->settle());
            QTest::qWait(0);
            QVERIFY(saveScreenshots(
                host, (index == 0 ? QStringLiteral("receipt_closed_") : QStringLiteral("receipt_void_")) + language));
        }
        resize(400);
        for (int index : { 0, 1 }) {
            showTab(page, index);
            qobject_cast<TapSurface *>(page->appBar()->action(QStringLiteral("filter")))->tap();
            QVERIFY(widgetUi->isBottomSheetOpen());
            QVERIFY(saveScreenshotAt(host,
                (index == 0 ? QStringLiteral("receipt_closed_sheet_") : QStringLiteral("receipt_void_sheet_"))
                    + language,
                QSize(400, 800)));
            // The filter sheet closes by a tap beside it.
            QVERIFY(waitUntil([&] { return widgetUi->currentSheet() && widgetUi->currentSheet()->isVisible(); }));
            // The sheet must be gone before the loop switches tabs or the search action is tapped,
            // so its closing is awaited and not assumed.
            QVERIFY(tapBesideThroughWindow(widgetUi->currentSheet()));
            QVERIFY(waitUntil([&] { return !widgetUi->isBottomSheetOpen(); }));
        }
        // The loop ended on tab 1, so this is the search of the void tab, as the file name says.
        qobject_cast<TapSurface *>(page->appBar()->action(QStringLiteral("search")))->tap();
        QVERIFY(waitUntil([&] { return page->appBar()->searchField() != nullptr; }));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("receipt_void_search_") + language, QSize(400, 800)));
    }

private:
    // Switches the tab and waits for the app bar to follow it.
    void showTab(CloseSaleLargeScreen *page, int index)
    {
        // Meant for narrow widths: the wait also asks for the filter action, which the wide bar
        // doesn't have. Callers tap that action right after this returns, so a matching title
        // alone would not be enough. An open search has no title, which the null check covers.
        c()->onCurrentIndexSelected(index);
        const QString title = translate(index == 0 ? QStringLiteral("receipt") : QStringLiteral("void_receipt"));
        QVERIFY(waitUntil([&] {
            auto *label = qobject_cast<QLabel *>(page->appBar()->titleWidget());
            return label && label->text() == title && page->appBar()->action(QStringLiteral("filter"));
        }));
    }

    // Looked up on each call and not kept, because the controller belongs to the screen opened in
    // the current test.
    CloseSaleController *c() const { return Registry::instance().find<CloseSaleController>(); }

    // A group, a sale type, a shift and a customer, applied.
    void applyFilters(ReceiptListController *t)
    {
        t->onSelectTableGroup(t->tableGroupList().at(1));
        t->onSelectSaleTpe(t->saleTypeList().at(1));
        t->onSelectShift(t->shiftList().at(1));
        // Customer and dates are written straight to the controller, unlike the three choices
        // above, so onFilterClick() has to come last to apply them all. The lists must be loaded
        // by then, as at(1) and front() need entries.
        t->selectedCustomer = t->customerList().front();
        t->dateRanges = std::vector<DateTime> { DateTime::local(2024, 5, 30), DateTime::local(2024, 6, 1) };
        t->onFilterClick();
    }

    // Opens the closed receipts in a window of 1280 by 800, the wide layout, and returns its page,
    // or null if a step fails. Host and widget UI are left in the members for the test to use and
    // for cleanup() to remove.
    CloseSaleLargeScreen *openList(const QString &language)
    {
        if (!startStation(*station))
            return nullptr;
        // Receipts and figures are put in place before the screen opens, so its first load already
        // finds them.
        station->bo->generateReceipts(3, 10);
        Json figures = Json::object();
        figures["total_bill"] = 24;
        figures["total_revenue"] = 99.5;
        figures["total_foc_bill"] = 2;
        figures["total_deleted_bill"] = 6;
        station->bo->setProcedure(QStringLiteral("sp_get_close_receipt_summary"), figures);
        // The language is set before any widget is built, in both places that hold it, so texts
        // made during construction are already in that language.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // host owns the widget UI from here on, so deleting host is enough to remove both.
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        // Sheets and screens are registered before navigate(), which needs the route to be known.
        registerTextInputSheets(*widgetUi);
        registerReceiptScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        // The tests ask for visible widgets, so they can't start until the window is really on
        // screen.
        if (!QTest::qWaitForWindowExposed(host))
            return nullptr;
        widgetUi->navigate(home_routes::closeSale, {});
        auto *screen = qobject_cast<CloseSaleScreen *>(widgetUi->topScreen());
        if (!screen)
            return nullptr;
        CloseSaleLargeScreen *page = screen->view();
        CloseSaleController *ctl = screen->controller();
        // The eight closed cards alone are not enough. The void list loads on its own, and tests
        // such as the count of its sort orders read it without waiting, so its controller must be
        // idle with its sort orders filled.
        if (!waitUntil(
                [&] {
                    return page->closeBody()->cards().size() == 8 && !ctl->isLoading()
                        && !ctl->voidSaleController->isLoading() && !ctl->voidSaleController->sortOrderList().empty();
                },
                8000))
            return nullptr;
        (void)station->settle();
        return page;
    }

    void resize(int width)
    {
        // The height stays at 800, so only the width decides the layout. qWait(0) lets the pending
        // resize events through before the caller looks at the page.
        host->resize(width, 800);
        QTest::qWait(0);
    }

    // The station is owned here. host is a plain pointer that cleanup() deletes, and widgetUi only
    // points at a child of host.
    std::unique_ptr<Station> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

// The class is declared in a source file, so the code that moc generates for its Q_OBJECT has to
// be included after it.
ORLIX_REGISTER_GUI_TEST(TstReceiptScreens)
#include "tst_receipt_screens.moc"
