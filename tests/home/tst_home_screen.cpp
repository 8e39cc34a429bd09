// The home page on screen: tiles and drawer rows per station, the lost-connection notice, the window
// menu, the Wi-Fi dialog and the stand-in screens, with screenshots in English and Khmer.

#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "dropped_parts.h"
#include "home_fixture.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/home_screens/coming_soon_screen.h"
#include "ui/screens/home_screens/home_app_bar_system_configuration_widget.h"
#include "ui/screens/home_screens/home_button_menu_widget.h"
#include "ui/screens/home_screens/home_lost_connection_widget.h"
#include "ui/screens/home_screens/home_screen.h"
#include "ui/screens/home_screens/home_screens.h"
#include "ui/screens/home_screens/home_wifi_modal_widget.h"
#include "ui/screens/home_screens/list_tile_widget.h"
#include "ui/screens/setting_screens/setting_screen.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"
#include "wait_until.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QRadialGradient>

using namespace home_fixture;

namespace {
// Writes the encoded picture into memory through a QBuffer and returns the bytes. The format is
// PNG, matching the image/png type in the replies below, so the two must change together.
QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return bytes;
}

// A restaurant-like header picture and a round branch logo, so the screenshots show real pictures.
void servePictures(BackOffice &bo)
{
    QImage background(1200, 400, QImage::Format_RGB32);
    QPainter p(&background);
    QLinearGradient g(0, 0, 1200, 400);
    g.setColorAt(0, QColor(0x8d, 0x5a, 0x3b));
    g.setColorAt(1, QColor(0x2e, 0x4a, 0x3f));
    p.fillRect(background.rect(), g);
    // Ending the painter finishes its work on the image before the image is encoded further down.
    // The logo painter is ended for the same reason.
    p.end();
    QImage logo(128, 128, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing to transparent keeps the corners outside the
    // circle see-through, which also needs the alpha channel of ARGB32.
    logo.fill(Qt::transparent);
    QPainter l(&logo);
    l.setRenderHint(QPainter::Antialiasing);
    QRadialGradient r(64, 64, 64);
    r.setColorAt(0, QColor(0xff, 0xc1, 0x07));
    r.setColorAt(1, QColor(0xe6, 0x51, 0x00));
    l.setBrush(r);
    l.setPen(Qt::NoPen);
    l.drawEllipse(logo.rect());
    l.end();
    const QByteArray bg = jpeg(background);
    const QByteArray lg = jpeg(logo);
    // The bytes are captured by value because a request can arrive after this function has
    // returned. QByteArray shares its data, so the copy is cheap.
    bo.route(QStringLiteral("image/background.jpg"), [bg](const BackOffice::Request &) {
        return BackOffice::Reply { 200, bg, "image/png" };
    });
    bo.route(QStringLiteral("image/logo.png"), [lg](const BackOffice::Request &) {
        return BackOffice::Reply { 200, lg, "image/png" };
    });
}

// Gives the tile keys in the order of tiles(), so comparing with a list checks the order as well
// as the selection. isVisibleTo() asks whether a tile would show if the page did, so the result
// does not depend on the window being on screen. The first five characters of the object name are
// a prefix and are cut: five characters plus "pos" gives "pos".
QStringList visibleTiles(HomeSmallScreen *page)
{
    QStringList keys;
    for (HomeButtonMenuWidget *t : page->tiles()) {
        if (t->isVisibleTo(page))
            keys << t->objectName().mid(5);
    }
    return keys;
}

// Works like visibleTiles() for the drawer, but the prefix cut from the object name is seven
// characters long.
QStringList visibleRows(DrawerMenuWidget *drawer)
{
    QStringList keys;
    for (ListTileWidget *r : drawer->rows()) {
        if (r->isVisibleTo(drawer))
            keys << r->objectName().mid(7);
    }
    return keys;
}
} // namespace

