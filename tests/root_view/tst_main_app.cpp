/*
 * Drives the real main window and a few of its screens against fake stores, a fake platform and a
 * back office that listens locally. The start-up cases build a window, wait until its controller
 * has finished loading, then check which top-level screen it settled on. Later cases change
 * controller state and expect the window to follow. The remaining cases need no main window: they
 * check the landing screen's pixels, the choice between large and small layouts, and the window
 * buttons that depend on the operating system.
 */
#include "configured_station.h"
#include "core/languages/language.h"
#include "core/extensions/responsive_screen.h"
#include "fake_platform.h"
#include "screenshot.h"
#include "ui/app/main_app.h"
#include "ui/app/ui_registrations.h"
#include "ui/app/widget_ui.h"
#include "ui/app/window_strip.h"
#include "ui/layouts/responsive_layout.h"
#include "ui/screens/landing_screen/landing_screen.h"
#include "wait_until.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {
// Waits up to 15 seconds and returns false on a timeout, so callers wrap it in QVERIFY. All three
// conditions must hold in the same poll: loading over, no background work left, and the landing
// screen gone.
bool settled(MainApp &root)
{
    return waitUntil(
        [&] {
            return !root.appController()->isLoading() && root.appController()->backgroundWork() == 0
                && root.currentTop() != MainApp::Top::Landing;
        },
        15000);
}
} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each case and each data row. A
// window made inside a case is a local, so it is destroyed before cleanup takes away the stores,
// back office and platform.
class TstMainApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerUiResources();
        setupLocator();
        AppController::customerDisplayPort = 0;
    }
    void init()
    {
        stores = std::make_unique<StationStores>();
        platform = std::make_unique<FakePlatform>();
        bo = std::make_unique<BackOffice>();
        // A failed check in init makes Qt Test skip the case, so none runs without a listening
        // back office.
        QVERIFY(bo->listen() != 0);
    }
    void cleanup()
    {
        stores.reset();
        bo.reset();
        platform.reset();
    }

    void firstStartShowsTheSetupWizard()
    {
        // Nothing to check with a server: the start-up decides at once.
        MainApp root;
        QVERIFY(settled(root));
        QCOMPARE(root.currentTop(), MainApp::Top::Setup);
        QCOMPARE(stores->config().readString(QStringLiteral("currentLanguage")), std::optional<QString>(QStringLiteral("kh")));
    }

    // A station setting file that cannot be read: the setup wizard opens, and the window says why.
    void anUnreadableStationSettingIsToldInTheWindow()
    {
        QFile f(stores->dir.filePath(QStringLiteral("appConfig.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The JSON stops inside a string, so it cannot be parsed. The stores already exist by now,
        // hence the close and reopen below, before the window is built.
        f.write("{\"_machine\": \"abc");
        f.close();
        LocalStore::closeAll();
        LocalStore::openAll(stores->dir.path());
        MainApp root;
        // A minute outlasts the wait of up to 15 seconds in settled(), so the message is still up
        // for the text check and the screenshot.
        root.ui()->setSnackbarDuration(60000);
        root.resize(1280, 800);
        root.show();
        QVERIFY(settled(root));
        QCOMPARE(root.currentTop(), MainApp::Top::Setup);
        QTRY_VERIFY(root.ui()->currentSnackbar());
        const QString kept = translate(QStringLiteral("station_setting_file_kept_as_bad"),
            { { QStringLiteral("file"), QStringLiteral("appConfig.json.bad") } });
        bool shown = false;
        for (const QLabel *label : root.ui()->currentSnackbar()->findChildren<QLabel *>())
            shown = shown || label->text() == kept;
        QVERIFY(shown);
        QVERIFY(saveScreenshots(&root, QStringLiteral("unreadable_station_setting")));
    }

    void aConfiguredStationShowsTheLandingThenSignInThenHome()
    {
        stores->configureFor(*bo);
        MainApp root;
        root.resize(1280, 800);
        root.show();
        QCOMPARE(root.currentTop(), MainApp::Top::Landing); // while the server is asked
        QVERIFY(root.ui()->root()->findChild<QWidget *>(QStringLiteral("landingScreen")));
        QVERIFY(settled(root));
        QCOMPARE(root.currentTop(), MainApp::Top::Login);
        // No credentials are typed: setting the flag is enough to move the window on. The switch
        // may need further event loop passes, so the checks poll.
        root.appController()->isLoggedIn = true;
        QTRY_COMPARE(root.currentTop(), MainApp::Top::Home);
        root.appController()->onLogoutPressed();
        QTRY_COMPARE(root.currentTop(), MainApp::Top::Login);
    }

    void aReloadDoesNotFlashTheWizard()
    {
        stores->configureFor(*bo);
        MainApp root;
        QVERIFY(settled(root));
        // Kept to compare by pointer at the end: a login screen that was rebuilt would still
        // report Top::Login.
        QWidget *login = root.ui()->root();
        bool done = false;
        root.appController()->onReloadDataPressed().then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done && root.appController()->backgroundWork() == 0; }, 15000));
        QTest::qWait(10);
        QCOMPARE(root.currentTop(), MainApp::Top::Login);
        QCOMPARE(root.ui()->root(), login); // the same screen, never replaced
    }

    void aWizardThatFinishesUnconfiguredReturnsToTheWizard()
    {
        MainApp root;
        QVERIFY(settled(root));
        QCOMPARE(root.currentTop(), MainApp::Top::Setup);
        bool landingSeen = false;
        // Loading may start and end between two polls, so it is caught from the change signal.
        // What gets recorded is the loading flag, not the screen on top.
        connect(&root.appController()->isLoading, &ObservableBase::changed, this,
                [&] { landingSeen = landingSeen || root.appController()->isLoading(); });
        bool finished = false;
        root.onSetupFinished(false).then([&] { finished = true; });
        QVERIFY(waitUntil([&] { return finished; }, 10000));
        QVERIFY(landingSeen);
        QTRY_COMPARE(root.currentTop(), MainApp::Top::Setup);
    }

    void theLandingShowsTheTitleOnTheDangerColour()
    {
        LandingScreen landing;
        landing.resize(640, 400);
        const QImage shot = landing.grab().toImage();
        // the danger colour at 80 % over white fills the screen, corners included
        const QColor ground(213, 60, 51);
        // White at 20 % adds 0.2 x 255 = 51 to each channel, so a blue of 51 means the danger
        // colour itself has none. A difference of 1 per channel allows for rounding.
        for (const QPoint &p : { QPoint(0, 0), QPoint(639, 0), QPoint(0, 399), QPoint(639, 399) }) {
            const QColor c = shot.pixelColor(p);
            QVERIFY2(qAbs(c.red() - ground.red()) <= 1 && qAbs(c.green() - ground.green()) <= 1
                    && qAbs(c.blue() - ground.blue()) <= 1,
                qPrintable(c.name()));
        }
        // the light title is drawn in the middle, and only there
        auto lightIn = [&](const QRect &area) {
            // The ground's lightness is (213 + 51) / 2 = 132, far below 230, so background pixels
            // are not counted.
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    n += shot.pixelColor(x, y).lightness() > 230 ? 1 : 0;
            }
            return n;
        };
        // This 200 x 80 area is centred on (320, 200), the middle of the 640 x 400 screen. The two
        // bands below cover rows 0 to 119 and 280 to 399.
        QVERIFY(lightIn(QRect(220, 160, 200, 80)) > 500);
        QCOMPARE(lightIn(QRect(0, 0, 640, 120)), 0);
        QCOMPARE(lightIn(QRect(0, 280, 640, 120)), 0);
        QVERIFY(saveScreenshots(&landing, QStringLiteral("landing")));
    }

    // 599 and 600 sit on either side of the switch: 600 itself already counts as large.
    void pageFramesSwitchAt600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("large");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
        QTest::newRow("1280") << 1280 << true;
    }
    void pageFramesSwitchAt600()
    {
        QFETCH(int, width);
        QFETCH(bool, large);
        QWidget window;
        auto *layout = new ResponsiveLayout([] { return new QLabel(QStringLiteral("large")); },
                                            [] { return new QLabel(QStringLiteral("small")); }, &window);
        window.resize(width, 700);
        layout->resize(width, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(layout->isLarge(), large);
        // The cast relies on both factories returning a QLabel; its text tells which one built the
        // view.
        QCOMPARE(static_cast<QLabel *>(layout->currentView())->text(), large ? QStringLiteral("large") : QStringLiteral("small"));
        QVERIFY(currentScreen().has_value());
    }

    void phonesDecideByTheShortestSide()
    {
        platform->info->currentOs = IPlatformInfo::Os::Android;
        QWidget window;
        auto *layout = new ResponsiveLayout([] { return new QLabel(QStringLiteral("large")); },
                                            [] { return new QLabel(QStringLiteral("small")); }, &window);
        window.resize(200, 200); // the window size does not matter on a phone
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // the offscreen screen is 800 x 800
        QCOMPARE(window.screen()->size(), QSize(800, 800));
        // By the width rule of the case above, a 200 pixel window would be small, so a large
        // result has to come from the screen.
        QCOMPARE(layout->isLarge(), true);
    }

    void windowStripOnlyOnWindows()
    {
        // Off Windows, moveWindows() gives null, while appWindows() still gives a widget, only
        // without buttons.
        QVERIFY(!moveWindows());
        std::unique_ptr<QWidget> empty(appWindows());
        QVERIFY(empty->findChildren<QToolButton *>().isEmpty());

        platform->info->currentOs = IPlatformInfo::Os::Windows;
        std::unique_ptr<QWidget> drag(moveWindows());
        QVERIFY(drag);
        QTest::mousePress(drag.get(), Qt::LeftButton);
        QCOMPARE(platform->window->calls, QStringList({"startDragging"}));
        std::unique_ptr<QWidget> strip(appWindows());
        strip->show();
        QTest::mouseClick(strip->findChild<QToolButton *>(QStringLiteral("windowMinimize")), Qt::LeftButton);
        QTest::mouseClick(strip->findChild<QToolButton *>(QStringLiteral("windowClose")), Qt::LeftButton);
        // mid(1) skips the "startDragging" already checked, leaving the two clicks in order.
        QCOMPARE(platform->window->calls.mid(1), QStringList({"minimize", "exit:0"}));
    }

private:
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
};

QTEST_MAIN(TstMainApp)
#include "tst_main_app.moc"
