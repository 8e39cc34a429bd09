// The sale receipt detail and the report's receipts tab on screen: the receipts tab with its refusal, totals
// and panels, the receipt card's two forms, the detail's history cards and guest-count keypad, with
// screenshots at 1280 and 400 wide in English and Khmer.

#include "core/app/setup_locator.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "models/test_registry.h"

#include "reports/report_detail_fixture.h"
#include "reports/sale_receipt_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/receipt_screens/receipt_screens.h"
#include "ui/screens/receipt_screens/sale_detail_history_widgets.h"
#include "ui/screens/receipt_screens/sale_receipt_report_card_widget.h"
#include "ui/screens/receipt_screens/sale_receipt_report_detail_screen.h"
#include "ui/screens/report_screens/report_detail_screen.h"
#include "ui/screens/report_screens/report_screens.h"
#include "ui/screens/report_screens/sale_receipt_working_day_widget.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/screens/table_plan_screens/guest_cover_modal_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kpi_widget.h"
#include "ui/widgets/text_widget.h"
#include <QImage>
#include <QRegularExpression>
#include <algorithm>

using namespace sale_receipt_fixture;
namespace rd = report_detail_fixture;

namespace {

// Flattens the KPI tiles below w into "title=value" texts, so that a row of tiles is compared as
// one list and a swapped title or value shows up in the failure message. The order is that of
// findChildren, so the expected lists depend on the order in which the tiles were added. With no
// tiles the list is empty.
QStringList kpiValues(const QWidget *w)
{
    QStringList out;
    for (const KPIWidget *k : w->findChildren<KPIWidget *>())
        out << k->titleText()->text() + u'=' + k->valueText()->text();
    return out;
}

} // namespace

