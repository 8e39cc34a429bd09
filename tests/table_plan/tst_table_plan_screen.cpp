// The table plan on screen against the back office: opened from the home entry, the live tiles of two
// rooms in every status, a press that opens the sale screen, dragging, the end drawer with its lists,
// the phone grid, and a closed shift taking the terminal back below the plan. Screenshots in English
// and Khmer, large and phone.

#include "core/constants/app_colors.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "dropped_parts.h"
#include "models/test_registry.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/coming_soon_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_table_box_widget.h"
#include "ui/screens/table_plan_screens/delievery_screen_widget.h"
#include "ui/screens/table_plan_screens/table_plan_drawer_widgets.h"
#include "ui/screens/table_plan_screens/table_plan_large_screen.h"
#include "ui/screens/table_plan_screens/table_plan_pending_order_widget.h"
#include "ui/screens/table_plan_screens/table_plan_pictures.h"
#include "ui/screens/table_plan_screens/table_plan_screen.h"
#include "ui/screens/table_plan_screens/table_plan_small_screen.h"
#include "ui/screens/table_plan_screens/table_view_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/text_widget.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>

using namespace sale_fixture;

namespace {

// A bill on a table, made from the fixture's open bill.
Json bill(BackOffice &bo, int number, std::optional<int> tableId, const QString &tableName, int statusId, double total,
    int guests, const DateTime &created, const QString &saleType = QStringLiteral("Dine in"))
{
    Json row = bo.store().findById(QStringLiteral("Sale"), kOpenBill).value();
    row["id"]
        = QStringLiteral("5b0000%1-0000-4000-8000-0000000000%1").arg(number, 2, 10, QLatin1Char('0')).toStdString();
    row["sale_number"] = QStringLiteral("S-0000%1").arg(number, 2, 10, QLatin1Char('0')).toStdString();
    row["table_id"] = tableId ? Json(*tableId) : Json(nullptr);
    row["table_name"] = tableId ? Json(tableName.toStdString()) : Json(nullptr);
    row["status_id"] = statusId;
    row["total_amount"] = total;
    row["guest_cover"] = guests;
    row["created_date"] = created.toIso8601().toStdString();
    row["sale_type"] = saleType.toStdString();
    row["is_print_invoice"] = statusId == 3;
    // As the list read gives a bill: its totals and line summary, no lines.
    row.erase("sale_products");
    for (const char *key : { "sub_total", "total_net_sale" })
        row[key] = total;
    for (const char *key : { "tax_1_amount", "tax_2_amount", "tax_3_amount", "sale_discount_amount",
             "sale_product_discount_amount", "total_discount_amount", "coupon_voucher_amount" })
        row[key] = 0.0;
    row["total_quantity"] = 3.0;
    row["sale_product_data"] = QStringLiteral("[{\"product_name\":\"Fried rice\",\"quantity\":2,\"total_amount\":%1},"
                                              "{\"product_name\":\"Iced tea\",\"quantity\":1,\"total_amount\":1.5}]")
                                   .arg(total - 1.5)
                                   .toStdString();
    return row;
}

QByteArray roomPhoto()
{
    QImage img(960, 600, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 960, 600);
    g.setColorAt(0, QColor(0xd7, 0xcc, 0xc8));
    g.setColorAt(1, QColor(0xa1, 0x88, 0x7f));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    for (int x = 0; x < 960; x += 80)
        p.drawLine(x, 0, x, 600);
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Counts the paints each watched widget gets.
class PaintCount : public QObject
{
public:
    int of(QObject *o) const { return m_counts.value(o); }
    void clear() { m_counts.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[watched];
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<QObject *, int> m_counts;
};

} // namespace

class TstTablePlanScreen : public QObject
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
        station = std::make_unique<SaleStation>();
        QVERIFY(station->startSale());
        BackOffice &bo = *station->bo;
        const QByteArray photo = roomPhoto();
        bo.route(QStringLiteral("image/main_hall.jpg"), [photo](const BackOffice::Request &) {
            return BackOffice::Reply { 200, photo, "image/png" };
        });
        // Tables in each status: T1 open and held (open wins), T2 printed, T5 held, VIP 1 checked in; the
        // terrace has bills too; T3, T4 and T6 are free.
        const DateTime now = station->clock.now();
        Json &sales = bo.collection(QStringLiteral("Sale"));
        sales.push_back(bill(bo, 11, 5, QStringLiteral("T5"), 2, 42.5, 3, now.addSecs(-95 * 60)));
        Json vip = bill(bo, 12, 10, QStringLiteral("VIP 1"), 1, 18, 2, now.addSecs(-150 * 60));
        vip["check_in_date"] = now.addSecs(-140 * 60).toIso8601().toStdString();
        sales.push_back(vip);
        sales.push_back(bill(bo, 13, 7, QStringLiteral("P1"), 1, 9.75, 1, now.addSecs(-20 * 60)));
        sales.push_back(bill(bo, 14, 8, QStringLiteral("P2"), 3, 31.2, 4, now.addSecs(-70 * 60)));
        sales.push_back(
            bill(bo, 15, std::nullopt, QString(), 2, 12.4, 0, now.addSecs(-10 * 60), QStringLiteral("Delivery")));
        setSetting(4, QStringLiteral("0"));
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

    // The home entry opens the plan; the loop reads the outlet's open bills and the tiles follow them.
    void theLivePlan_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theLivePlan()
    {
        QFETCH(QString, language);
        QVERIFY(openPlan(language));
        TablePlanLargeScreen *large = largeView();
        QVERIFY(large);
        const QString outlet = QString::fromLatin1(backoffice::kOutletId);
        const auto read = station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read);
        QCOMPARE(read->query.trimmed(),
            QStringLiteral(
                "$select=*&$expand=customer($select=customer_name_en,customer_name_kh)& $filter=is_closed eq "
                "false  and is_deleted eq false and sale_status/is_active_order eq true  and outlet_id eq ")
                + outlet);
        QCOMPARE(large->tables().size(), 6);
        QCOMPARE(large->groupButtons().size(), 2);
        QCOMPARE(large->table(1)->box()->params().billCount, 2);
        QCOMPARE(large->table(1)->box()->params().background.name(), QStringLiteral("#4caf50"));
        QCOMPARE(large->table(2)->box()->params().background.name(), QStringLiteral("#2196f3"));
        QCOMPARE(large->table(5)->box()->params().background.name(), QStringLiteral("#ff9800"));
        QCOMPARE(large->table(3)->box()->params().background.name(), QStringLiteral("#bde3ff"));
        QCOMPARE(large->table(3)->box()->params().billCount, 0);
        if (language == QStringLiteral("en")) {
            QCOMPARE(large->table(5)->box()->lines(), (QStringList { "Guest#: 3", " $ 42.50", "01:35" }));
            QCOMPARE(large->table(5)->box()->tooltipText(), QStringLiteral("Guest#: 3 -  $ 42.50 - 01:35"));
        }
        QVERIFY(saveScreenshots(host, QStringLiteral("table_plan_") + language));
        // The phone picture rebuilt the page in its other layout and back.
        QVERIFY(QTest::qWaitFor([&] { return (large = largeView()) && large->table(3); }, 5000));

        // A new bill on T3 shows on the next pass.
        station->bo->collection(QStringLiteral("Sale"))
            .push_back(bill(*station->bo, 16, 3, QStringLiteral("T3"), 2, 5, 2, station->clock.now()));
        QVERIFY(QTest::qWaitFor([&] { return large->table(3)->box()->params().billCount == 1; }, 10000));
        QCOMPARE(large->table(3)->box()->params().background.name(), QStringLiteral("#ff9800"));

        // The terrace, with its check-in table.
        QVERIFY(QTest::qWaitFor([&] { return large->groupButtons().size() == 2; }, 5000));
        QTest::mouseClick(large->groupButtons()[1], Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return large->table(10) != nullptr; }, 5000));
        QCOMPARE(large->tables().size(), 4);
        QCOMPARE(large->table(10)->box()->params().billCount, 1);
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("table_plan_terrace_") + language + QStringLiteral("_large"), QSize(1280, 800)));
    }

    // The once-a-second pass redraws a table only when what it shows changed: free tables stay as they are
    // pass after pass, and a new bill redraws its own table alone.
    void aPassRedrawsOnlyTheTablesThatChanged()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        TablePlanLargeScreen *large = largeView();
        PaintCount paints;
        for (int id : { 3, 4, 6 })
            large->table(id)->box()->installEventFilter(&paints);
        QSignalSpy passes(plan(), &TablePlanController::streamSaleListEvent);
        auto afterPasses = [&](int n) {
            const int until = int(passes.count()) + n;
            const bool ran = QTest::qWaitFor([&] { return passes.count() >= until; }, 10000);
            QTest::qWait(100); // the window paints what the passes left
            return ran;
        };
        QVERIFY(afterPasses(1));
        // The room's picture comes from the server after the plan opens, and its arrival repaints the whole
        // plan: once it is in, the window paints what is left before the paints are counted.
        auto *ground = large->findChild<DecorationImageWidget *>(QStringLiteral("tablePlanBackground"));
        QVERIFY(ground && ground->image().isNetworkImage);
        QVERIFY(QTest::qWaitFor(
            [&] { return NetworkImageCache::instance().cached(QUrl(ground->image().image)).has_value(); }, 10000));
        host->repaint();
        paints.clear();
        QVERIFY(afterPasses(3));
        for (int id : { 3, 4, 6 })
            QCOMPARE(paints.of(large->table(id)->box()), 0);

        station->bo->collection(QStringLiteral("Sale"))
            .push_back(bill(*station->bo, 16, 3, QStringLiteral("T3"), 2, 5, 2, station->clock.now()));
        QVERIFY(QTest::qWaitFor([&] { return large->table(3)->box()->params().billCount == 1; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return paints.of(large->table(3)->box()) > 0; }, 5000));
        QCOMPARE(paints.of(large->table(4)->box()), 0);
        QCOMPARE(paints.of(large->table(6)->box()), 0);
    }

    void aPressOnAFreeTableOpensTheSaleScreen()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        TableBoxWidget *t3 = largeView()->table(3)->box();
        QTest::mouseClick(t3, Qt::LeftButton, {}, t3->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == table_plan_routes::sale; }, 5000));
        // The sale screen opens a new bill on the table it was given.
        auto *sale = qobject_cast<SaleScreen *>(widgetUi->topScreen());
        QVERIFY(sale);
        QVERIFY(QTest::qWaitFor([&] { return sale->controller() && !sale->controller()->isLoading(); }, 10000));
        QCOMPARE(sale->controller()->saleId(), uuid::kEmpty);
        QCOMPARE(sale->controller()->sale().table_name, QStringLiteral("T3"));
        QCOMPARE(sale->controller()->guestCover(), QStringLiteral("0"));
    }

    // A bill closed elsewhere sends the cashier home and back to a new plan page while the old one is still
    // being deleted: the new page keeps the plan's controller and answers the next tap.
    void aPlanReopenedAfterARefusalAnswersTaps()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        SaleScreen *sale = pressFreeTable(3);
        QVERIFY(sale);
        sale->controller()->leaveClosedSale();
        QVERIFY(QTest::qWaitFor(
            [&] { return widgetUi->currentRoute() == sale_routes::tablePlanScreen && largeView(); }, 5000));
        QTest::qWait(50); // the pages popped are deleted
        QVERIFY(plan());
        QVERIFY(QTest::qWaitFor([&] { return largeView()->table(3) && largeView()->table(3)->box()->isVisible(); }));
        QVERIFY(pressFreeTable(3));
    }

    // A closed shift closes what is above the plan, then the plan itself.
    void aClosedShiftPopsThePlan()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        TableBoxWidget *t3 = largeView()->table(3)->box();
        QTest::mouseClick(t3, Qt::LeftButton, {}, t3->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == table_plan_routes::sale; }, 5000));
        station->home()->isCashierShiftOpened = false;
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute().isEmpty(); }, 10000));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<TablePlanController>(); }, 5000));
    }

    void draggingATable()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        TablePlanLargeScreen *large = largeView();
        QTest::mouseClick(large->actions()->button(QStringLiteral("tab")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return plan()->isAllowDragTable() && large->actions()->button(QStringLiteral("view_array")); },
            5000));
        QVERIFY(!large->isSubscribed()); // no bills are read while tables move
        TableBoxWidget *t2 = large->table(2)->box();
        QCOMPARE(t2->borderColor(), dangerColor());
        const QPoint before = large->table(2)->pos();
        QTest::mousePress(t2, Qt::LeftButton, {}, QPoint(10, 10));
        for (int i = 1; i <= 4; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(10 + 10 * i, 10 + 5 * i),
                t2->mapToGlobal(QPointF(10 + 10 * i, 10 + 5 * i)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(t2, &move);
        }
        QTest::mouseRelease(t2, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(QTest::qWaitFor([&] { return large->table(2)->pos() == before + QPoint(40, 20); }, 5000));
        QVERIFY(!widgetUi->isDialogOpen()); // a drag is no tap
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_drag_mode_large"), QSize(1280, 800)));
        station->bo->clear();
        QTest::mouseClick(large->actions()->button(QStringLiteral("tab_unselected")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !plan()->isAllowDragTable(); }, 5000));
        QCOMPARE(station->bo->requestsTo(QStringLiteral("ConfigData")).size(), 1);
        QCOMPARE(station->bo->requestsTo(QStringLiteral("UpdateTable")).size(), 1);
    }

    void theEndDrawerAndItsLists()
    {
        QVERIFY(openPlan(QStringLiteral("en")));
        TablePlanLargeScreen *large = largeView();
        QTest::mouseClick(large->actions()->button(QStringLiteral("menu")), Qt::LeftButton);
        TablePlanEndDrawerWidget *drawer = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (drawer = large->endDrawer()) != nullptr; }, 3000));
        QCOMPARE(drawer->diningOptionItems().size(), 3);
        QVERIFY(drawer->backgroundSection());
        QCOMPARE(drawer->pictureTiles().size(), 6);
        QTest::qWait(300);
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_drawer_large"), QSize(1280, 800)));

        // Delivery: the list of its bills.
        drawer->diningOptionItems()[2]->tap();
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto *list = large->body() ? large->body()->findChild<DelieveryScreenWidget *>() : nullptr;
                return list && list->cards().size() == 1;
            },
            10000));
        QCOMPARE(large->title(), QStringLiteral("Delivery"));
        QVERIFY(QTest::qWaitFor([&] { return !large->endDrawer(); }, 3000)); // choosing closed the drawer
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_delivery_large"), QSize(1280, 800)));

        // The pending view: every open bill, as a list or a grid.
        large->openEndDrawer()->pendingOrderCard()->tap();
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto *view = large->body() ? large->body()->findChild<TablePlanPendingOrderWidget *>() : nullptr;
                return view && view->countText() == QStringLiteral("9");
            },
            10000));
        QCOMPARE(large->title(), translate(QStringLiteral("pending_order")));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_pending_list_large"), QSize(1280, 800)));
        QTest::mouseClick(large->actions()->button(QStringLiteral("grid_view")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto *view = large->body() ? large->body()->findChild<TablePlanPendingOrderWidget *>() : nullptr;
                return view && view->isGrid();
            },
            10000));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_pending_grid_large"), QSize(1280, 800)));
    }

    void thePhoneGrid()
    {
        QVERIFY(openPlan(QStringLiteral("kh")));
        TablePlanController *before = plan();
        run(before->onTableGroupPressed(before->tableGroups()[1]));
        run(before->onTableGroupPressed(before->tableGroups()[0]));
        QStringList dropped = partsDestroyedWhile(screen(), [&] { host->resize(400, 800); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        TablePlanSmallScreen *small = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                small = screen() ? qobject_cast<TablePlanSmallScreen *>(screen()->view()) : nullptr;
                return small && small->tiles().size() == 6;
            },
            10000));
        QCOMPARE(small->columns(), 3);
        QCOMPARE(plan(), before); // the same controller in the other layout
        QVERIFY(QTest::qWaitFor([&] { return small->tile(1)->badgeText() == QStringLiteral("2"); }, 10000));
        QCOMPARE(small->tile(2)->background().name(), QStringLiteral("#2196f3"));
        QCOMPARE(small->groupButtons().size(), 2);
        QVERIFY(saveScreenshotAt(host, QStringLiteral("table_plan_kh_phone_grid"), QSize(400, 800)));
        small->openEndDrawer();
        QVERIFY(small->endDrawer());
        QVERIFY(!small->endDrawer()->backgroundSection()); // no backgrounds on a phone
        small->closeEndDrawer();
        // A narrower window draws the grid again after the resize, not inside it.
        dropped = partsDestroyedWhile(small, [&] { host->resize(300, 800); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        QVERIFY(QTest::qWaitFor([&] { return small->tiles().size() == 6 && small->tile(2)->width() <= 100; }, 5000));
        // One bill: its order lines page.
        small->tile(2)->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->currentRoute() == table_plan_routes::saleOrderItem; }, 5000));
    }

