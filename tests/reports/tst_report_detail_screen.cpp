// The report detail on screen: the title and tab bars of a day's and a shift's report, the summary, sale
// product and shift tabs with their panels, what shows while loading and on a very narrow window, with
// screenshots in English and Khmer.

#include "core/app/setup_locator.h"
#include "models/test_registry.h"
#include "report_detail_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/back_app_bar_widget.h"
#include "ui/screens/report_screens/cashier_shift_report_widget.h"
#include "ui/screens/report_screens/panel_information_widget.h"
#include "ui/screens/report_screens/report_detail_screen.h"
#include "ui/screens/report_screens/report_screens.h"
#include "ui/screens/report_screens/sale_product_working_day_widget.h"
#include "ui/screens/report_screens/working_day_information_widget.h"
#include "ui/widgets/bottom_tab_bar_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

using namespace report_detail_fixture;

namespace {

// Sale-product rows with a category sold under two groups, a free item, and one FOC row.
void addSaleProducts(BackOffice &bo)
{
    auto row = [](const char *group, const char *category, const char *name, const char *revenue, bool free, double qty,
                   double sub, double total, double tax) {
        return Json { { "product_group_en", group }, { "product_category_en", category }, { "product_name_en", name },
            { "revenue_group_name", revenue }, { "is_free", free }, { "quantity", qty }, { "sub_total", sub },
            { "total_amount", total }, { "total_tax_1_amount", tax }, { "sale_product_discount_amount", 0.0 },
            { "sale_discount_amount", 0.0 } };
    };
    const Json rows = Json::array({ row("Food", "Rice", "Fried Rice", "Food", false, 8, 28, 30.8, 2.8),
        row("Food", "Drinks", "Fresh Coconut", "Food", false, 2, 5, 5.5, 0.5),
        row("Beverage", "Drinks", "Iced Coffee", "Beverage", false, 10, 15, 16.5, 1.5),
        row("Beverage", "Drinks", "Iced Tea", "Beverage", true, 1, 0, 0, 0) });
    const Json foc = Json::array({ row("Beverage", "Drinks", "Soft Drink", "Beverage", false, 2, 3, 3.3, 0.3) });
    for (const char *kind : { "working_day", "cashier_shift" }) {
        bo.setProcedure(QStringLiteral("sp_get_%1_sale_product_summary").arg(QLatin1String(kind)), rows);
        bo.setProcedure(QStringLiteral("sp_get_%1_foc_sale_product_summary").arg(QLatin1String(kind)), foc);
    }
}

QStringList texts(const QWidget *w, const QString &name)
{
    QStringList out;
    for (const TextWidget *t : w->findChildren<TextWidget *>(name))
        out << t->text();
    return out;
}

SaleProductReportModel productRow(
    const char *group, const char *category, const char *name, double quantity, double subTotal, bool free = false)
{
    SaleProductReportModel r;
    r.product_group_en = QString::fromUtf8(group);
    r.product_category_en = QString::fromUtf8(category);
    r.product_name_en = QString::fromUtf8(name);
    r.revenue_group_name = QString::fromUtf8(group);
    r.is_free = free;
    r.quantity = quantity;
    r.sub_total = subTotal;
    r.total_amount = subTotal;
    return r;
}

// The painted lines under each group (or the revenue list) of the tab's panel at this index, as
// "kind name|quantity|amount".
QList<QStringList> lineTexts(const QWidget *tab, int panel)
{
    static const char *const kinds[] = { "title", "item", "category", "group", "revenue" };
    const auto panels = tab->findChildren<PanelInformationWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QList<QStringList> out;
    for (const SaleProductLinesView *view : panels.value(panel)->findChildren<SaleProductLinesView *>()) {
        QStringList lines;
        for (const auto &row : view->rows())
            lines << QString::fromLatin1(kinds[int(row.kind)]) + u' ' + row.name + u'|' + row.quantity + u'|'
                    + row.amount;
        out << lines;
    }
    return out;
}

} // namespace

class TstReportDetailScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init()
    {
        station = std::make_unique<Station>();
        station->clock.set(DateTime::local(2024, 6, 1, 12, 0));
        QVERIFY(station->start());
        reportUserIsSignedIn();
        addSaleProducts(*station->bo);
    }
    void cleanup()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    void aDayAndThenOneOfItsShifts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void aDayAndThenOneOfItsShifts()
    {
        QFETCH(QString, language);
        QVERIFY(open(language));
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("WD-000001"));
        auto *screen = qobject_cast<ReportDetailScreen *>(widgetUi->topScreen());
        QVERIFY(screen);
        // While the summary loads: the opener's number, a spinner in place of the actions.
        QCOMPARE(
            screen->title(), translate(QStringLiteral("working_day_report_detail")) + QStringLiteral(" #WD-000001"));
        QVERIFY(c->isLoading());
        QTRY_VERIFY(screen->spinner()->isVisible() || !c->isLoading());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000));
        QTRY_VERIFY(!screen->overlay()->isBusy());
        QTRY_VERIFY(screen->printButton()->isVisible() && screen->reloadButton()->isVisible());
        QVERIFY(!screen->spinner()->isVisible());
        QCOMPARE(screen->subtitle(), translate(QStringLiteral("summary_information")));
        QCOMPARE(screen->tabCount(), 4);

        auto *summary = qobject_cast<WorkingDayInformationWidget *>(screen->tabView());
        QVERIFY(summary);
        QTRY_VERIFY(!summary->groupTitles().isEmpty());
        const QStringList record = summary->recordLines();
        QCOMPARE(record.first(), translate(QStringLiteral("document_number")) + QStringLiteral(": WD-000001"));
        QCOMPARE(record.size(), 5); // an open day: no closing lines
        QVERIFY(record.contains(translate(QStringLiteral("outlet")) + QStringLiteral(": ")
            + App::textTranslate(QStringLiteral("Riverside"), c->workingDay()->outlet_name_kh)));
        // The server's groups, in the order of their first rows, in the language asked (the day holds no payment
        // yet), as the terminal's words without the breaks it marks between them.
        const auto word = [](const char *key) { return translate(QLatin1String(key)).remove(QChar(0x200B)); };
        QCOMPARE(summary->groupTitles().mid(0, 2), (QStringList { word("sale"), word("cash_drawer") }));
        // In Khmer no label of the summary is in English, but the names the site gave its taxes.
        if (language == QStringLiteral("kh")) {
            const QStringList taxes { App::taxRule.tax_1_name.value_or(QString()),
                App::taxRule.tax_2_name.value_or(QString()), App::taxRule.tax_3_name.value_or(QString()) };
            QStringList labels = summary->groupTitles();
            for (const WorkingDayInformationText *row : summary->findChildren<WorkingDayInformationText *>())
                labels << row->label();
            for (const QString &label : labels)
                QVERIFY2(taxes.contains(label) || !label.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                    qPrintable(label));
        }
        QVERIFY(
            saveScreenshotAt(host, QStringLiteral("report_detail_summary_%1_large").arg(language), QSize(1280, 800)));
        QVERIFY(
            saveScreenshotAt(host, QStringLiteral("report_detail_summary_%1_phone").arg(language), QSize(400, 800)));

        // Sale products: the panels in order, a category listed under both its groups.
        screen->tabBar()->entry(2)->tap();
        QTRY_VERIFY(qobject_cast<SaleProductWorkingDayWidget *>(screen->tabView()));
        auto *products = qobject_cast<SaleProductWorkingDayWidget *>(screen->tabView());
        QTRY_COMPARE(products->panelKeys(),
            (QStringList { "sale_product", "summary_by_revenue_group", "foc", "free_sale_product" }));
        QCOMPARE(texts(products, QStringLiteral("groupTitle")).mid(0, 2), (QStringList { "Food", "Beverage" }));
        QCOMPARE(screen->subtitle(), translate(QStringLiteral("sale_product")));
        QVERIFY(screen->printButton()->isVisible());
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("report_detail_sale_product_%1_large").arg(language), QSize(1280, 800)));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("report_detail_sale_product_%1_phone").arg(language), QSize(400, 800)));
        host->resize(1280, 800);

        // The shifts: no print, and a tap turns the screen into that shift's report.
        screen->tabBar()->entry(3)->tap();
        QTRY_VERIFY(qobject_cast<CashierShiftOnWorkingDayWidget *>(screen->tabView()));
        QTRY_VERIFY(!c->isLoading());
        QTRY_VERIFY(screen->reloadButton()->isVisible());
        QVERIFY(!screen->printButton()->isVisible());
        QTRY_VERIFY(!screen->tabView()->findChildren<CashierShiftReportCardWidget *>().isEmpty());
        QVERIFY(
            saveScreenshotAt(host, QStringLiteral("report_detail_shifts_%1_large").arg(language), QSize(1280, 800)));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("report_detail_shifts_%1_phone").arg(language), QSize(400, 800)));
        host->resize(1280, 800);
        QTRY_VERIFY(!screen->tabView()->findChildren<CashierShiftReportCardWidget *>().isEmpty());
        screen->tabView()->findChildren<CashierShiftReportCardWidget *>().first()->tap();
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000));
        QCOMPARE(widgetUi->topScreen(), screen);
        QTRY_COMPARE(screen->tabCount(), 3);
        QCOMPARE(c->tabIndex(), 0);
        QTRY_COMPARE(
            screen->title(), translate(QStringLiteral("cashier_shift_report_detail")) + QStringLiteral(" #CS-000001"));
        // A phone's bar shortens the name, never the number: what it shows fits it whole.
        host->resize(400, 800);
        const auto *label = screen->findChild<QLabel *>(QStringLiteral("reportDetailTitle"));
        QVERIFY(label);
        QTRY_VERIFY(label->width() < 300);
        QVERIFY2(label->width() > 180, qPrintable(QString::number(label->width()))); // the bar's free room
        QVERIFY(screen->shownTitle().endsWith(QStringLiteral(" #CS-000001")));
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(screen->shownTitle()) <= label->width(),
            qPrintable(screen->shownTitle()));
        QVERIFY(screen->shownTitle().size() > 20); // more of the name than its first letter
        QVERIFY(saveScreenshotAt(host, QStringLiteral("report_detail_title_%1_phone").arg(language), QSize(400, 800)));
        host->resize(1280, 800);
        QTRY_COMPARE(screen->shownTitle(), screen->title());
        QTRY_VERIFY(qobject_cast<WorkingDayInformationWidget *>(screen->tabView()));
        summary = qobject_cast<WorkingDayInformationWidget *>(screen->tabView());
        QTRY_VERIFY(!summary->groupTitles().isEmpty());
        QCOMPARE(summary->findChild<PanelInformationWidget *>(QStringLiteral("recordPanel"))->title(),
            translate(QStringLiteral("cashier_shift_information")));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("report_detail_shift_summary_%1_large").arg(language), QSize(1280, 800)));

        // Going back closes the report and takes its controller down.
        widgetUi->back();
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<ReportDetailController>(); }, 3000));
    }

    void theReceiptsTabAndANarrowWindow()
    {
        QVERIFY(open(QStringLiteral("en")));
        ReportDetailController *c = report_detail::open(kDay, QStringLiteral("WD-000001"));
        auto *screen = qobject_cast<ReportDetailScreen *>(widgetUi->topScreen());
        QVERIFY(QTest::qWaitFor([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000));

        // A report user without the receipts permission: neither print nor reload on that tab.
        QVERIFY(signIn(QStringLiteral("dara")));
        reportUserIsSignedIn();
        screen->tabBar()->entry(1)->tap();
        QTRY_COMPARE(c->tabIndex(), 1);
        QTRY_VERIFY(!screen->printButton()->isVisible() && !screen->reloadButton()->isVisible());
        QTRY_COMPARE(screen->subtitle(), translate(QStringLiteral("sale_receipt")));

        // 339 wide: the bars with an empty body.
        host->resize(339, 800);
        QTRY_VERIFY(!screen->tabView());
        QVERIFY(screen->tabBar()->isVisible());
        host->resize(340, 800);
        QTRY_VERIFY(screen->tabView());
    }

    // The painted lines of the sale-product tab: under each group every category it sells in, each with all
    // the items of that category whatever their group, the category's total, then the group's total; the
    // revenue groups; the free items. All in the server's order, as the tab has always shown them.
    void theSaleProductLinesInOrder()
    {
        QVERIFY(open(QStringLiteral("en")));
        auto *c = Registry::instance().put<ReportDetailController>();
        c->saleProductSummaryList
            = std::vector<SaleProductReportModel> { productRow("Food", "Rice", "Fried Rice", 8, 28),
                  productRow("Food", "Drinks", "Fresh Coconut", 2, 5),
                  productRow("Beverage", "Drinks", "Iced Coffee", 10, 15),
                  productRow("Beverage", "Drinks", "Iced Tea", 1, 0, true) };
        c->saleProductFOCList = std::vector<SaleProductReportModel> {};
        auto *tab = new SaleProductWorkingDayWidget(host);
        tab->resize(800, 2000);
        QCOMPARE(tab->panelKeys(), (QStringList { "sale_product", "summary_by_revenue_group", "free_sale_product" }));
        const auto n = [](double v) { return App::numberFormat(v); };
        const auto m = [](double v) { return App::mainCurrencyFormat(v); };
        const auto total
            = [](const QString &name) -> QString { return translate(QStringLiteral("total")) + " (" + name + ")"; };
        const QStringList food { "title Rice||", "item Fried Rice|" + n(8) + "|" + m(28),
            "category " + total("Rice") + "|" + n(8) + "|" + m(28), "title Drinks||",
            "item Fresh Coconut|" + n(2) + "|" + m(5), "item Iced Coffee|" + n(10) + "|" + m(15),
            "category " + total("Drinks") + "|" + n(12) + "|" + m(20),
            "group " + total("Food") + "|" + n(10) + "|" + m(33) };
        const QStringList beverage { "title Drinks||", "item Fresh Coconut|" + n(2) + "|" + m(5),
            "item Iced Coffee|" + n(10) + "|" + m(15), "category " + total("Drinks") + "|" + n(12) + "|" + m(20),
            "group " + total("Beverage") + "|" + n(10) + "|" + m(15) };
        const QStringList revenue { "revenue Food|" + n(10) + "|" + m(33), "revenue Beverage|" + n(10) + "|" + m(15) };
        const QStringList free { "title Drinks||", "item Iced Tea|" + n(1) + "|" + m(0),
            "category " + total("Drinks") + "|" + n(1) + "|" + m(0),
            "group " + total("Beverage") + "|" + n(1) + "|" + m(0) };
        QCOMPARE(lineTexts(tab, 0), (QList<QStringList> { food, beverage }));
        QCOMPARE(lineTexts(tab, 1), (QList<QStringList> { revenue }));
        QCOMPARE(lineTexts(tab, 2), (QList<QStringList> { free }));
        delete tab;
    }

    // A name too long for its column wraps: its line grows and the lines after it move down; a line is
    // drawn where it is laid out.
    void aLongNameWrapsItsLine()
    {
        QVERIFY(open(QStringLiteral("en")));
        const QString longName = QStringLiteral("Slow braised beef with lemongrass, galangal and kaffir lime leaves");
        std::vector<SaleProductLinesView::Row> rows { { SaleProductLinesView::Kind::Item, "Rice", "1", "$ 1.00" },
            { SaleProductLinesView::Kind::Item, longName, "1", "$ 9.00" },
            { SaleProductLinesView::Kind::Item, "Tea", "1", "$ 1.00" } };
        SaleProductLinesView view(rows, {}, host);
        view.resize(800, view.heightForWidth(800));
        QCOMPARE(view.rowRect(1).height(), view.rowRect(0).height());
        view.resize(360, view.heightForWidth(360));
        QVERIFY(view.rowRect(1).height() > view.rowRect(0).height());
        QCOMPARE(view.rowRect(2).top(), view.rowRect(1).bottom() + 1);
        QCOMPARE(view.height(), view.rowRect(2).bottom() + 1);
        // The texts lie in their columns, inside the line.
        const std::vector<QRect> columns = view.columnRects(1);
        QCOMPARE(columns.size(), std::size_t(3));
        for (const QRect &r : columns)
            QVERIFY(view.rowRect(1).contains(r));
        QVERIFY(columns[0].right() < columns[1].left() && columns[1].right() < columns[2].left());
        // What is drawn changes with the text: the long name's line is not blank.
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view.render(&image);
        bool inked = false;
        for (int y = view.rowRect(1).top(); y <= view.rowRect(1).bottom() && !inked; ++y) {
            for (int x = columns[0].left(); x <= columns[0].right() && !inked; ++x)
                inked = image.pixelColor(x, y) != QColor(Qt::white);
        }
        QVERIFY(inked);
    }

private:
    bool open(const QString &language)
    {
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        registerReportScreens(*widgetUi);
        widgetUi->setRoot(new QWidget);
        host->show();
        return QTest::qWaitForWindowExposed(host);
    }

    std::unique_ptr<Station> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstReportDetailScreen)
#include "tst_report_detail_screen.moc"
