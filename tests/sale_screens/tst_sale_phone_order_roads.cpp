// The roads of an order between the phone's two sale pages at 400 x 800 against the back office: a new bill filled
// on the menu page and submitted from the bill page (one save, both pages closed); leaving a saved bill with a line
// not yet sent asks first; a saved bill that cannot be read closes its page; a new bill made from a saved bill's page
// takes taps; a dish ordered from a saved bill's page reaches it, however the menu page is left.

#include "core/constants/app_colors.h"
#include "dropped_parts.h"
#include "fifteen_line_bill.h"
#include "models/test_registry.h"
#include "phone_screens_fixture.h"
#include "reachable.h"
#include "screenshot.h"
#include "ui/screens/sale_screens/sale_order_item_widgets.h"
#include "ui/widgets/widget_style.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace phone_fixture;
using adjust_fixture::click;
using adjust_fixture::clickFound;

class TstSalePhoneOrderRoads : public QObject, protected PhoneScreens
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(prepare()); }
    void init() { QVERIFY(start()); }
    void cleanup() { stop(); }

    // Two drinks on the menu page turn the bar red with the quantity and the total; the bar shows the bill page,
    // whose submit saves the bill once and closes both pages.
    void twoProductsThenSubmitFromTheBillPage()
    {
        SaleSmallScreen *menu = openMenuPage(QStringLiteral("en"));
        QVERIFY(menu);
        QCOMPARE(menu->billBarColor(), palette::grey200());
        QCOMPARE(menu->billBarTextColor(), QColor(Qt::black));
        QCOMPARE(menu->billBarTexts(),
            QStringList {
                translate(QStringLiteral("total_amount")) + QStringLiteral(": ") + App::mainCurrencyFormat(0) });
        click(menu->billBar()); // an empty bill's bar does nothing
        QTest::qWait(50);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);

        click(categoryButton(QStringLiteral("Drinks")));
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D02 - Fresh Coconut")) != nullptr; }, 5000));
        click(productButton(QStringLiteral("D02 - Fresh Coconut")));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return productButton(QStringLiteral("D03 - Soft Drink")) != nullptr; }, 5000));
        click(productButton(QStringLiteral("D03 - Soft Drink")));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 2; }, 5000));

        const double total = saleController()->sale().get_total_amount();
        QVERIFY(total > 0);
        const QStringList expected { QStringLiteral("Soft Drink (x 1) "),
            translate(QStringLiteral("total_quantity")) + QStringLiteral(": 2"),
            translate(QStringLiteral("total_amount")) + QStringLiteral(": ") + App::mainCurrencyFormat(total) };
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarTexts() == expected; }, 5000));
        QCOMPARE(smallScreen()->billBarColor(), palette::red300());
        QCOMPARE(smallScreen()->billBarTextColor(), lightColor());
        // The ordered quantity badges its product.
        QCOMPARE(productButton(QStringLiteral("D02 - Fresh Coconut"))->badgeText(), QStringLiteral("1"));

        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
        SaleOrderItemScreen *bill = billPage();
        QVERIFY(QTest::qWaitFor([&] { return billPage()->lines()->lineButtons().size() == 2; }, 5000));
        QCOMPARE(bill->titleTexts().first(), translate(QStringLiteral("new")) + QStringLiteral(" "));
        QCOMPARE(bill->paymentTexts().first(), App::mainCurrencyFormat(total));
        QVERIFY(bill->submitArea());

        station->bo->clear();
        click(bill->submitArea());
        QVERIFY(QTest::qWaitFor([&] { return !station->saves().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QCOMPARE(station->saves().size(), 1);
        const Json body = station->lastSaveBody();
        QCOMPARE(body["sale_products"].size(), size_t(2));
        QCOMPARE(body["table_name"].get<std::string>(), std::string("T3"));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
    }

    // Leaving a saved bill's page: at once when every line was sent; with a line not yet sent the question comes
    // first and its exit leaves without saving. A new bill's page closes onto its menu page.
    void closingTheBillPage()
    {
        QVERIFY(openBillPage(QStringLiteral("en"), kHeldBill, QStringLiteral("T1")));
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 5000));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));

        QVERIFY(openBillPage(QStringLiteral("en"), kOpenBill, QStringLiteral("T1")));
        station->bo->clear();
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
        QVERIFY(labelsIn(widgetUi->currentDialog())
                    .contains(translate(QStringLiteral("there_are_some_item_not_yet_submit_order"))));
        QPushButton *exit = nullptr;
        for (QPushButton *b : widgetUi->currentDialog()->findChildren<QPushButton *>()) {
            if (b->text() == translate(QStringLiteral("exit")))
                exit = b;
        }
        click(exit);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 5000));
        QVERIFY(station->saves().isEmpty());

        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        QVERIFY(openMenuPage(QStringLiteral("en")));
        saleController()->onMenuProductPressed(3, product(202));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        click(smallScreen()->billBar());
        QVERIFY(QTest::qWaitFor([&] { return billPage() != nullptr; }, 5000));
        clickFound([&] { return billPage()->closeButton(); });
        QVERIFY(QTest::qWaitFor([&] { return smallScreen() != nullptr; }, 5000));
        QVERIFY(!widgetUi->isDialogOpen());
        QCOMPARE(saleController()->getCountSaleProduct(), 1);
    }

    // A saved bill that cannot be read: its bill page, opened as the table plan opens it, shows the error and
    // closes, taking the sale controller with it, so there is no empty bill to order on.
    void aBillThatCannotBeReadClosesItsBillPage()
    {
        QVERIFY(openHost(QStringLiteral("en")));
        widgetUi->navigate(sale_routes::saleOrderItemScreen,
            routeArgs(QStringLiteral("5b000099-0000-4000-8000-000000000099"), QStringLiteral("T1")));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<SaleController>(); }, 5000));
        QVERIFY(station->saves().isEmpty());
    }

    // A saved bill opened on its bill page, as the table plan opens it: its cart+ icon gives way to the menu page
    // of a new bill on the same table, with the bill's sale type and guests, which takes the page's controller over
    // and takes taps: a product goes on the new bill, and the back arrow leaves.
    void aNewBillFromASavedBillsPageTakesTaps_data()
    {
        QTest::addColumn<QString>("saleId");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("printed") << kPrintedBill << "T2";
        QTest::newRow("sent, not printed") << kHeldBill << "T1";
    }
    void aNewBillFromASavedBillsPageTakesTaps()
    {
        QFETCH(QString, saleId);
        QFETCH(QString, tableName);
        QVERIFY(openBillPage(QStringLiteral("en"), saleId, tableName));
        QPointer<SaleController> controller = saleController();
        const SaleModel left = saleController()->sale();
        QVERIFY(left.guest_cover.value_or(0) > 1);
        QVERIFY(
            QTest::qWaitFor([&] { return isReachable(billPage()->actionButton(QStringLiteral("new_bill"))); }, 5000));
        QVERIFY(tapThroughWindow(billPage()->actionButton(QStringLiteral("new_bill"))));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return smallScreen() && smallScreen()->menuList() && saleController() && !saleController()->isLoading()
                    && uuid::isEmpty(saleController()->sale().id.value_or(QString()));
            },
            10000));
        // The bill page has gone; the menu page keeps the controller.
        QTest::qWait(200);
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleScreen);
        QVERIFY(controller);
        QCOMPARE(saleScreen()->controller(), controller.data());
        QVERIFY(!widgetUi->topLayer());
        // The new bill keeps the table, the sale type and the guests of the bill it was made from.
        QCOMPARE(saleController()->table().table_name.value_or(QString()), tableName);
        QCOMPARE(saleController()->sale().table_name.value_or(QString()), tableName);
        QCOMPARE(saleController()->sale().sale_type.value_or(QString()), left.sale_type.value_or(QString()));
        QCOMPARE(saleController()->saleType().sale_type_name.value_or(QString()), left.sale_type.value_or(QString()));
        QCOMPARE(saleController()->sale().guest_cover.value_or(0), left.guest_cover.value_or(-1));

        QVERIFY(QTest::qWaitFor([&] { return isReachable(categoryButton(QStringLiteral("Drinks"))); }, 5000));
        QVERIFY(tapThroughWindow(categoryButton(QStringLiteral("Drinks"))));
        QVERIFY(
            QTest::qWaitFor([&] { return isReachable(productButton(QStringLiteral("D02 - Fresh Coconut"))); }, 5000));
        QVERIFY(tapThroughWindow(productButton(QStringLiteral("D02 - Fresh Coconut"))));
        QVERIFY(QTest::qWaitFor([&] { return saleController()->sale().get_sale_products().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return smallScreen()->billBarColor() == palette::red300(); }, 5000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("sale_phone_new_bill_from_saved"), QSize(400, 800)));
    }

    // A saved bill opened on its bill page: "Order new item" puts the menu page over it, a dish tapped there goes
    // on the bill, and the bill bar or the back arrow brings the bill page back with the dish on it. The bill page
    // redraws its list while it lies under the menu page, scrolled to the new dish; the tap that shows it again
    // drops none of its parts while Qt shows them. A long bill's list is scrolled down first.
    void aDishOrderedFromASavedBillsPageIsOnIt_data()
    {
        QTest::addColumn<bool>("longBill");
        QTest::addColumn<bool>("byBar");
        QTest::newRow("bill bar") << false << true;
        QTest::newRow("back arrow") << false << false;
        QTest::newRow("long bill scrolled, bill bar") << true << true;
        QTest::newRow("long bill scrolled, back arrow") << true << false;
    }
    void aDishOrderedFromASavedBillsPageIsOnIt()
    {
        QFETCH(bool, longBill);
        QFETCH(bool, byBar);
        setSetting(84, QStringLiteral("Order Time"));
        QVERIFY(openBillPage(QStringLiteral("en"), kHeldBill, QStringLiteral("T1")));
        QPointer<SaleOrderItemScreen> page = billPage();
        SaleController *c = saleController();
        if (longBill)
            c->replaceSale(fifteen_line_bill::withFifteenLines(c->sale()));
        const size_t before = c->sale().get_sale_products().size();
        const qsizetype drawn = longBill ? 14 : qsizetype(before);
        QVERIFY(QTest::qWaitFor([&] { return page->lines()->lineButtons().size() == drawn; }, 5000));
        if (longBill) {
            QScrollBar *bar = page->lines()->scrollArea()->verticalScrollBar();
            QVERIFY(QTest::qWaitFor([&] { return page->lines()->isVisible() && bar->maximum() > 0; }, 5000));
            bar->setValue(bar->maximum());
            QVERIFY(QTest::qWaitFor([&] { return page->lines()->pinnedHeader() != nullptr; }, 5000));
        }

        QVERIFY(QTest::qWaitFor([&] { return isReachable(page->orderNewItemStrip()); }, 5000));
        QVERIFY(tapThroughWindow(page->orderNewItemStrip()));
        QVERIFY(QTest::qWaitFor([&] { return isReachable(categoryButton(QStringLiteral("Drinks"))); }, 5000));
        QVERIFY(tapThroughWindow(categoryButton(QStringLiteral("Drinks"))));
        QVERIFY(
            QTest::qWaitFor([&] { return isReachable(productButton(QStringLiteral("D02 - Fresh Coconut"))); }, 5000));
        QVERIFY(tapThroughWindow(productButton(QStringLiteral("D02 - Fresh Coconut"))));
        QVERIFY(QTest::qWaitFor([&] { return c->sale().get_sale_products().size() == before + 1; }, 5000));
        // The page beneath draws the dish, hidden.
        QVERIFY(QTest::qWaitFor([&] { return page && page->lines()->lineButtons().size() == drawn + 1; }, 5000));
        QTest::qWait(50);
        QVERIFY(page && !page->isVisible());

        QWidget *leave = byBar ? static_cast<QWidget *>(smallScreen()->billBar()) : smallScreen()->backButton();
        QVERIFY(QTest::qWaitFor([&] { return isReachable(leave); }, 5000));
        const QStringList dropped = partsDestroyedWhile(page, [&] { QVERIFY(tapThroughWindow(leave)); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        QVERIFY(QTest::qWaitFor([&] { return billPage() == page && page->isVisible(); }, 5000));
        QCOMPARE(widgetUi->currentRoute(), sale_routes::saleOrderItemScreen);
        QCOMPARE(saleController(), c);
        QCOMPARE(c->sale().get_sale_products().size(), before + 1);
        QCOMPARE(c->sale().get_sale_products().back().product_id.value_or(0), 202);
        QVERIFY(QTest::qWaitFor([&] { return page->lines()->lineButtons().size() == drawn + 1; }, 5000));

        // The page goes on working: its list scrolls back to the top, and the dish is sent.
        page->lines()->scrollArea()->verticalScrollBar()->setValue(0);
        QVERIFY(QTest::qWaitFor([&] { return page->lines()->pinnedHeader() == nullptr; }, 5000));
        station->bo->clear();
        clickFound([&] { return page->submitArea(); });
        QVERIFY(QTest::qWaitFor([&] { return !station->saves().isEmpty(); }, 10000));
        QCOMPARE(station->lastSaveBody()["sale_products"].size(), before + 1);
    }
};

ORLIX_REGISTER_GUI_TEST(TstSalePhoneOrderRoads)
#include "tst_sale_phone_order_roads.moc"