private:
    static void setSetting(int id, const QString &value)
    {
        for (SettingModel &s : App::settingList) {
            if (s.id == id)
                s.setting_value = value;
        }
    }

    bool openPlan(const QString &language)
    {
        if (!openRoutedWindow(host, widgetUi, language, QSize(1280, 800)))
            return false;
        QCoro::waitFor(station->home()->onPOSTablePlanPressed());
        return QTest::qWaitFor(
            [this] {
                return screen() && plan() && !plan()->isLoading() && !plan()->allSaleList().empty() && largeView()
                    && largeView()->table(1) && largeView()->table(1)->box()->params().billCount == 2;
            },
            15000);
    }

    // A press on a table without bills: the sale screen, once its bill is ready.
    SaleScreen *pressFreeTable(int id)
    {
        TableBoxWidget *box = largeView()->table(id)->box();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        if (!QTest::qWaitFor([&] { return widgetUi->currentRoute() == table_plan_routes::sale; }, 5000))
            return nullptr;
        auto *sale = qobject_cast<SaleScreen *>(widgetUi->topScreen());
        const bool ready
            = sale && QTest::qWaitFor([&] { return sale->controller() && !sale->controller()->isLoading(); }, 10000);
        return ready ? sale : nullptr;
    }

    TablePlanScreen *screen() const
    {
        return widgetUi ? qobject_cast<TablePlanScreen *>(widgetUi->topScreen()) : nullptr;
    }
    TablePlanLargeScreen *largeView() const
    {
        return screen() ? qobject_cast<TablePlanLargeScreen *>(screen()->view()) : nullptr;
    }
    TablePlanController *plan() const { return Registry::instance().find<TablePlanController>(); }

    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstTablePlanScreen)
#include "tst_table_plan_screen.moc"