// Runs the real home widgets against a local back office. Every test gets a new Station from
// init(). Most then call openHome(), which starts the station, swaps the fake UI for a WidgetUi
// and waits until the page has settled. From there the tests reach the widgets through page(),
// which looks the view up anew on each call, because a resize can put another layout in its place.
class TstHomeScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        QVERIFY(registerWidgetFonts());
    }
    void init() { station = std::make_unique<Station>(); }
    // The order matters. The fake UI goes back into the port first, so the port does not keep
    // pointing at a WidgetUi that is about to be deleted. The widgets go next, while the station
    // they work with still exists, and the station goes last.
    void cleanup()
    {
        if (station)
            ui_port::install(&station->fakeUi());
        // Deleting the host also deletes widgetUi, its child, so that pointer is just cleared
        // below. In a test that did not open the page host is null, and deleting null does
        // nothing.
        delete host;
        host = nullptr;
        widgetUi = nullptr;
        station.reset();
    }

    void theTilesOfACashierStation()
    {
        QVERIFY(openHome(QStringLiteral("en")));
        QCOMPARE(page()->title(), QStringLiteral("Orlix Demo Restaurant"));
        // The list is exact: a tile that is missing, extra or moved fails the test.
        QCOMPARE(visibleTiles(page()),
            (QStringList { "close_working_day", "close_cashier_shift", "pos", "coupon", "cash_drawer", "receipt",
                "customer", "expense", "report", "backup", "open_cashdrawer", "wifi", "logout" }));
        QVERIFY(page()->menuButton()->isVisibleTo(page()));
        QVERIFY(!page()->overlay()->isBusy());
        QCOMPARE(page()->tile(QStringLiteral("pos"))->text(), QStringLiteral("POS"));
        // 110 is the size expected in the 1280 pixel wide window; the narrow window test expects
        // 100.
        QCOMPARE(page()->tile(QStringLiteral("pos"))->tileSize(), 110);
        QVERIFY(saveScreenshots(host, QStringLiteral("home_en")));
    }

    void theHomePageInKhmer()
    {
        QVERIFY(openHome(QStringLiteral("kh")));
        QCOMPARE(page()->tile(QStringLiteral("logout"))->text(), translate(QStringLiteral("logout")));
        QVERIFY(page()
                    ->findChild<TextWidget *>(QStringLiteral("branchName"))
                    ->text()
                    .contains(QStringLiteral("ភោជនីយដ្ឋាន")));
        QVERIFY(saveScreenshots(host, QStringLiteral("home_kh")));
        // The phone layout is a page of its own: open its drawer once it shows.
        host->resize(400, 800);
        // page() is read again on each poll and may be null while the layouts change over. Waiting
        // for tiles as well as the width avoids opening the drawer on a page that is still empty.
        QVERIFY(waitUntil([&] { return page() && page()->width() <= 400 && !page()->tiles().isEmpty(); }, 5000));
        page()->openDrawer();
        QVERIFY(page()->drawer());
        // The drawer exists as soon as it is opened but still has to slide in. Without this wait
        // the screenshot could catch it halfway.
        QVERIFY(drawerSlidIn());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("home_drawer_kh_phone"), QSize(400, 800)));
    }

    // The header and the tiles are drawn again for the narrow window after the resize, not inside it.
    void aNarrowWindowDrawsSmallerTiles()
    {
        QVERIFY(openHome(QStringLiteral("en")));
        // Collects the parts of the page that are destroyed while resize() itself runs. The list
        // must be empty, and if it is not, the failure message names them.
        const QStringList dropped = partsDestroyedWhile(page(), [&] { host->resize(350, 700); });
        QVERIFY2(dropped.isEmpty(), qPrintable(dropped.join(u' ')));
        // The redraw comes later, so the new size is polled for. The tile is looked up each time,
        // since a pointer taken before the redraw could point to a deleted widget.
        QVERIFY(waitUntil([&] {
            HomeButtonMenuWidget *tile = page() ? page()->tile(QStringLiteral("pos")) : nullptr;
            return tile && tile->tileSize() == 100;
        }));
    }

    void anOrderStationShowsOnlyOrderTaking()
    {
        QVERIFY(
            openHome(QStringLiteral("en"), QStringLiteral("dara"), QString::fromLatin1(backoffice::kOrderStationId)));
        // The order station has 5 tiles where the cashier station has 13. The drawer below adds
        // home, setting and help_and_support, which have no tile.
        QCOMPARE(visibleTiles(page()), (QStringList { "pos", "customer", "backup", "wifi", "logout" }));
        DrawerMenuWidget *drawer = page()->openDrawer();
        QVERIFY(drawer);
        QCOMPARE(visibleRows(drawer),
            (QStringList { "home", "pos", "customer", "backup", "setting", "help_and_support", "logout" }));
        QVERIFY(saveScreenshots(host, QStringLiteral("home_order_station")));
    }

    void theLostConnectionReplacesTheGridAndTheDrawer()
    {
        QVERIFY(openHome(QStringLiteral("en")));
        page()->openDrawer();
        QVERIFY(page()->drawer());
        // The port is noted before the back office is destroyed. The replacement must listen on
        // the same one, because the running station still calls the old address.
        const quint16 port = station->bo->port();
        station->bo.reset();
        QVERIFY(waitUntil([&] { return page()->lostConnection() != nullptr; }, 15000));
        // The notice, the removal of the tiles and the closing of the drawer are waited for
        // separately, so the test does not rely on them happening in one step.
        QVERIFY(waitUntil([&] { return page()->tiles().isEmpty(); }));
        QVERIFY(!page()->menuButton()->isVisibleTo(page()));
        QVERIFY(waitUntil([&] { return page()->drawer() == nullptr; }, 3000));
        // While the connection is lost, asking for the drawer gives null instead of opening it
        // again.
        QVERIFY(page()->openDrawer() == nullptr);
        QCOMPARE(page()->lostConnection()->message(),
            translate(
                QStringLiteral("system_was_lost_data_connection_please_contact_to_system_administrator_for_support")));
        QVERIFY(saveScreenshots(host, QStringLiteral("home_lost_connection")));

        // Nothing tells the page to reload: the tiles have to return by themselves within 15
        // seconds. This back office is a new object without the picture routes that openHome()
        // gave to the first.
        station->bo = std::make_unique<BackOffice>();
        QCOMPARE(station->bo->listen(QHostAddress::LocalHost, port), port);
        QVERIFY(waitUntil([&] { return !page()->tiles().isEmpty(); }, 15000));
        QVERIFY(page()->menuButton()->isVisibleTo(page()));
    }

    void theDrawerRowsAndWhatTheyDo()
    {
        QVERIFY(openHome(QStringLiteral("en")));
        DrawerMenuWidget *drawer = page()->openDrawer();
        QVERIFY(drawer);
        // Windows only: no customer display row here.
        QCOMPARE(visibleRows(drawer),
            (QStringList { "home", "close_working_day", "close_cashier_shift", "pos", "customer", "cash_drawer",
                "receipt", "park_item", "report", "open_cashdrawer", "backup", "setting", "help_and_support",
                "logout" }));
        // A shift is open: closing the day is greyed and ignores taps.
        ListTileWidget *closeDay = drawer->row(QStringLiteral("close_working_day"));
        // The disabled state, the tap switch and the grey colour are checked one by one, since a
        // row could look grey and still react.
        QVERIFY(closeDay->isDisabled());
        QVERIFY(!closeDay->isTapEnabled());
        QCOMPARE(closeDay->contentColor(), QColor(0xBD, 0xBD, 0xBD));
        QVERIFY(drawer->row(QStringLiteral("home"))->isSelected());
        QVERIFY(drawerSlidIn());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("home_drawer_en_large"), QSize(1280, 800)));

        // The customer row acts with the drawer still open; the setting row closes it first.
        drawer->row(QStringLiteral("customer"))->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == home_routes::customer; }, 3000));
        // page() looks at the root view, not the top screen, so it still finds the home page and
        // its drawer while the customer screen lies above them.
        QVERIFY(page()->drawer());
        widgetUi->back();
        // After back() the drawer left open earlier is used again, so this tap starts from an open
        // drawer, and the check that it closes means something.
        page()->drawer()->row(QStringLiteral("setting"))->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == home_routes::setting; }, 3000));
        QVERIFY(waitUntil([&] { return page()->drawer() == nullptr; }, 3000));
        QVERIFY(qobject_cast<SettingScreen *>(widgetUi->topScreen()));
    }

    void aTileRunsItsEntry()
    {
        QVERIFY(openHome(QStringLiteral("en")));
        // Set before the tap, because the dialog has to show the password that is current when it
        // opens.
        App::wifiPassword = QStringLiteral("guest-2024");
        page()->tile(QStringLiteral("wifi"))->tap();
        QVERIFY(waitUntil([&] { return widgetUi->isDialogOpen(); }, 3000));
        auto *modal = widgetUi->currentDialog()->findChild<HomeWifiModalWidget *>();
        QVERIFY(modal);
        QVERIFY(widgetUi->currentDialog()
                    ->findChild<TextWidget *>(QStringLiteral("homeWifiCurrent"))
                    ->text()
                    .endsWith(QStringLiteral("guest-2024")));
        QTest::keyClicks(modal->field()->lineEdit(), QStringLiteral("table-7"));
        // Typing reaches the controller at once, before anything is saved. The value is exactly
        // "table-7", so the field did not start with the old password in it.
        QCOMPARE(page()->controller()->wifiPassword(), QStringLiteral("table-7"));
        QVERIFY(saveScreenshots(host, QStringLiteral("home_wifi_dialog")));
        auto *actions = widgetUi->currentDialog()->findChild<HomeWifiModalActionWidget *>();
        actions->saveButton()->tap();
        // The dialog must be closed when tap() returns. The save runs on, so the new password is
        // waited for on the next line.
        QVERIFY(!widgetUi->isDialogOpen());
        QVERIFY(waitUntil([&] { return App::wifiPassword == QStringLiteral("table-7"); }, 5000));

        // An entry whose screen is not built yet shows a labelled stand-in.
        page()->tile(QStringLiteral("receipt"))->tap();
        // The receipt tile leads to the route named closeSale; the label checked below still
        // carries the text of the tile.
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute() == home_routes::closeSale; }, 3000));
        auto *soon = qobject_cast<ComingSoonScreen *>(widgetUi->topScreen());
        QVERIFY(soon);
        QCOMPARE(soon->notice(), QStringLiteral("Coming soon: Receipt"));
        QVERIFY(saveScreenshots(host, QStringLiteral("coming_soon")));
    }

    void theWindowMenu()
    {
        // Set before openHome(), so the page is built with Windows as its platform.
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(openHome(QStringLiteral("en")));
        // The test owns the menu it gets here and deletes it with the pointer.
        std::unique_ptr<QMenu> menu(page()->buildPopupMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList { "Update Menu", "Update Database", translate("minimize"), translate("exit") }));
        QCOMPARE(page()->photoButton()->toolTip(), QStringLiteral("SYSTEM ADMINISTRATOR"));

        // The menu must be gone before the search for QMenu children below, which has to find
        // none. If it belonged to the page it would be counted.
        menu.reset();
        // While busy the photo opens no menu.
        page()->controller()->isLoading = true;
        page()->photoButton()->tap(); // a menu would open in the tap itself
        QVERIFY(page()->findChildren<QMenu *>().isEmpty());
    }

    void theTitleFallsBackToTheProductName()
    {
        // The back office listens first so that the setting can be removed before the station
        // starts. openHome() sees a port other than 0 and does not listen again.
        QVERIFY(station->bo->listen() != 0);
        station->bo->removeSetting(45);
        QVERIFY(openHome(QStringLiteral("en")));
        QCOMPARE(page()->title(), QStringLiteral("Orlix"));
    }

    void theOutletAndStationLine()
    {
        OutletModel outlet;
        outlet.outlet_name_en = QStringLiteral("Riverside");
        outlet.outlet_name_kh = QStringLiteral("មាត់ទន្លេ");
        StationModel st;
        st.station_name_en = QStringLiteral("Cashier 1");
        st.station_name_kh = QStringLiteral("បេឡា ១");
        // The widget is built directly, without openHome(). Both language values are set before
        // each widget is made, and the two widgets use the same models, so the language alone
        // makes the difference.
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
        HomeAppBarSystemConfigurationWidget en(outlet, st);
        QCOMPARE(en.text(), QStringLiteral("Outlet : Riverside / Station : Cashier 1"));
        App::currentLanguage = QStringLiteral("kh");
        Language::setCurrent(QStringLiteral("kh"));
        HomeAppBarSystemConfigurationWidget kh(outlet, st);
        // Just the Khmer names are looked for, so the wording of the labels around them can change
        // without failing this test.
        QVERIFY(kh.text().contains(QStringLiteral("មាត់ទន្លេ")));
        QVERIFY(kh.text().contains(QStringLiteral("បេឡា ១")));
    }

