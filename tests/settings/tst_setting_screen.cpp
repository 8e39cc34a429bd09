// The settings page on screen: what it offers with and without printing on local, the Bluetooth block
// of a terminal-POS station and the connected customer displays, with screenshots.

#include "core/app/setup_locator.h"
#include "core/controllers/setting_controllers/setting_controller.h"
#include "core/services/websocket_services/socket_client.h"
#include "home/home_fixture.h"
#include "screenshot.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/setting_screens/setting_screen.h"
#include "ui/widgets/button_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_input/text_input_sheets.h"
#include "ui/widgets/text_widget.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

using namespace home_fixture;

// Shows the real settings page in a real window while the station behind it stays fake.
// openSettings() starts the station, swaps its fake UI for a WidgetUi and opens the route;
// cleanup() undoes this in reverse, so the tests can go straight to the widgets through screen().
class TstSettingScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        // Loaded once before any page is built. A failure here makes QTest skip the test
        // functions, rather than let them take screenshots with the wrong fonts.
        QVERIFY(registerWidgetFonts());
    }
    void init() { station = std::make_unique<Station>(); }
    void cleanup()
    {
        App::socketClientList.clear();
        // The fake UI is installed again before the host is deleted. The WidgetUi is a child of
        // the host and dies with it, so it must no longer be the installed one by then.
        if (station)
            ui_port::install(&station->fakeUi());
        // Deleting null is harmless, which covers a test that failed before openSettings() created
        // the window.
        delete host;
        host = nullptr;
        // The station goes last, after the widgets and the controller that work on its stores.
        station.reset();
    }

    void printOnLocalDecidesWhatIsOffered_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("language");
        QTest::newRow("on local, English") << true << "en";
        QTest::newRow("to the server, English") << false << "en";
        QTest::newRow("on local, Khmer") << true << "kh";
        QTest::newRow("to the server, Khmer") << false << "kh";
    }
    void printOnLocalDecidesWhatIsOffered()
    {
        QFETCH(bool, local);
        QFETCH(QString, language);
        QVERIFY(openSettings(language));
        App::isPrintOnLocal = local;
        SettingLargeScreen *page = screen();
        // The page was opened with the old value, so the controller reads App again and the page
        // is rebuilt from it. Setting App::isPrintOnLocal alone would change nothing on screen.
        page->controller()->onInitState();
        page->rebuild();
        QCOMPARE(page->printOnLocalBox()->isChecked(), local);
        // The two modes are opposites: printing on local gives an editable path with buttons on
        // both fields, printing through the server gives a read-only path and a printer list.
        QCOMPARE(page->pathField()->lineEdit()->isReadOnly(), !local);
        QCOMPARE(page->pathField()->iconButton() != nullptr, local);
        QCOMPARE(page->heightField()->iconButton() != nullptr, local);
        QCOMPARE(page->printerDropdown() != nullptr, !local);
        if (!local)
            QCOMPARE(page->printerDropdown()->comboBox()->count(), 2);
        QVERIFY(!page->deviceDropdown()); // not a terminal POS
        QVERIFY(page->menuDropdown());
        QVERIFY(page->priceRuleDropdown());
        QCOMPARE(page->pathField()->text(), QStringLiteral("C:\\Program Files\\Corvane\\Orlix\\watcher"));
        QCOMPARE(page->heightField()->text(), QStringLiteral("160.0"));
        const auto *server = page->findChild<TextWidget *>(QStringLiteral("settingServer"));
        // The port comes from the running back office, since it is not a fixed number.
        QCOMPARE(server->text(),
            translate(QStringLiteral("server")).toUpper() + QStringLiteral(": 127.0.0.1:")
                + QString::number(station->bo->port()));
        // Mode and language are part of the name, for example "settings_local_en", so the four
        // rows do not overwrite each other's pictures.
        QVERIFY(saveScreenshots(host,
            QStringLiteral("settings_") + (local ? QStringLiteral("local_") : QStringLiteral("server_")) + language));
    }

    void tickingTheBoxRedrawsThePage()
    {
        QVERIFY(openSettings(QStringLiteral("en")));
        SettingLargeScreen *page = screen();
        QVERIFY(page->pathField()->iconButton());
        // Types two characters, a backslash and an x, which stay unsaved while the box is ticked.
        QTest::keyClicks(page->pathField()->lineEdit(), QStringLiteral("\\x"));
        QTest::mouseClick(page->printOnLocalBox(), Qt::LeftButton);
        QVERIFY(!page->controller()->isPrintOnLocal());
        // The controller changes at once but the page is redrawn later, so the new dropdown has to
        // be waited for.
        QVERIFY(waitUntil([&] { return page->printerDropdown() != nullptr; }, 3000));
        QVERIFY(page->pathField()->lineEdit()->isReadOnly());
        // What was typed survives the redraw.
        QVERIFY(page->pathField()->text().endsWith(QStringLiteral("\\x")));
    }

    void theSaveButtonSavesAndCloses()
    {
        QVERIFY(openSettings(QStringLiteral("en")));
        SettingLargeScreen *page = screen();
        // The field opens with "160.0"; without clearing it the typed digits would be added to
        // that text.
        page->heightField()->lineEdit()->clear();
        QTest::keyClicks(page->heightField()->lineEdit(), QStringLiteral("125"));
        page->saveButton()->tap();
        QVERIFY(waitUntil([&] { return widgetUi->currentRoute().isEmpty(); }, 3000));
        QCOMPARE(App::menuButtonHeight, 125.0);
        QCOMPARE(station->stores->setting().read(QStringLiteral("menuButtonHeight"))->get<double>(), 125.0);
        // The controller may outlive the closed route for a moment, so the check accepts one that
        // is already gone or waits for it to go.
        QVERIFY(!Registry::instance().isRegistered<SettingController>()
            || waitUntil([] { return !Registry::instance().isRegistered<SettingController>(); }, 3000));
    }

    void aTerminalPosStationOffersItsBluetoothPrinters()
    {
        FakeBluetoothPrinter &bt = *station->platform->bluetooth;
        bt.devices = { { QStringLiteral("POS-58"), QStringLiteral("00:11:22:33:44:55") },
            { QStringLiteral("POS-80"), QStringLiteral("66:77:88:99:AA:BB") } };
        // Keeps the connection attempt on opening from succeeding, so the button still reads
        // "Pair".
        bt.connectResult = false;
        station->platform->info->currentOs = IPlatformInfo::Os::Android;
        // The flag is set through the callback, which runs after the station has started and
        // before the page is built.
        QVERIFY(openSettings(QStringLiteral("en"), [] { App::currentStation.is_terminal_pos = true; }));
        SettingLargeScreen *page = screen();
        // The dropdown may appear before its entries do, so both are waited for; the null check
        // has to come first.
        QVERIFY(waitUntil(
            [&] { return page->deviceDropdown() && page->deviceDropdown()->comboBox()->count() == 2; }, 5000));
        QCOMPARE(page->deviceDropdown()->comboBox()->itemText(0), QStringLiteral("POS-58(00:11:22:33:44:55)"));
        QCOMPARE(page->pairButton()->text(), QStringLiteral("Pair"));
        QVERIFY(saveScreenshots(host, QStringLiteral("settings_bluetooth")));
    }

    void connectedDisplaysAreListed()
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port, so parallel runs do not collide.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket a, b;
        a.connectToHost(QHostAddress::LocalHost, server.serverPort());
        b.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(a.waitForConnected(3000) && b.waitForConnected(3000));
        QVERIFY(waitUntil([&] { return server.hasPendingConnections(); }, 3000));
        QList<SocketClient *> clients;
        // Takes connections until there are two or a wait runs out after 3 seconds; the size check
        // below turns a timeout into a failure.
        while (clients.size() < 2 && waitUntil([&] { return server.hasPendingConnections(); }, 3000))
            clients << new SocketClient(server.nextPendingConnection(), &server);
        QCOMPARE(clients.size(), 2);
        QVERIFY(openSettings(QStringLiteral("en"), [&] {
            App::socketClientList.clear();
            for (SocketClient *c : clients)
                App::socketClientList.append(QPointer<SocketClient>(c));
        }));
        const auto lines = screen()->findChildren<TextWidget *>(QStringLiteral("settingDisplay"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]->text(), clients[0]->address() + QStringLiteral(":") + QString::number(clients[0]->port()));
        // Emptied while the clients still exist, before the local server takes them down.
        App::socketClientList.clear();
    }

