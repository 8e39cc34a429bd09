// The station settings: loading from the running values, saving to "appSetting" (and what a restart
// reads back), and pairing the Bluetooth printer of a terminal-POS station.

#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/setting_controllers/setting_controller.h"
#include "home/home_fixture.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QDir>
#include <QFile>

using namespace home_fixture;

namespace {
// Keeps the order of the printers and puts "?" where a name is missing, so a nameless printer
// shows up in a comparison instead of dropping out of it.
QStringList printerNames(const std::vector<PrinterModel> &printers)
{
    QStringList names;
    for (const auto &p : printers)
        names << p.printer_name.value_or(QStringLiteral("?"));
    return names;
}

// Waits until the save task has finished, so the callers can check the running values, the store
// and the snackbar straight afterwards.
void save(SettingController *c)
{
    auto task = c->onSettingSavePressed();
    QCoro::waitFor(std::move(task));
}
} // namespace

// Each test starts its own Station and then puts a SettingController into the registry. The
// controller takes its values from App when it is put, so a test that needs other starting values
// sets them after start() and before put(). Edits stay in the controller until a save task copies
// them to App and the store.
class TstSettingController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The locator is set up once for the whole class, while the station is replaced around each
    // test.
    void initTestCase() { setupLocator(); }
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void theScreenStartsFromTheRunningValues()
    {
        QVERIFY(station->start());
        // Set after start(), which brings up the station's own values, and before the controller
        // is created and reads them.
        App::defaultPrinterName = QStringLiteral("Kitchen Printer");
        App::priceRuleId = 2;
        // The registry holds the controller; the plain pointer is for use within the test and is
        // not deleted here.
        auto *c = Registry::instance().put<SettingController>();
        QVERIFY(!c->isLoading());
        QVERIFY(c->isPrintOnLocal());
        QCOMPARE(c->localPath(), QStringLiteral("C:\\Program Files\\Corvane\\Orlix\\watcher"));
        QCOMPARE(c->localPathInput, c->localPath());
        // Heights are shown with a decimal even when whole, so 160 becomes "160.0". The input
        // starts with the same text, which makes an untouched field equal to the shown value.
        QCOMPARE(c->menuButtonHeight(), QStringLiteral("160.0"));
        QCOMPARE(c->menuButtonHeightInput, QStringLiteral("160.0"));
        // Only printers one may choose; the chosen one by name.
        QCOMPARE(printerNames(c->printers()), (QStringList { "Cashier Printer", "Kitchen Printer" }));
        QCOMPARE(c->selectedPrinter()->printer_name, std::optional<QString>(QStringLiteral("Kitchen Printer")));
        // Only root menus.
        QCOMPARE(c->menus().size(), size_t(1));
        QCOMPARE(c->selectedMenu()->id, std::optional<int>(backoffice::kRootMenuId));
        QCOMPARE(c->priceRules().size(), size_t(2));
        // The rule is found by its id: priceRuleId 2 leads to "Happy Hour".
        QCOMPARE(c->selectedPriceRule()->price_name, std::optional<QString>(QStringLiteral("Happy Hour")));
        QCOMPARE(c->pairStatus(), QStringLiteral("Pair"));
        QVERIFY(c->devices().isEmpty());
    }

    // An id or name without a match leaves the choice empty, yet the raw values 99 and "NONE" are
    // kept. Replacing them with a default would make a later save overwrite a setting the user had
    // not touched.
    void unknownIdsSelectNothing()
    {
        QVERIFY(station->start());
        App::priceRuleId = 99;
        App::rootMenuId = 77;
        App::defaultPrinterName = QStringLiteral("NONE");
        auto *c = Registry::instance().put<SettingController>();
        QVERIFY(!c->isLoading());
        QVERIFY(!c->selectedPriceRule().has_value());
        QVERIFY(!c->selectedMenu().has_value());
        QVERIFY(!c->selectedPrinter().has_value());
        QCOMPARE(c->priceRuleId(), 99);
        QCOMPARE(c->defaultPrinterName(), QStringLiteral("NONE"));
    }

    void savedSettingsSurviveARestart()
    {
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        // Puts the page on the fake route stack, so that the empty stack after saving shows that
        // the page was closed.
        station->fakeUi().navigate(home_routes::setting, {});
        c->onPrintPOSInvoiceChecked(false);
        c->onLocalPathValueChanged(QStringLiteral("D:\\Orlix\\watch"));
        c->onMenuButtonHeightChanged(QStringLiteral("120"));
        // The second entry is "Kitchen Printer" and the second price rule has id 2, which is what
        // the checks after saving expect.
        c->onPrinterSelected(c->printers()[1]);
        c->onPriceRuleSelected(c->priceRules()[1]);
        c->onMenuSelected(c->menus()[0]);
        save(c);

        QVERIFY(station->fakeUi().routeStack().isEmpty()); // closed
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("setting")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("save_success")));
        // A save takes effect in the running program at once; the restart further down checks the
        // files separately.
        QCOMPARE(App::isPrintOnLocal, false);
        QCOMPARE(App::localPath, QStringLiteral("D:\\Orlix\\watch"));
        QCOMPARE(App::menuButtonHeight, 120.0);
        QCOMPARE(App::defaultPrinterName, QStringLiteral("Kitchen Printer"));
        QCOMPARE(App::priceRuleId, 2);
        QCOMPARE(App::rootMenuId, backoffice::kRootMenuId);
        LocalStore &store = station->stores->setting();
        // The JSON types matter as well as the values: a height stored as the text "120" would
        // fail here.
        QVERIFY(store.read(QStringLiteral("isPrintOnLocal"))->is_boolean());
        QVERIFY(store.read(QStringLiteral("menuButtonHeight"))->is_number());
        QVERIFY(store.read(QStringLiteral("rootMenuId"))->is_number_integer());

        // The program starts again from its files.
        Registry::instance().clear();
        // The folder is taken from the station's stores, which stay alive during the restart, so
        // the files are still there to be opened again.
        const QString folder = station->stores->dir.path();
        LocalStore::closeAll();
        // Wipes the running values between closing and reopening the stores. Without this the
        // checks below could pass on values left in memory, whatever the files hold.
        App::resetForTests();
        LocalStore::openAll(folder);
        auto *app = Registry::instance().put<AppController>();
        // Waits for both signs, since background work may still be running after the loading flag
        // has dropped.
        QVERIFY(waitUntil([&] { return !app->isLoading() && app->backgroundWork() == 0; }, 15000));
        QCOMPARE(App::isPrintOnLocal, false);
        QCOMPARE(App::localPath, QStringLiteral("D:\\Orlix\\watch"));
        QCOMPARE(App::menuButtonHeight, 120.0);
        QCOMPARE(App::defaultPrinterName, QStringLiteral("Kitchen Printer"));
        QCOMPARE(App::priceRuleId, 2);
        QCOMPARE(App::rootMenuId, backoffice::kRootMenuId);
        // A controller made after the restart shows the stored height through the same formatting:
        // 120 becomes "120.0".
        auto *again = Registry::instance().put<SettingController>();
        QCOMPARE(again->menuButtonHeight(), QStringLiteral("120.0"));
        QVERIFY(!again->isPrintOnLocal());
    }

    // Input that cannot be used as a height falls back to 140, not to the 160 the station starts
    // with, so a row expecting 140 also shows that the old value was not simply kept.
    void theHeightAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("shown"); // as the next opening shows it
        QTest::newRow("whole") << "120" << 120.0 << "120.0";
        // The blanks around the number are dropped before it is read.
        QTest::newRow("decimal with blanks") << " 95.5 " << 95.5 << "95.5";
        QTest::newRow("not a number") << "abc" << 140.0 << "140.0";
        QTest::newRow("empty") << "" << 140.0 << "140.0";
        // 1e400 is beyond the range of a double, which ends near 1.8e308, so it must not be stored
        // as infinity.
        QTest::newRow("infinite") << "1e400" << 140.0 << "140.0";
        // Qt can read "nan" as a valid number, so a successful conversion alone is not enough to
        // accept the text.
        QTest::newRow("nan") << "nan" << 140.0 << "140.0";
        // 1e300 is a finite double, so this row needs an upper limit and not just a test for
        // infinity.
        QTest::newRow("past what a screen can draw") << "1e300" << 140.0 << "140.0";
        // 16777215 is Qt's largest widget size; the limit itself is still accepted.
        QTest::newRow("the tallest a screen can draw") << "16777215" << 16777215.0 << "16777215.0";
    }
    void theHeightAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, height);
        QFETCH(QString, shown);
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        c->onMenuButtonHeightPressed(typed);
        save(c);
        QCOMPARE(App::menuButtonHeight, height);
        // Checks the store besides the running value, so both have to receive the same height
        // after the fallback.
        QCOMPARE(station->stores->setting().read(QStringLiteral("menuButtonHeight"))->get<double>(), height);
        QCOMPARE(SettingController::heightText(App::menuButtonHeight), shown);
    }

    // A save without edits must not change a value by passing it through its display form.
    void savingWithoutTouchingKeepsEveryValue()
    {
        QVERIFY(station->start());
        // 133.25 needs two decimals. Read back from a text with one decimal it would become 133.2
        // or 133.3 and fail the exact comparison.
        App::menuButtonHeight = 133.25;
        // "NONE" matches no printer in the list, so the name has to be saved from the kept value
        // and not from the selected printer, which is empty.
        App::defaultPrinterName = QStringLiteral("NONE");
        auto *c = Registry::instance().put<SettingController>();
        save(c);
        QCOMPARE(App::menuButtonHeight, 133.25);
        QCOMPARE(App::defaultPrinterName, QStringLiteral("NONE"));
        QCOMPARE(station->stores->setting().readString(QStringLiteral("defaultPrinterName")),
            std::optional<QString>(QStringLiteral("NONE")));
    }

    void enterInThePathSavesEverythingAndCloses()
    {
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        station->fakeUi().navigate(home_routes::setting, {});
        // The height is edited first and the path is given with Enter, so one action has to save
        // both fields.
        c->onMenuButtonHeightChanged(QStringLiteral("150"));
        auto enter = c->onLocalPathPressed(QStringLiteral("/srv/watcher"));
        QCoro::waitFor(std::move(enter));
        QVERIFY(station->fakeUi().routeStack().isEmpty());
        QCOMPARE(station->stores->setting().readString(QStringLiteral("localPath")),
            std::optional<QString>(QStringLiteral("/srv/watcher")));
        QCOMPARE(App::menuButtonHeight, 150.0);
    }

    void cancelWritesNothing()
    {
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        station->fakeUi().navigate(home_routes::setting, {});
        // These edits reach the controller only. Cancelling closes the page without copying them,
        // so App and the store both keep 160.
        c->onPrintPOSInvoiceChecked(false);
        c->onMenuButtonHeightChanged(QStringLiteral("99"));
        c->onSettingCancelPressed();
        QVERIFY(station->fakeUi().routeStack().isEmpty());
        QCOMPARE(App::isPrintOnLocal, true);
        QCOMPARE(App::menuButtonHeight, 160.0);
        QCOMPARE(station->stores->setting().read(QStringLiteral("menuButtonHeight"))->get<double>(), 160.0);
    }

    // A printer without a name and no printer at all lead to the same fallback name, so the
    // setting does not end up empty.
    void aPrinterWithoutANameIsTheCashierPrinter()
    {
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        PrinterModel nameless;
        nameless.id = 9;
        c->onPrinterSelected(nameless);
        QCOMPARE(c->defaultPrinterName(), QStringLiteral("Cashier Printer"));
        c->onPrinterSelected(std::nullopt);
        QCOMPARE(c->defaultPrinterName(), QStringLiteral("Cashier Printer"));
    }

    void aStoreThatCannotBeWrittenIsReported()
    {
        QVERIFY(station->start());
        auto *c = Registry::instance().put<SettingController>();
        station->fakeUi().navigate(home_routes::setting, {});
        // The store's file becomes a folder: every write fails.
        const QString file = station->stores->setting().filePath();
        // The file has to go first, because a folder cannot be created under a name that is taken.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        c->onMenuButtonHeightChanged(QStringLiteral("111"));
        save(c);
        // The page stays open after a failed save, so what was typed is not lost and the user can
        // try again.
        QCOMPARE(station->fakeUi().routeStack(), QStringList { home_routes::setting }); // still open
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(
            station->fakeUi().lastSnackbar().message, translate(QStringLiteral("save_data_fail_please_try_again")));
        // The failure path has to clear the loading flag too, or the page would stay busy.
        QVERIFY(!c->isLoading());
        // Removes the folder from the file's place before cleanup() drops the station.
        QDir(file).removeRecursively();
    }

    // The two flags are the results of the connection tried on opening and of the one tried by the
    // button. The status texts follow from them: false then true goes from "Pair" to "Paired".
    void pairingTheBluetoothPrinter_data()
    {
        QTest::addColumn<bool>("connectsAtStart");
        QTest::addColumn<bool>("connectsOnPair");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("already paired at start") << true << true << "Paired"
                                                 << "Paired";
        QTest::newRow("pairs on the button") << false << true << "Pair"
                                             << "Paired";
        QTest::newRow("the connection fails") << false << false << "Pair"
                                              << "Pair";
    }
    void pairingTheBluetoothPrinter()
    {
        QFETCH(bool, connectsAtStart);
        QFETCH(bool, connectsOnPair);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(station->start());
        FakeBluetoothPrinter &bt = *station->platform->bluetooth;
        bt.devices = { { QStringLiteral("POS-58"), QStringLiteral("00:11:22:33:44:55") },
            { QStringLiteral("POS-80"), QStringLiteral("66:77:88:99:AA:BB") } };
        // Set before the controller is created, because opening already tries to connect. The
        // value is swapped further down, before the button is pressed.
        bt.connectResult = connectsAtStart;
        station->platform->info->currentOs = IPlatformInfo::Os::Android;
        App::currentStation.is_terminal_pos = true;

        auto *c = Registry::instance().put<SettingController>();
        // the paired device is asked for in the same turn as the list is filled
        QVERIFY(waitUntil([&] { return c->devices().size() == 2; }, 5000));
        QCOMPARE(c->pairStatus(), before);
        QCOMPARE(c->selectedDevice().has_value(), connectsAtStart);

        bt.connectResult = connectsOnPair;
        // Picks the second device, so the address checked below tells the user's choice apart from
        // the first in the list.
        c->onThermalPOSPrinterSelected(c->devices()[1]);
        auto pair = c->onPairTogglePressed();
        // The task runs up to its first wait when it is called, so the interim status can be seen
        // before waitFor() lets it finish.
        QCOMPARE(c->pairStatus(), QStringLiteral("Pairing..."));
        QCoro::waitFor(std::move(pair));
        QCOMPARE(c->pairStatus(), after);
        // Looks at the last attempt, because opening the page may have recorded one of its own.
        // The row that is already paired is left out.
        if (!connectsAtStart)
            QCOMPARE(bt.connectedTo.last().address, QStringLiteral("66:77:88:99:AA:BB"));
        const bool failed = !connectsAtStart && !connectsOnPair;
        // Counts errors over the whole test. The row that fails on opening but pairs on the button
        // expects 0, so a failed automatic attempt must stay silent; a failed button press reports
        // exactly 1.
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), failed ? 1 : 0);
    }

private:
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstSettingController)
#include "tst_setting_controller.moc"
