// The report lists and the sale receipt detail on screen: both report tabs with their rows and groups,
// the frame by width, and closed, voided and open invoices in the wide and narrow layouts, with
// screenshots in English and Khmer.

#include "core/app/setup_locator.h"
#include "core/constants/app_colors.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "sale_receipt_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/receipt_screens/invoice_widgets.h"
#include "ui/screens/receipt_screens/receipt_screens.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_screen_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_detail_small_screen_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_report_detail_screen.h"
#include "ui/screens/report_screens/cashier_shift_report_widget.h"
#include "ui/screens/report_screens/report_screen.h"
#include "ui/screens/report_screens/report_screens.h"
#include "ui/screens/report_screens/working_day_report_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/paged_list_widget.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/window_menu_button_widget.h"
#include "models/test_registry.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

using namespace sale_receipt_fixture;

namespace {

// A closed day before the fixture's open one, with two shifts.
void addEarlierDay(BackOffice &bo)
{
    // The first stored day is copied as a pattern, so fields not set below keep valid values. It
    // has to be a copy: a reference could dangle once push_back() makes the array grow. On an
    // empty collection at(0) throws, so the station must have been started and filled first.
    Json day = bo.collection(QStringLiteral("WorkingDay")).at(0);
    day["id"] = "da000021-0000-4000-8000-000000000021";
    day["working_day_number"] = "WD-000000";
    day["working_date"] = "2024-05-31T08:00:00.000";
    // A day before the fixture's own, so lists that put the newest first show this one second.
    day["created_date"] = "2024-05-31T08:00:00.000";
    day["is_closed"] = true;
    day["closed_by"] = "admin";
    day["closed_date"] = "2024-05-31T22:00:00.000";
    // Matches the two shifts added below; the loop and this number have to change together.
    day["total_cashier_shifts"] = 2;
    bo.collection(QStringLiteral("WorkingDay")).push_back(day);
    Json shift = bo.collection(QStringLiteral("CashierShift")).at(0);
    int n = 0;
    // One object serves both rounds. What differs between the shifts is overwritten each time, and
    // push_back() stores a copy, so the second round doesn't alter the first shift.
    for (const char *id : { "c5000021-0000-4000-8000-000000000021", "c5000022-0000-4000-8000-000000000022" }) {
        shift["id"] = id;
        shift["working_day_id"] = "da000021-0000-4000-8000-000000000021";
        shift["cashier_shift_number"] = QStringLiteral("CS-00000%1").arg(++n).toStdString();
        shift["working_date"] = "2024-05-31T08:00:00.000";
        // The counter has already been raised for the shift number, so CS-000001 is created at
        // 09:00 and CS-000002 at 10:00. The width of 2 and the zero keep the hour valid: "09", not
        // "9".
        shift["created_date"]
            = QStringLiteral("2024-05-31T%1:00:00.000").arg(8 + n, 2, 10, QLatin1Char('0')).toStdString();
        shift["is_closed"] = true;
        shift["closed_by"] = "sokha";
        shift["closed_date"] = "2024-05-31T21:00:00.000";
        bo.collection(QStringLiteral("CashierShift")).push_back(shift);
    }
}

// Searches all levels below the widget and takes hidden labels too. The object name picks the kind
// of label, so a caller can count the lines of a card or demand that exactly one balance is drawn.
QStringList labelTexts(const QWidget *w, const QString &name)
{
    QStringList out;
    for (const TextWidget *t : w->findChildren<TextWidget *>(name))
        out << t->text();
    return out;
}

} // namespace

