// The desktop sale screen's more-options menu and header controls: the full menu of a saved bill with every
// option on (English and Khmer, with screenshots), an entry reaching its operation, the title's sale type and
// table offered only while they may change, and the guest cover link opening the keypad.

#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "models/test_registry.h"
#include "routed_window.h"
#include "sale/sale_fixture.h"
#include "screenshot.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/sale_screens/sale_information_widgets.h"
#include "ui/screens/sale_screens/sale_large_screen.h"
#include "ui/screens/sale_screens/sale_screen.h"
#include "ui/screens/sale_screens/sale_screen_controls.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

using namespace sale_fixture;

// Drives the desktop sale page as a user would, in a 1280 x 800 window on a station made afresh
// for each run. init() starts the station and turns the options on; each test then calls
// openSale(), which opens the window on the saved bill and returns once the bill and its menu list
// are ready. The tests reach the page through view() and the bill through saleController(), both
// looked up again at each call, so that a wait can poll them while they are still null. cleanup()
// takes window and station down after each run.
class TstSaleMoreOptionsScreen : public QObject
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
        QVERIFY(station->startSale(QStringLiteral("admin")));
        // Set before a test opens the sale, so the page and its menu are built with these values
        // already in place.
        for (int id : { 5, 55, 63, 99, 101, 102, 103, 104, 105 })
            setSetting(id, QStringLiteral("1"));
        setFeature(QStringLiteral("MSC"), true);
    }
    void cleanup()
    {
        // The port goes back to the station's fake UI while the window still exists, and the
        // station is released last, after the widgets that work with it.
        if (station)
            ui_port::install(&station->fakeUi());
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    void theFullMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("kh") << "kh";
    }
    void theFullMenu()
    {
        QFETCH(QString, language);
        QVERIFY(openSale(language));
        QMenu *menu = view()->openMoreOptions();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QStringList titles;
        for (QAction *a : menu->actions()) {
            // An action's text doubles an ampersand to show it literally, so "A && B" is turned
            // back into "A & B" before it is compared with the controller's title.
            titles << a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            QVERIFY(a->isEnabled());
        }
        QStringList expected;
        for (const SaleMoreOptionModel &o : saleController()->moreOptions())
            expected << o.title;
        // The fixed count catches an entry missing from both the menu and the controller's list,
        // which the comparison below would let through.
        QCOMPARE(titles.size(), 17);
        QCOMPARE(titles, expected);
        QCOMPARE(titles.first(), translate(QStringLiteral("guest_cover")) + QStringLiteral(" : 2"));

        // Every entry is a 48-high row: its 22 px icon lies whole inside the row, 15 px before the title.
        menu->popup(host->mapToGlobal(QPoint(0, 56)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction *a : menu->actions()) {
            QCOMPARE(menu->actionGeometry(a).height(), 48);
            // A plain action has no row widget, so it gives null here and fails the next check.
            auto *row = qobject_cast<QWidgetAction *>(a) ? qobject_cast<QWidgetAction *>(a)->defaultWidget() : nullptr;
            QVERIFY(row);
            auto *icon = row->findChild<QWidget *>(QStringLiteral("salePopupMenuIcon"));
            auto *title = row->findChild<QWidget *>(QStringLiteral("salePopupMenuTitle"));
            QVERIFY(icon && title);
            QCOMPARE(icon->size(), QSize(22, 22));
            QVERIFY(icon->x() > 0);
            QVERIFY(icon->geometry().bottom() < row->height());
            // right() is the last column inside the icon, hence the extra 1: an icon at x 15 ends
            // at column 36, and a title at x 52 gives 52 - 36 - 1 = 15.
            QCOMPARE(title->x() - icon->geometry().right() - 1, 15);
        }
        menu->hide();

        const QString dir = screenshotDir();
        // Without a screenshot folder only the pictures are skipped; the choice of an entry below
        // is still tested.
        if (!dir.isEmpty()) {
            // The page with the menu drawn where it drops from the more-options button.
            host->resize(1280, 800);
            QTest::qWait(50);
            QPixmap shot = host->grab();
            menu->popup(host->mapToGlobal(QPoint(0, 56)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            // The menu is a window of its own and is missing from the grab of the page, so it is
            // grabbed apart and painted in.
            const QPixmap drop = menu->grab();
            menu->hide();
            QPainter p(&shot);
            // Keeps 8 pixels free at the right: a 300-pixel menu on a 1280-pixel shot starts at x
            // 972.
            const QPoint at(shot.width() - drop.width() - 8, 56);
            p.drawPixmap(at, drop);
            p.setPen(QColor(0, 0, 0, 60));
            // An outline drawn with a pen reaches one pixel past the rectangle's width and height,
            // so both are cut by 1 to keep it on the menu's edge.
            p.drawRect(QRect(at, drop.size()).adjusted(0, 0, -1, -1));
            p.end();
            QDir().mkpath(dir);
            QVERIFY(shot.save(
                QDir(dir).filePath(QStringLiteral("sale_more_options_") + language + QStringLiteral("_large.png"))));
        }

        // Choosing an entry runs its operation: the guest cover keypad.
        menu->actions().first()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 5000));
        delete menu;
    }

    void theTitleOffersSaleTypeAndTableWhileTheyMayChange()
    {
        QVERIFY(openSale(QStringLiteral("en")));
        // The title is drawn again once the bill has loaded.
        QVERIFY(QTest::qWaitFor([&] { return view()->title()->saleTypeButton()->isTapEnabled(); }, 5000));
        QVERIFY(view()->title()->tableButton() && view()->title()->tableButton()->isTapEnabled());

        saleController()->sale.update([](SaleModel &s) { s.is_print_invoice = true; });
        // The title is fetched anew at each poll, because a change of the bill may replace its
        // buttons.
        QVERIFY(QTest::qWaitFor([&] { return !view()->title()->saleTypeButton()->isTapEnabled(); }, 5000));
        QVERIFY(!view()->title()->tableButton()->isTapEnabled());
    }

    void theGuestCoverLinkOpensTheKeypad()
    {
        QVERIFY(openSale(QStringLiteral("en")));
        TapSurface *link = view()->information()->guestCoverLink();
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen() && widgetUi->currentDialog(); }, 5000));
    }