private:
    // Returns false instead of using QVERIFY, because a failed QVERIFY leaves just the function it
    // stands in and the test would carry on. Callers wrap the call in QVERIFY, which ends the
    // test.
    bool openHome(const QString &language, const QString &user = QStringLiteral("admin"),
        const QString &stationId = QString::fromLatin1(backoffice::kStationId))
    {
        if (station->bo->port() == 0 && station->bo->listen() == 0)
            return false;
        // The pictures are routed before the station starts, so they are available from the first
        // request.
        servePictures(*station->bo);
        if (!station->start(user, stationId))
            return false;
        // The language is set after the station has started and before any widget exists, so the
        // widgets are built in it.
        App::currentLanguage = language;
        Language::setCurrent(language);
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        widgetUi->setParent(host);
        // From here the port leads to real widgets instead of the fake. This and both
        // registrations come before the HomeScreen is made, so it can use them from the start.
        ui_port::install(widgetUi);
        registerTextInputSheets(*widgetUi);
        registerHomeScreens(*widgetUi);
        widgetUi->setRoot(new HomeScreen);
        host->show();
        if (!QTest::qWaitForWindowExposed(host))
            return false;
        // A page counts as ready when it is not busy and shows either tiles or the lost-connection
        // notice. A true result therefore does not prove that the tiles loaded; the tests check
        // that themselves.
        return waitUntil(
            [this] {
                return page() && !page()->overlay()->isBusy()
                    && (!page()->tiles().isEmpty() || page()->lostConnection());
            },
            10000);
    }

    // The open drawer has slid all the way in from the left.
    bool drawerSlidIn() const
    {
        // Being visible is not enough, since the drawer is already visible while it moves. It has
        // arrived when its left edge is at 0.
        return waitUntil([this] {
            QWidget *drawer = page() ? page()->drawer() : nullptr;
            return drawer && drawer->isVisible() && drawer->x() == 0;
        });
    }

    // Null before openHome() has set a root, and also when the root or its current view is of
    // another type. Polls must allow for that.
    HomeSmallScreen *page() const
    {
        if (!widgetUi || !widgetUi->root())
            return nullptr;
        auto *screen = qobject_cast<HomeScreen *>(widgetUi->root());
        return screen ? qobject_cast<HomeSmallScreen *>(screen->currentView()) : nullptr;
    }

    std::unique_ptr<Station> station;
    QWidget *host = nullptr;
    // Owned by host through the parent set in openHome(), so it must not be deleted separately.
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstHomeScreen)
#include "tst_home_screen.moc"