// Runs the real screens in a window of their own. open() puts a WidgetUi in the place of the
// station's fake UI and registers the report and receipt screens; a test then navigates, waits
// until controller and overlay are idle, and inspects the widgets on top. Screens draw anew when
// the data or the width changes, so widget pointers are fetched again after such a step. cleanup()
// undoes the exchange in a fixed order.
class TstReportScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        // Done once, before the first widget exists. If it fails, QtTest runs none of the test
        // functions, so no screenshots are taken without the fonts.
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        station = std::make_unique<ReceiptStation>();
        // The earlier day is copied from records of the started station, so it can't be added
        // before this.
        QVERIFY(station->startReceipt());
        addEarlierDay(*station->bo);
    }
    void cleanup()
    {
        // The fake UI goes back in first: the WidgetUi is a child of the host and dies with it,
        // and the port would otherwise point to a deleted object. The station goes last, because
        // the fake UI belongs to it. After a test that failed before open(), the host is null and
        // deleting it does nothing.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    void theReportTabs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void theReportTabs()
    {
        QFETCH(QString, language);
        QVERIFY(open(language));
        widgetUi->navigate(home_routes::report, {});
        auto *route = qobject_cast<ReportScreen *>(widgetUi->topScreen());
        QVERIFY(route);
        ReportLargeScreen *page = route->page();
        QVERIFY(page);
        ReportController *c = page->controller();
        // Two waits, since the end of loading and the end of the overlay are separate states; a
        // screenshot taken between them could still show the overlay.
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QVERIFY(QTest::qWaitFor([page] { return !page->overlay()->isBusy(); }, 3000));
        QCOMPARE(page->title(), translate(QStringLiteral("working_day_report")));
        QVERIFY(page->isFramed());
        // Not on Windows: no window menu.
        QVERIFY(!page->appBar()->findChild<WindowMenuButtonWidget *>()->isVisible());
        auto *days = qobject_cast<WorkingDayReportWidget *>(page->reportWidget());
        QVERIFY(days);
        // The fixture's open day and the one from addEarlierDay().
        QCOMPARE(int(c->workingDayList().size()), 2);
        QCOMPARE(days->rows().size(), 2);
        QVERIFY(qobject_cast<WorkingDayReportCardWidget *>(days->rows()[0]));
        // The open day first (the newest), then the closed one with both its lines.
        QVERIFY(days->rows()[0]->texts().contains(QStringLiteral("# WD-000001")));
        QVERIFY(days->rows()[1]->texts().contains(translate(QStringLiteral("closed_by_on"),
            { { "by", "admin" }, { "on", App::dateTimeFormat(DateTime::local(2024, 5, 31, 22)) } })));
        QVERIFY(saveScreenshots(host, QStringLiteral("report_working_days_") + language));

        // Goes through the tab bar as a user would, then waits for the index and the loaded flag
        // together, because the tab can change before its shifts have arrived.
        page->tabBar()->entry(1)->tap();
        QVERIFY(QTest::qWaitFor([c] { return c->tabIndex() == 1 && c->isCashierShiftLoaded(); }, 10000));
        QCOMPARE(page->title(), translate(QStringLiteral("cashier_shift_report")));
        auto *shifts = qobject_cast<CashierShiftReportWidget *>(page->reportWidget());
        QVERIFY(shifts);
        QCOMPARE(shifts->groups().size(), 2);
        QCOMPARE(shifts->groups()[0]->title(), QStringLiteral("Working Day #WD-000001"));
        QCOMPARE(shifts->groups()[1]->title(), QStringLiteral("Working Day #WD-000000"));
        // The second group is the earlier day, so these are the two shifts added by
        // addEarlierDay(). The cards carry the running numbers 1 and 2.
        const auto cards = shifts->groups()[1]->findChildren<CashierShiftReportCardWidget *>();
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards[0]->texts().contains(QStringLiteral("1")) && cards[1]->texts().contains(QStringLiteral("2")));
        QVERIFY(saveScreenshots(host, QStringLiteral("report_cashier_shifts_") + language));

        // A tap on a shift opens its report.
        CashierShiftReportCardWidget *second = nullptr;
        // Looks the widget up again after the screenshots, so nothing depends on the earlier one
        // still being on screen. The card is found by its shift number and not by its place, which
        // keeps the sort order out of this step.
        for (auto *card : qobject_cast<CashierShiftReportWidget *>(page->reportWidget())
                              ->findChildren<CashierShiftReportCardWidget *>())
            if (card->texts().contains(QStringLiteral("# CS-000002")))
                second = card;
        QVERIFY(second);
        second->tap();
        QCOMPARE(widgetUi->currentRoute(), report_detail::route);
        // The controller is taken from the registry because the report was opened by the card, not
        // by the test. Its id and number must be those of the card tapped.
        auto *detail = Registry::instance().find<ReportDetailController>();
        QCOMPARE(detail->reportCashierShiftId(),
            std::optional<QString>(QStringLiteral("c5000022-0000-4000-8000-000000000022")));
        QCOMPARE(detail->reportNumber(), std::optional<QString>(QStringLiteral("CS-000002")));
        widgetUi->back();

        // The reload button reloads the tab on show.
        station->bo->clear();
        page->reloadButton()->tap();
        QVERIFY(QTest::qWaitFor(
            [this] { return station->bo->lastRequest(QStringLiteral("CashierShift")).has_value(); }, 5000));
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Workingday")));
        // Leaving the route takes the controller down.
        widgetUi->back();
        // Waited for, as the controller may go only when the event loop has taken the screen down.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<ReportController>(); }, 3000));
    }

    void theFrameAndTheRowsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("wideDays");
        QTest::addColumn<int>("shiftLines"); // of a closed shift's wide card; 0: compact rows
        // The limits differ by one pixel: the frame is there from 800 on, the wide day cards only
        // above 800. At 800 a shift already has its wide card, but with 4 lines; at 801 the lines
        // fold into 2.
        QTest::newRow("799") << 799 << false << false << 0;
        QTest::newRow("800") << 800 << true << false << 4;
        QTest::newRow("801") << 801 << true << true << 2;
    }
    void theFrameAndTheRowsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, framed);
        QFETCH(bool, wideDays);
        QFETCH(int, shiftLines);
        QVERIFY(open(QStringLiteral("en")));
        // Sized before navigating, so the screen is built at this width and not changed over from
        // 1280.
        host->resize(width, 800);
        widgetUi->navigate(home_routes::report, {});
        auto *page = qobject_cast<ReportScreen *>(widgetUi->topScreen())->page();
        ReportController *c = page->controller();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        QTRY_COMPARE(page->isFramed(), framed);
        auto *days = qobject_cast<WorkingDayReportWidget *>(page->reportWidget());
        // value(0) gives null while there are no rows yet, and casting null gives null, so the
        // comparison can simply be tried again until the rows are drawn.
        QTRY_COMPARE(bool(qobject_cast<WorkingDayReportCardWidget *>(days->rows().value(0))), wideDays);
        QCoro::waitFor(c->onCurrentIndexSelected(1));
        auto *shifts = qobject_cast<CashierShiftReportWidget *>(page->reportWidget());
        QVERIFY(shifts);
        QTRY_VERIFY(!shifts->groups().isEmpty());
        // The last group is the closed day. Its shifts have the closing details that the expected
        // line counts include.
        const auto cards = shifts->groups().last()->findChildren<ReportRowWidget *>();
        QVERIFY(!cards.isEmpty());
        // A compact row, marked by 0, still has two lines, the same as the wide card at 801. The
        // count alone can't tell them apart, hence the check of isWide() after it.
        QCOMPARE(labelTexts(cards[0], QStringLiteral("reportLine")).size(), shiftLines == 0 ? 2 : shiftLines);
        QCOMPARE(cards[0]->isWide(), shiftLines != 0);
    }

    void theInvoices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        // Three kinds in two languages give six rows, named for example "void, Khmer".
        for (const char *kind : { "closed", "void", "open" }) {
            QTest::addRow("%s, English", kind) << kind << "en";
            QTest::addRow("%s, Khmer", kind) << kind << "kh";
        }
    }
    void theInvoices()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        // Set before the screen is built, because the window menu examined below is shown on
        // Windows only.
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(open(language));
        Json sale;
        if (kind == QStringLiteral("open")) {
            sale = station->bill(kOpenBill);
        } else {
            // "closed" is the name of the row; the fixture's case behind it is "customer". The
            // open bill isn't made here but is one the station already has.
            sale = caseSale(
                *station, kind == QStringLiteral("void") ? QStringLiteral("void") : QStringLiteral("customer"));
            sale["sale_note"] = "Birthday table, no chilli";
            // The payments are a JSON text inside the sale, not a nested array, hence the escaped
            // quotes. They cover two cases: cash in a second currency, where 4000 stands for 1 in
            // the base currency and change is given, and a card payment of 2 with a fee of 0.06.
            sale["payment_data"]
                = "[{\"payment_type_name_en\":\"Cash\",\"payment_type_name_kh\":\"សាច់ប្រាក់\","
                  "\"payment_amount\":4000,\"base_payment_amount\":1,\"symbol\":\"៛\",\"format\":\"#,##0\","
                  "\"change_amount\":0.125},{\"payment_type_name_en\":\"Card\",\"payment_type_name_kh\":\"កាត\","
                  "\"payment_amount\":2,\"payment_fee_amount\":0.06,\"base_payment_amount\":2,"
                  "\"base_payment_fee_amount\":0.06,\"symbol\":\"$\",\"format\":\"#,##0.00\"}]";
            // The stored sale's id is written back before the detail opens, so that the copy
            // handed to the screen and the record it loads are the same sale.
            sale["id"] = station->add(sale).toStdString();
        }
        SaleReceiptDetailViewBase *view = openDetail(sale);
        QVERIFY(view);
        SaleReceiptDetailController *c = view->controller();
        QCOMPARE(view->subtitle(),
            QStringLiteral("#") + QString::fromStdString(sale["document_number"].get<std::string>())
                + QStringLiteral(" (") + QString::fromStdString(sale["sale_number"].get<std::string>())
                + QStringLiteral(")"));

        auto *wide = qobject_cast<SaleReceiptDetailScreenWidget *>(view->body());
        QVERIFY(wide);
        // The full width of the card, reached in the 1280 wide window; narrower pages are measured
        // in the last test.
        QCOMPARE(wide->card()->width(), 775);
        QCOMPARE(wide->card()->isStatusShown(), kind != QStringLiteral("open"));
        if (kind != QStringLiteral("open")) {
            QCOMPARE(wide->card()->statusText(), c->saleStatusText());
            QCOMPARE(wide->card()->statusColor(), c->saleStatusColor());
        }
        QVERIFY(wide->findChild<QWidget *>(QStringLiteral("invoiceTotals")));
        // The list of one also proves that the balance is drawn once. The second argument is true
        // for this layout and false for the narrow one below.
        QCOMPARE(labelTexts(wide, QStringLiteral("invoiceBalance")),
            QStringList { sale_receipt_invoice::balanceDue(c->sale(), true) });

        // The menu's entries that may not be chosen show disabled.
        auto *menu = view->appBar()->findChild<WindowMenuButtonWidget *>();
        QVERIFY(menu && menu->isVisible());
        QStringList enabled;
        // Joins name and state, so one comparison covers which entries exist, their order and
        // whether they can be chosen. A voided sale lacks "edit" and "guest_cover" altogether,
        // while its "print" is there but disabled.
        for (QAction *a : menu->menu()->actions())
            enabled << a->objectName() + QLatin1Char(':') + (a->isEnabled() ? u'1' : u'0');
        if (kind == QStringLiteral("open"))
            QCOMPARE(enabled, (QStringList { "edit:1", "print:0", "guest_cover:1", "minimize:1", "exit:1" }));
        else if (kind == QStringLiteral("void"))
            QCOMPARE(enabled, (QStringList { "print:0", "minimize:1", "exit:1" }));
        else
            QCOMPARE(enabled, (QStringList { "edit:1", "print:1", "guest_cover:1", "minimize:1", "exit:1" }));

        QVERIFY(
            saveScreenshotAt(host, QStringLiteral("sale_receipt_%1_%2_large").arg(kind, language), QSize(1280, 800)));
        // And its end: the totals and payments. The body may have been drawn anew meanwhile (the whole sale
        // follows the opener's copy): take the one on screen.
        wide = qobject_cast<SaleReceiptDetailScreenWidget *>(view->body());
        QVERIFY(wide);
        wide->scrollArea()->verticalScrollBar()->setValue(wide->scrollArea()->verticalScrollBar()->maximum());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_receipt_%1_%2_large_end").arg(kind, language), QSize(1280, 800)));
        // At 400 the screen puts another view in place of the wide one, so the test waits for the
        // pointer to differ. The old view is only compared from here on, not used; the controller
        // is shared by both views and stays valid.
        host->resize(400, 800);
        QTRY_VERIFY(qobject_cast<SaleReceiptReportDetailScreen *>(widgetUi->topScreen())->view() != view);
        SaleReceiptDetailViewBase *small = qobject_cast<SaleReceiptReportDetailScreen *>(widgetUi->topScreen())->view();
        QVERIFY(qobject_cast<SaleReceiptReportDetailSmallScreen *>(small));
        // Loading and drawing are waited for one after the other, as the new view exists before
        // its body does.
        QTRY_VERIFY(!c->isLoading());
        QTRY_VERIFY(qobject_cast<SaleReceiptDetailSmallScreenWidget *>(small->body()));
        auto *narrow = qobject_cast<SaleReceiptDetailSmallScreenWidget *>(small->body());
        QCOMPARE(narrow->card()->isStatusShown(), kind != QStringLiteral("open"));
        QCOMPARE(labelTexts(narrow, QStringLiteral("invoiceBalance")),
            QStringList { sale_receipt_invoice::balanceDue(c->sale(), false) });
        QVERIFY(
            saveScreenshotAt(host, QStringLiteral("sale_receipt_%1_%2_phone").arg(kind, language), QSize(400, 800)));
        // Taken again after the screenshot, for the same reason as the wide body: it may have been
        // replaced.
        narrow = qobject_cast<SaleReceiptDetailSmallScreenWidget *>(small->body());
        QVERIFY(narrow);
        narrow->scrollArea()->verticalScrollBar()->setValue(narrow->scrollArea()->verticalScrollBar()->maximum());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_receipt_%1_%2_phone_end").arg(kind, language), QSize(400, 800)));
    }

    void theOpenBillsLinesAndLinks()
    {
        QVERIFY(open(QStringLiteral("en")));
        SaleReceiptDetailViewBase *view = openDetail(station->bill(kOpenBill));
        auto *wide = qobject_cast<SaleReceiptDetailScreenWidget *>(view->body());
        QVERIFY(wide);
        // Sorted by status, the line voided after submit last, struck through in the danger colour.
        const auto names = wide->findChildren<TextWidget *>(QStringLiteral("lineName"));
        QStringList shown;
        for (const TextWidget *n : names)
            shown << n->text().trimmed();
        // The texts are trimmed, so padding around a name doesn't matter. The portion in brackets
        // belongs to the name where the line has one.
        QCOMPARE(shown,
            (QStringList {
                "Iced Coffee (Small)", "Fresh Coconut", "Soft Drink (Can)", "Fried Rice", "Angkor Beer (Bottle)" }));
        QVERIFY(names.last()->style().lineThrough);
        QCOMPARE(names.last()->color(), dangerColor());
        QVERIFY(!names.first()->style().lineThrough);
        // The deleted line still shows its amount.
        QCOMPARE(wide->findChildren<TextWidget *>(QStringLiteral("lineAmount")).last()->text(),
            App::mainCurrencyFormat(1.5));

        // The day's and the shift's numbers open their reports.
        auto *dayLink = wide->findChild<InvoiceInformationRowWidget *>(QStringLiteral("info_working_day_no"));
        auto *shiftLink = wide->findChild<InvoiceInformationRowWidget *>(QStringLiteral("info_cashier_shift_no"));
        QVERIFY(dayLink && dayLink->isLink() && shiftLink && shiftLink->isLink());
        QVERIFY(!wide->findChild<InvoiceInformationRowWidget *>(QStringLiteral("info_station"))->isLink());
        dayLink->link()->tap();
        QCOMPARE(widgetUi->currentRoute(), report_detail::route);
        // Found once and used for both reports. A day's report has no shift id, and opening the
        // shift afterwards must set one on this same controller. The receipt stays below the
        // report, so shiftLink can still be tapped after going back.
        auto *detail = Registry::instance().find<ReportDetailController>();
        QCOMPARE(detail->reportWorkingDayId(), std::optional<QString>(kDay));
        QVERIFY(!detail->reportCashierShiftId());
        widgetUi->back();
        shiftLink->link()->tap();
        QCOMPARE(detail->reportCashierShiftId(), std::optional<QString>(kShift));
        widgetUi->back();

        // The history tab, and back.
        view->tabBar()->entry(1)->tap();
        QTRY_VERIFY(qobject_cast<SaleDetailHistoryScreenWidget *>(view->body()));
        view->tabBar()->entry(0)->tap();
        QTRY_VERIFY(qobject_cast<SaleReceiptDetailScreenWidget *>(view->body()));
        widgetUi->back();
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleReceiptDetailController>(); }, 3000));
    }

    void whileLoadingOnlyTheNarrowInvoiceShowsItsTotals()
    {
        QVERIFY(open(QStringLiteral("en")));
        SaleReceiptDetailViewBase *view = openDetail(station->bill(kOpenBill));
        QVERIFY(view);
        SaleReceiptDetailController *c = view->controller();
        // The flag is set by hand to hold the loading state still. The two widgets are built
        // directly, without a parent, so unique_ptr has to delete them. Given the widths 700 and
        // 1280 the function makes the wide invoice, without them the narrow one.
        c->isLoading = true;
        std::unique_ptr<QWidget> wide(getSaleReceiptWidget(c, 700, 1280));
        std::unique_ptr<QWidget> narrow(getSaleReceiptWidget(c));
        QVERIFY(qobject_cast<SaleReceiptDetailScreenWidget *>(wide.get()));
        QVERIFY(!wide->findChild<QWidget *>(QStringLiteral("invoiceTotals")));
        QVERIFY(qobject_cast<SaleReceiptDetailSmallScreenWidget *>(narrow.get()));
        QVERIFY(narrow->findChild<QWidget *>(QStringLiteral("invoiceTotals")));
        c->isLoading = false;
        // Another tab draws nothing of the invoice.
        c->currentIndex = 2;
        std::unique_ptr<QWidget> other(getSaleReceiptWidget(c, 700, 1280));
        QVERIFY(!qobject_cast<SaleReceiptDetailScreenWidget *>(other.get()) && !other->findChild<QWidget *>());
        c->currentIndex = 0;
    }

    void aNarrowPageKeepsTheWideCardScrolling()
    {
        QVERIFY(open(QStringLiteral("en")));
        // Resized before the detail opens. At 700 it is still the wide invoice, and its card is
        // 658 wide.
        host->resize(700, 800);
        SaleReceiptDetailViewBase *view = openDetail(station->bill(kOpenBill));
        auto *wide = qobject_cast<SaleReceiptDetailScreenWidget *>(view->body());
        QVERIFY(wide);
        QCOMPARE(wide->card()->width(), 700 - 42);
        // The card is 42 narrower than the page between the limits: 815 gives 773 and 690 gives
        // 648. At 816 it has its full 775, and at 689 it is 650, so there it no longer shrinks
        // with the page and the rest is reached by scrolling.
        QCOMPARE(SaleReceiptDetailScreenWidget::cardWidth(816), 775);
        QCOMPARE(SaleReceiptDetailScreenWidget::cardWidth(815), 773);
        QCOMPARE(SaleReceiptDetailScreenWidget::cardWidth(690), 648);
        QCOMPARE(SaleReceiptDetailScreenWidget::cardWidth(689), 650);
    }