// The tests share one course: init() builds a fresh station, the test edits its Sale or History
// collection, open() puts a real window in place of the station's fake UI, and the test then
// drives controllers or taps widgets and reads back what was drawn. Edits to a bill have to come
// before openClosedBill(), which passes the stored bill on as the route's argument. Drawing
// follows events, so the checks wait with QTRY or qWaitFor rather than looking at once.
class TstReceiptDetailScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. A failure here makes Qt Test skip them, which is wanted:
    // screenshots and texts drawn without the widget fonts would say nothing useful.
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        // A new station for each data row keeps the sales and history entries pushed by one test
        // out of the next one's totals and card counts.
        station = std::make_unique<ReceiptStation>();
        QVERIFY(station->startReceipt());
    }
    void cleanup()
    {
        // The port still points at widgetUi, which dies with host below. Handing it back to the
        // station's fake first keeps the port from holding a deleted object while the screens are
        // torn down.
        if (station)
            ui_port::install(&station->fakeUi());
        // widgetUi is a child of host and goes with it, so its pointer is cleared and not deleted.
        // The station is released last, after the screens that were working with its data. When
        // open() was not reached, host is null and the delete does nothing.
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    void theReceiptsTab_data()
    {
        // The language also becomes the ending of the screenshot names, so the two rows write
        // separate pictures.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theReceiptsTab()
    {
        QFETCH(QString, language);
        rd::takeSaleTemplate(*station->bo);
        auto &sales = station->bo->collection(QStringLiteral("Sale"));
        // Traced to the panels: S003 and S002 are plain receipts (30.0 + 12.5 = 42.5), S001 is
        // FOC, S004 and S005 are deleted. S004 is both FOC and deleted and must turn up among the
        // deleted alone. S006 has a null FOC flag and must add to no panel and no total.
        sales.push_back(rd::sale("S003", "Dine in", 3, 30.0));
        sales.push_back(rd::sale("S002", "Takeaway", 2, 12.5));
        sales.push_back(rd::sale("S001", "Dine in", 3, 8.0, true));
        sales.push_back(rd::sale("S004", "Dine in", 3, 5.0, true, true)); // a deleted FOC sale
        sales.push_back(rd::sale("S005", "Dine in", 5, 7.0, false, true));
        sales.push_back(rd::sale("S006", "Dine in", 3, 9.0, Json(), false)); // no FOC flag: no panel
        QVERIFY(open(language));

        // Without the permission: the refusal alone.
        App::reportUser = UserModel {};
        App::reportUserName.clear();
        QVERIFY(rd::openReport());
        auto *screen = qobject_cast<ReportDetailScreen *>(widgetUi->topScreen());
        QVERIFY(screen);
        ReportDetailController *c = screen->controller();
        // Index 1 is the receipts tab. The end of loading and the arrival of the tab's widget are
        // waited for separately, because the view is drawn after the controller's state has
        // changed.
        c->onReportDetailChangedIndex(1);
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading(); }, 5000));
        QTRY_VERIFY(qobject_cast<SaleReceiptWorkingDayWidget *>(screen->tabView()));
        auto *tab = qobject_cast<SaleReceiptWorkingDayWidget *>(screen->tabView());
        QTRY_VERIFY(tab->findChild<TextWidget *>(QStringLiteral("receiptsRefusal")));
        QCOMPARE(tab->findChild<TextWidget *>(QStringLiteral("receiptsRefusal"))->text(),
            translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        QVERIFY(tab->panelKeys().isEmpty());
        QVERIFY(tab->findChildren<KPIWidget *>().isEmpty());
        while (widgetUi->hasQueuedSnackbars())
            widgetUi->closeCurrentSnackbar();
        QVERIFY(saveScreenshots(host, QStringLiteral("report_receipts_refused_") + language));

        rd::reportUserIsSignedIn();
        // Going to the first tab and back makes the controller load the receipts tab again for the
        // user now signed in. The wait asks for canViewSaleReceipt() too, since "not loading" is
        // equally true of the refused state left from before.
        c->onReportDetailChangedIndex(0);
        c->onReportDetailChangedIndex(1);
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading() && c->canViewSaleReceipt(); }, 5000));
        // The refusal's warning is not part of the picture.
        while (widgetUi->hasQueuedSnackbars())
            widgetUi->closeCurrentSnackbar();
        QTRY_VERIFY(qobject_cast<SaleReceiptWorkingDayWidget *>(screen->tabView()));
        // The widget is fetched again rather than kept from the refused pass, because the tab
        // change may have replaced it. The numbers lambda below captures this variable by
        // reference and so reads the new one.
        tab = qobject_cast<SaleReceiptWorkingDayWidget *>(screen->tabView());
        QTRY_COMPARE(tab->panelKeys(), (QStringList { "sale_receipt", "foc_sale_receipt", "deleted_sale_receipt" }));
        // The amount is 30.0 + 12.5: the FOC sale's 8.0, the deleted 5.0 and 7.0 and S006's 9.0
        // stay out. The FOC count is 1 although two sales carry the flag, because the deleted S004
        // counts as void, which makes that total 2.
        QCOMPARE(kpiValues(tab),
            (QStringList { translate(QStringLiteral("total_amount")) + u'=' + App::mainCurrencyFormat(42.5),
                translate(QStringLiteral("total_order")) + u'=' + App::numberFormat(2),
                translate(QStringLiteral("total_foc")) + u'=' + App::numberFormat(1),
                translate(QStringLiteral("total_void")) + u'=' + App::numberFormat(2) }));
        // Gives the sale numbers of one panel's cards in the order shown, so both membership and
        // order are compared. A card whose sale has no number gives an empty text instead of being
        // passed over.
        auto numbers = [&](const QString &key) {
            QStringList out;
            for (const SaleReceiptReportCardWidget *card : tab->cards(key))
                out << card->sale().sale_number.value_or(QString());
            return out;
        };
        QCOMPARE(numbers(QStringLiteral("sale_receipt")), (QStringList { "S003", "S002" }));
        QCOMPARE(numbers(QStringLiteral("foc_sale_receipt")), QStringList { "S001" });
        QCOMPARE(numbers(QStringLiteral("deleted_sale_receipt")), (QStringList { "S004", "S005" }));
        QVERIFY(saveScreenshots(host, QStringLiteral("report_receipts_") + language));
        // Narrow: two rows of tiles, flat panels, compact cards.
        host->resize(400, 800);
        // The panel is looked up anew on each try, since the resize may redraw its cards. The test
        // for an empty list has to come first, because front() on an empty list is undefined.
        QTRY_VERIFY(!tab->cards(QStringLiteral("sale_receipt")).isEmpty()
            && tab->cards(QStringLiteral("sale_receipt")).front()->isCompact());

        // A status no receipt has empties the receipts panel and its two totals only.
        SaleStatusModel none;
        none.id = 4;
        c->onSaleStatusFilter(none);
        QTRY_VERIFY(tab->findChild<TextWidget *>(QStringLiteral("receiptsEmpty")));
        // The order count is the second tile in the row compared above. value(1) yields an empty
        // text when tiles are missing, so the comparison fails cleanly instead of reading past the
        // end.
        QCOMPARE(kpiValues(tab).value(1), translate(QStringLiteral("total_order")) + u'=' + App::numberFormat(0));
        QCOMPARE(numbers(QStringLiteral("deleted_sale_receipt")).size(), 2);

        // A card opens the sale's detail.
        host->resize(1280, 800);
        // The FOC panel is not touched by the status filter, so S001's card is still there to tap.
        // The wait gives the wide layout time to draw its cards again after the resize.
        QTRY_VERIFY(!tab->cards(QStringLiteral("foc_sale_receipt")).isEmpty());
        tab->cards(QStringLiteral("foc_sale_receipt")).front()->tap();
        QTRY_VERIFY(qobject_cast<SaleReceiptReportDetailScreen *>(widgetUi->topScreen()));
    }

    void theCardForms_data()
    {
        // A closed sale is headed by its document number with the sale number in brackets, an open
        // one by the sale number alone. The line of who and when names the cashier who closed it
        // or the waiter who opened it; its leading word is "by" on the wide card and "closed" or
        // "opened" on the narrow one.
        QTest::addColumn<QString>("closed"); // "true", "false" or "" for absent
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("byLine"); // "<key> <user>" of the line of who and when, "" for none
        QTest::newRow("closed, wide") << "true" << 1280 << "# INV-1 (S-1)"
                                      << "by cashier";
        QTest::newRow("open, wide") << "false" << 1280 << "# S-1"
                                    << "by waiter";
        QTest::newRow("flag absent, wide") << "" << 1280 << ""
                                           << "";
        QTest::newRow("closed, narrow") << "true" << 400 << "# INV-1 (S-1)"
                                        << "closed cashier";
        QTest::newRow("open, narrow") << "false" << 400 << "# S-1"
                                      << "opened waiter";
    }
    void theCardForms()
    {
        QFETCH(QString, closed);
        QFETCH(int, width);
        QFETCH(QString, number);
        QFETCH(QString, byLine);
        QVERIFY(open(QStringLiteral("en")));
        SaleModel sale;
        sale.document_number = QStringLiteral("INV-1");
        sale.sale_number = QStringLiteral("S-1");
        sale.created_by = QStringLiteral("waiter");
        sale.closed_by = QStringLiteral("cashier");
        // The flag has three states: the texts "true" and "false" set it, and an empty text leaves
        // the optional without a value, which must not be taken for an open sale.
        sale.is_closed
            = closed.isEmpty() ? std::optional<bool>() : std::optional<bool>(closed == QStringLiteral("true"));
        sale.table_name = std::nullopt;
        sale.guest_cover = 3;
        int taps = 0;
        // The card belongs to host and lives until cleanup(), while its callback refers to the
        // local counter taps. It must therefore not be tapped once this function has returned.
        auto *card = new SaleReceiptReportCardWidget(
            sale, [&taps] { ++taps; }, host);
        host->resize(width, 800);
        // For the two widths in the table the card becomes 1260 or 380 wide, so host and card fall
        // on the same side of 800 and the expected form is the same whichever of them is measured.
        card->resize(width - 20, 120);
        card->show();
        QTRY_COMPARE(card->isCompact(), width < 800);
        const QStringList texts = card->texts();
        if (number.isEmpty())
            QVERIFY(!texts.contains(QStringLiteral("# S-1")));
        else
            QCOMPARE(texts.value(0), number);
        // Joining with a bar means that the expected line has to lie within a single text: a match
        // cannot come about from the end of one text and the start of the next.
        const QString joined = texts.join(u'|');
        // Wide: "By:  <user> On …"; compact: "<Opened|Closed> : <user> On …".
        if (!byLine.isEmpty())
            byLine = translate(byLine.section(u' ', 0, 0))
                + (width < 800 ? QStringLiteral(" : ") : QStringLiteral(":  ")) + byLine.section(u' ', 1) + u' '
                + translate(QStringLiteral("on"));
        if (byLine.isEmpty())
            QVERIFY(!joined.contains(translate(QStringLiteral("by")) + u':'));
        else
            QVERIFY2(joined.contains(byLine), qPrintable(joined));
        if (!card->isCompact()) {
            // No table name: the guests without the leading ", ".
            QVERIFY(texts.contains(translate(QStringLiteral("guest_cover")) + QStringLiteral(" #3")));
        }
        card->tap();
        QCOMPARE(taps, 1);
    }

    void theDetailHistoryAndGuestCount_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theDetailHistoryAndGuestCount()
    {
        QFETCH(QString, language);
        QVERIFY(open(language));
        // open() registers the report and receipt screens but not this dialog, so it has to be
        // added before the guest count is chosen from the menu further down.
        registerTablePlanScreensDialogs();
        Json entry = Json::object();
        entry["id"] = uuid::v4().toStdString();
        entry["sale_id"] = kClosedBill.toStdString();
        entry["title"] = "Edit Bill";
        entry["description"] = "User admin was edited bill#: INV-000005 with amount: 12.0 on 01-06-2024 12:00.";
        entry["created_by"] = "admin";
        entry["created_date"] = "2024-06-01T12:00:00";
        // The copy keeps the sale id, so both entries belong to the opened bill. It gets its own
        // id and an empty created_by, the case in which the card must leave out its "by" line.
        Json second = entry;
        second["id"] = uuid::v4().toStdString();
        second["description"] = "Printed without a user.";
        second["created_by"] = "";
        station->bo->collection(QStringLiteral("History")).push_back(entry);
        station->bo->collection(QStringLiteral("History")).push_back(second);

        SaleReceiptReportDetailScreen *route = openClosedBill();
        QVERIFY(route);
        SaleReceiptDetailController *c = route->view()->controller();
        QVERIFY(saveScreenshots(host, QStringLiteral("sale_receipt_detail_") + language));

        // The body is drawn anew when the entries arrive: ask for it each time.
        auto history = [&] {
            return route->view() ? qobject_cast<SaleDetailHistoryScreenWidget *>(route->view()->body()) : nullptr;
        };
        c->onCurrentIndexSelected(1);
        // The controller may already be idle while the body still shows the previous tab, so the
        // wait asks for the history widget and its two cards as well. history() gives null as long
        // as another body is shown.
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading() && history() && history()->cards().size() == 2; }, 5000));
        QVERIFY(
            history()->cards().front()->texts().contains(translate(QStringLiteral("by")) + QStringLiteral(" admin")));
        for (const QString &t : history()->cards().at(1)->texts())
            QVERIFY(!t.startsWith(translate(QStringLiteral("by"))));
        QVERIFY(saveScreenshots(host, QStringLiteral("sale_receipt_history_") + language));

        // No entries: the empty-state row alone.
        station->bo->collection(QStringLiteral("History")) = Json::array();
        // The history tab is already selected here. Choosing it again has to read the entries
        // anew, or the two old cards would stay and the wait would run out.
        c->onCurrentIndexSelected(1);
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading() && history() && history()->cards().isEmpty(); }, 5000));

        c->onCurrentIndexSelected(0);
        // The menu item is made by hand, with the key that the controller acts on, so this step
        // does not depend on which entries the menu offers for this bill.
        PopupMenuItemModel guests;
        guests.key = QStringLiteral("guest_cover");
        guests.isVisable = true;
        c->onPopupSelected(guests);
        QTRY_VERIFY(widgetUi->isDialogOpen());
        // The digit is entered before the picture so that the keypad shows a value. Cancel then
        // has to close the dialog, which is the result checked here.
        c->onGuestCoverKeyPressed(QStringLiteral("4"));
        QVERIFY(saveScreenshots(host, QStringLiteral("sale_receipt_guest_cover_") + language));
        c->onGuestCoverCancelPressed();
        QTRY_VERIFY(!widgetUi->isDialogOpen());
    }

    // The ribbon over the card's corner says the sale's status; a closed sale that tells none (not flagged paid,
    // unpaid or partly paid) shows no ribbon, whose empty band would cut off the branch name on a phone.
    void theStatusRibbonOnlyWhenTheSaleTellsOne_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::newRow("paid") << true;
        QTest::newRow("no status told") << false;
    }
    void theStatusRibbonOnlyWhenTheSaleTellsOne()
    {
        QFETCH(bool, paid);
        QVERIFY(open(QStringLiteral("en")));
        // The window is made narrow before the detail is opened, so the page is laid out for a
        // phone from its first drawing.
        host->resize(400, 800);
        // The stored bill is changed through a reference, before openClosedBill() hands it on. A
        // null is_paid stands for a sale that tells no status, which differs from one marked
        // false.
        for (Json &bill : station->bo->collection(QStringLiteral("Sale"))) {
            if (bill.value("id", std::string()) == kClosedBill.toStdString())
                bill["is_paid"] = paid ? Json(true) : Json(nullptr);
        }
        SaleReceiptReportDetailScreen *route = openClosedBill();
        QVERIFY(route);
        // The body is drawn anew as the whole sale comes: the ribbon and the name are looked at in one drawing.
        QTest::qWait(200);
        QWidget *body = route->view()->body();
        QVERIFY(body);
        QWidget *ribbon = body->findChild<QWidget *>(QStringLiteral("statusRibbon"));
        const QWidget *name = body->findChild<QWidget *>(QStringLiteral("branchName"));
        QVERIFY(ribbon && name);
        // The ribbon widget has to exist in both rows, as checked above; what differs is whether
        // it is shown.
        QCOMPARE(ribbon->isVisible(), paid);
        // The branch name starts below the band across the corner: no pixel of the band lies in its box.
        if (paid) {
            // The ribbon is painted alone onto a transparent image. Passing DrawChildren without
            // DrawWindowBackground leaves the unpainted corners transparent, so alpha above 0
            // marks the pixels of the band itself and not its whole square box.
            QImage band(ribbon->size(), QImage::Format_ARGB32);
            band.fill(Qt::transparent);
            ribbon->render(&band, QPoint(), QRegion(), QWidget::DrawChildren);
            // The ribbon lies over the card that holds the name.
            const QWidget *card = ribbon->parentWidget();
            // Brings the name's box into the ribbon's own coordinates: first its place in the
            // card, then less the ribbon's place there. With the name at (20, 50) and the ribbon
            // at (250, 0), say, the box starts at (-230, 50).
            const QRect box(name->mapTo(card, QPoint(0, 0)) - ribbon->pos(), name->size());
            int covered = 0;
            // The box may reach outside the image, so both loops are cut to it; in the example
            // above x starts at 0 and not at -230. QRect's bottom() and right() are the last row
            // and column inside the box, hence the comparison with <=.
            for (int y = std::max(0, box.top()); y <= std::min(band.height() - 1, box.bottom()); ++y)
                for (int x = std::max(0, box.left()); x <= std::min(band.width() - 1, box.right()); ++x)
                    covered += qAlpha(band.pixel(x, y)) > 0;
            QCOMPARE(covered, 0);
        }
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("sale_receipt_detail_ribbon_") + (paid ? u"paid" : u"untold"), QSize(400, 800)));
    }

    // A parked line's park note and expiry show as the bill's line on the sale screen shows them: the note only when
    // there is one, the expiry only when it is set (never today's in its place), each whole, on both forms.
    void aParkedLineShowsItsParkAsTheSaleScreenDoes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("expires");
        QTest::newRow("note and expiry, wide, en") << "en" << 1280 << "for Dara" << true;
        QTest::newRow("note and expiry, narrow, kh") << "kh" << 400 << "for Dara" << true;
        QTest::newRow("no note, wide, en") << "en" << 1280 << "" << true;
        QTest::newRow("no note, wide, kh") << "kh" << 1280 << "" << true;
        QTest::newRow("no note, narrow, en") << "en" << 400 << "" << true;
        QTest::newRow("no expiry, narrow, en") << "en" << 400 << "for Dara" << false;
    }
    void aParkedLineShowsItsParkAsTheSaleScreenDoes()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(QString, note);
        QFETCH(bool, expires);
        QVERIFY(open(language));
        host->resize(width, 800);
        Json parked;
        for (Json &bill : station->bo->collection(QStringLiteral("Sale"))) {
            if (bill.value("id", std::string()) != kClosedBill.toStdString())
                continue;
            // The line is edited in place within the stored bill and copied to parked after the
            // last change, so the sale screen's widget and the receipt detail are given the same
            // data.
            Json &line = bill["sale_products"][0];
            line["is_park"] = true;
            line["park_note"] = note.toStdString();
            line["park_expired_date"]
                = expires ? Json(DateTime::local(2024, 7, 1, 0, 0).toIso8601Utf8()) : Json(nullptr);
            parked = line;
        }
        // What the bill's line on the sale screen shows of the park.
        const QStringList labels { translate(QStringLiteral("park")), translate(QStringLiteral("expiry_on_date")) };
        // Keeps the texts that begin with one of the two park labels. Both screens go through this
        // same filter, so their other texts, such as names and prices, cannot disturb the
        // comparison.
        const auto parkTexts = [&labels](const QStringList &texts) {
            QStringList out;
            for (const QString &t : texts) {
                if (t.startsWith(labels[0]) || t.startsWith(labels[1]))
                    out << t;
            }
            return out;
        };
        const SaleOrderItemButtonWidget onSale(SaleProductModel::fromJson(parked), {}, {}, false, false);
        const QStringList expected = parkTexts(onSale.leftTexts());
        // Guards the comparison below from passing on two empty lists. Note and expiry give 2,
        // either one alone gives 1, and no row of the table gives 0.
        QCOMPARE(expected.size(), int(!note.isEmpty()) + int(expires));

        SaleReceiptReportDetailScreen *route = openClosedBill();
        QVERIFY(route);
        QTest::qWait(100);
        QStringList shown;
        for (const TextWidget *t : route->view()->body()->findChildren<TextWidget *>()) {
            // findChildren also returns hidden widgets, so texts that are not on screen are left
            // out here.
            if (t->isVisible())
                shown << t->text();
        }
        QCOMPARE(parkTexts(shown), expected);
        // The parked line's row, as the cashier sees it.
        for (TextWidget *t : route->view()->body()->findChildren<TextWidget *>()) {
            // Climbs from a park text to the row that holds it. The two object names belong to the
            // two forms of a line; a text outside such a row ends with null and the search moves
            // on to the next one.
            QWidget *row = parkTexts({ t->text() }).isEmpty() ? nullptr : t->parentWidget();
            while (row && row->objectName() != QStringLiteral("invoiceLineRow")
                && row->objectName() != QStringLiteral("saleProductItemSmall"))
                row = row->parentWidget();
            if (row) {
                // Makes the row's tag fit for a file name: each run of other characters becomes
                // one underscore, so "no note, wide, en" gives "no_note_wide_en".
                const QString tag
                    = QString::fromLatin1(QTest::currentDataTag())
                          .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                QVERIFY(saveScreenshotAt(row, QStringLiteral("sale_receipt_detail_park_") + tag, row->size()));
                break;
            }
        }
    }