private:
    bool openSettings(const QString &language, const std::function<void()> &beforeOpen = {})
    {
        if (!station->start())
            return false;
        // The language is set both as the running value and in the translator before any widget is
        // made, because texts are translated while the page is built.
        App::currentLanguage = language;
        Language::setCurrent(language);
        if (beforeOpen)
            beforeOpen();
        host = new QWidget;
        host->resize(1280, 800);
        widgetUi = new WidgetUi(host);
        // Makes the host the owner, so that deleting the host in cleanup() is enough.
        widgetUi->setParent(host);
        ui_port::install(widgetUi);
        registerTextInputSheets(*widgetUi);
        widgetUi->registerRoute(QStringLiteral("SettingScreen"), [](const QVariantMap &) { return new SettingScreen; });
        // The root goes in before the navigation, so the settings page lies on top of it and
        // closing the page leaves an empty current route.
        widgetUi->setRoot(new QWidget);
        widgetUi->navigate(QStringLiteral("SettingScreen"), {});
        host->show();
        return QTest::qWaitForWindowExposed(host) && screen() != nullptr;
    }

    // Gives null when the top route is not the settings page or its current view is not the large
    // one. The host is 1280 x 800, and openSettings() reports failure if the large view is not
    // there.
    SettingLargeScreen *screen() const
    {
        auto *route = qobject_cast<SettingScreen *>(widgetUi->topScreen());
        return route ? qobject_cast<SettingLargeScreen *>(route->currentView()) : nullptr;
    }

    std::unique_ptr<Station> station;
    // Owned by the test and deleted by hand in cleanup(), in contrast to widgetUi, which belongs
    // to it.
    QWidget *host = nullptr;
    WidgetUi *widgetUi = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstSettingScreen)
#include "tst_setting_screen.moc"