private:
    bool open(const QString &language)
    {
        // Both language settings come before the first widget, since the texts are translated
        // while the screens are built.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // The host owns the WidgetUi from here on, so deleting the host is enough. Once installed,
        // it and not the fake UI receives what the controllers open.
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        // Both sets are needed in either kind of test, because an invoice links to the reports.
        registerReportScreens(*widgetUi);
        registerReceiptScreens(*widgetUi);
        // An empty widget at the bottom gives back() something to return to from the first screen.
        widgetUi->setRoot(new QWidget);
        host->show();
        return QTest::qWaitForWindowExposed(host);
    }

    // Opens the detail of a sale and waits until it has loaded and drawn its body.
    SaleReceiptDetailViewBase *openDetail(const Json &sale)
    {
        QVariantMap args;
        // The sale travels as JSON text, so the screen works on its own copy and later changes to
        // the caller's object don't reach it.
        args.insert(sale_receipt_detail_routes::argSale, json::dump(sale));
        widgetUi->navigate(sale_receipt_detail_routes::screen, args);
        auto *route = qobject_cast<SaleReceiptReportDetailScreen *>(widgetUi->topScreen());
        if (!route)
            return nullptr;
        SaleReceiptDetailViewBase *view = route->view();
        if (!view)
            return nullptr;
        SaleReceiptDetailController *c = view->controller();
        // Waits for the data, the overlay and the body, and for the totals in it. The wide invoice
        // leaves its totals out while loading, so finding them shows that the body was drawn after
        // the load. A timeout gives null, which callers can check.
        if (!QTest::qWaitFor(
                [c, view] {
                    return !c->isLoading() && !view->overlay()->isBusy() && view->body()
                        && view->body()->findChild<QWidget *>(QStringLiteral("invoiceTotals"));
                },
                10000))
            return nullptr;
        return view;
    }

    std::unique_ptr<ReceiptStation> station;
    // Owned by the test and deleted in cleanup(); the WidgetUi below is the host's child and must
    // not be deleted on its own.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstReportScreens)
#include "tst_report_screens.moc"