private:
    // Gives false when the window does not open or the bill is not ready within 15 seconds, so
    // callers wrap it in QVERIFY. The table and sale type travel as JSON text.
    bool openSale(const QString &language)
    {
        if (!openRoutedWindow(host, widgetUi, language, QSize(1280, 800)))
            return false;
        QVariantMap args;
        args.insert(sale_routes::argSaleId, kOpenBill);
        args.insert(sale_routes::argTable, json::dump(tableNamed(QStringLiteral("T1")).toJson()));
        args.insert(sale_routes::argSaleType, json::dump(saleTypeNamed(QStringLiteral("Dine in")).toJson()));
        args.insert(sale_routes::argGuestCover, QStringLiteral("2"));
        widgetUi->navigate(sale_routes::saleScreen, args);
        return QTest::qWaitFor(
            [this] { return view() && saleController() && !saleController()->isLoading() && view()->menuList(); },
            15000);
    }

    static SaleController *saleController() { return Registry::instance().find<SaleController>(); }
    // Null before a window is open and while another kind of screen is on top; view() passes that
    // null on.
    SaleScreen *screen() const { return widgetUi ? qobject_cast<SaleScreen *>(widgetUi->topScreen()) : nullptr; }
    SaleLargeScreen *view() const { return screen() ? screen()->largeScreen() : nullptr; }

    std::unique_ptr<SaleStation> station;
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstSaleMoreOptionsScreen)
#include "tst_sale_more_options_screen.moc"