private:
    void registerTablePlanScreensDialogs()
    {
        widgetUi->registerDialog(guest_cover_dialog::name, buildGuestCoverDialog);
    }

    // The closed bill's detail page, opened as its list opens it, once its read has come.
    SaleReceiptReportDetailScreen *openClosedBill()
    {
        QVariantMap args;
        args.insert(sale_receipt_detail_routes::argSale, json::dump(station->bill(kClosedBill)));
        widgetUi->navigate(sale_receipt_detail_routes::screen, args);
        auto *route = qobject_cast<SaleReceiptReportDetailScreen *>(widgetUi->topScreen());
        if (!route || !route->view())
            return nullptr;
        SaleReceiptDetailController *c = route->view()->controller();
        // "Not loading" alone could be met before the page has a body, so both are asked for. A
        // timeout gives null, as does a screen that did not open, and the callers check for it
        // before using the route.
        if (!QTest::qWaitFor([&] { return !c->isLoading() && route->view()->body(); }, 10000))
            return nullptr;
        return route;
    }

    bool open(const QString &language)
    {
        // The language is set before a widget is built, because texts are translated as the
        // screens are drawn. App and Language each hold the current one, so both are set.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        widgetUi->setParent(host);
        // From here on navigation, dialogs and snackbars go to the real widgets instead of the
        // station's fake. The screens are registered before a test navigates to them, and
        // cleanup() undoes the installation.
        ui_port::install(widgetUi);
        registerReportScreens(*widgetUi);
        registerReceiptScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        return QTest::qWaitForWindowExposed(host);
    }

    // The station is owned here. host is owned by hand and deleted in cleanup(), while widgetUi is
    // a plain pointer to a child of host and must not be deleted separately.
    std::unique_ptr<ReceiptStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstReceiptDetailScreens)
#include "tst_receipt_detail_screens.moc"
