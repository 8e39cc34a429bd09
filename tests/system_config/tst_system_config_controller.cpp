/*
 * Tests the controller behind the setup wizard without its screens: a fake Ui records the
 * snackbars, a fake probe keeps the scan on loopback, and back offices answer the requests. init()
 * brings up an unconfigured station with its AppController. A test then puts a
 * SystemConfigController into the registry, which starts the scan by itself when the station has
 * an address, and waits with waitScanEnd(). From there it makes choices, advances with next(), and
 * checks the step, the shared App state, the stored config and the requests the server saw.
 */
#include "configured_station.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/subnet_scanner.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "models/test_registry.h"
#include "wait_until.h"

#include <QFile>
#include <QTest>

namespace {
// The back offices of these tests listen on other loopback addresses than the station's own
// (127.0.0.1), on one port that the scan is pointed at.
const QString kServerHost = QStringLiteral("127.0.0.57");

// Waits for the scan and for what follows it. isScanning() alone would not do: when one server is
// found, step 0 runs after the scan, and callers read its result right away.
bool waitScanEnd(SystemConfigController *c)
{
    return waitUntil([c] { return !c->isScanning() && !c->appController->isCheckingClientAPI(); }, 20000);
}

// Presses "next" and runs the event loop until that step's task ends. True means only that it
// ended: a refused step gives true as well, so callers check currentStep() themselves.
bool next(SystemConfigController *c)
{
    bool done = false;
    c->onStepperNext().then([&] { done = true; });
    return waitUntil([&] { return done; }, 20000);
}
} // namespace

class TstSystemConfigController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        AppController::customerDisplayPort = 0;
        SystemConfigController::scanTimeout = std::chrono::milliseconds(1000);
    }

    void init()
    {
        stores = std::make_unique<StationStores>();
        ui = std::make_unique<ScopedFakeUi>();
        platform = std::make_unique<FakePlatform>();
        // Never let a scan of these tests leave loopback.
        QCOMPARE(platform->network->addresses, QList<QHostAddress> { QHostAddress(QStringLiteral("127.0.0.1")) });
        // The probe handed out by the locator has to be the fake one too. It is also what records
        // the addresses in `probed`, which tests read later.
        QVERIFY(dynamic_cast<FakeNetworkProbe *>(&locator().get<INetworkProbe>()));
        bo = std::make_unique<BackOffice>();
        // The port is picked by listen(), with 0 meaning failure, and has to reach scanPort before
        // a test creates the wizard's controller, which scans at once.
        const quint16 port = bo->listen(QHostAddress(kServerHost));
        QVERIFY(port != 0);
        SystemConfigController::scanPort = port;
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        // Put in last, because it starts loading right away and should find the stores, the fake
        // Ui, the platform and the language in place.
        app = Registry::instance().put<AppController>();
        QVERIFY(waitUntil([&] { return !app->isLoading(); }, 5000));
        // The stores are new, so the tests begin with a station that still has to be set up.
        QVERIFY(!app->isConfigured());
    }
    void cleanup()
    {
        stores.reset();
        extra.clear();
        bo.reset();
        platform.reset();
        ui.reset();
    }

    void theOnlyServerFoundIsCheckedAndSynced()
    {
        QVERIFY(app->isCheckingClientAPI()); // the landing screen covers the wizard from the start
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(c->appController->isCheckingClientAPI());
        QVERIFY(waitScanEnd(c));
        // One station address gives one subnet, here 127.0.0, with 255 addresses tried in it. A
        // second subnet would raise the count.
        QCOMPARE(platform->network->probed.size(), 255);
        for (const QHostAddress &h : platform->network->probed)
            QVERIFY(h.toString().startsWith(QStringLiteral("127.0.0.")));
        QCOMPARE(c->ipAddresses(), QStringList { kServerHost });
        const QString proposal = QStringLiteral("http://%1:%2/api/").arg(kServerHost).arg(bo->port());
        QCOMPARE(c->apiUrl(), std::optional<QString>(proposal));
        // The address is shared through App as well, not just held by the controller.
        QCOMPARE(App::localApi, proposal);
        // Step 0 ran by itself: server check, then the first-setup sync.
        QVERIFY(bo->lastRequest(QStringLiteral("isClientAPIWork")));
        const auto sync = bo->lastRequest(QStringLiteral("Sync/GetRemoteData"));
        QVERIFY(sync);
        QCOMPARE(sync->query, QStringLiteral("isFirstSetup=true"));
        // Nobody pressed "next" here: a single server found is enough for step 0 to run and pass.
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(c->businessBranch().id, std::optional<QString>(QString::fromLatin1(backoffice::kBusinessBranchId)));
        QVERIFY(!App::outletList.empty());
        QVERIFY(!c->isLoading());
        // Passing the step automatically must not show a message.
        QVERIFY(ui->ui.snackbars.isEmpty());
    }

    void theStationRunningTheServerIsReachedByLoopbackName()
    {
        // The port is picked on the address it is used on: one free on 127.0.0.57 may be taken here.
        bo = std::make_unique<BackOffice>();
        SystemConfigController::scanPort = bo->listen(QHostAddress(QStringLiteral("127.0.0.1")));
        QVERIFY(SystemConfigController::scanPort != 0);
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(waitScanEnd(c));
        QVERIFY(c->ipAddresses().contains(QStringLiteral("127.0.0.1")));
        QCOMPARE(c->apiUrl(), std::optional<QString>(QStringLiteral("http://localhost:%1/api/").arg(bo->port())));
        QCOMPARE(c->currentStep(), 1);
    }

    void twoServersAreOfferedAndNothingRunsByItself()
    {
        auto second = std::make_unique<BackOffice>();
        // Both servers have to share one port, since scanPort holds a single value for the whole
        // scan.
        QVERIFY(second->listen(QHostAddress(QStringLiteral("127.0.0.58")), SystemConfigController::scanPort) != 0);
        extra.push_back(std::move(second));
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(waitScanEnd(c));
        // A server of another test process listening on 127.0.0.1 may have drawn the same port number there.
        QStringList found = c->ipAddresses();
        found.removeAll(QStringLiteral("127.0.0.1"));
        found.sort();
        QCOMPARE(found, (QStringList { kServerHost, QStringLiteral("127.0.0.58") }));
        QCOMPARE(c->currentStep(), 0);
        // With two candidates the choice is the user's: no address is filled in and no check is
        // sent to a server.
        QVERIFY(!c->apiUrl().has_value());
        QVERIFY(!bo->lastRequest(QStringLiteral("isClientAPIWork")));
        QVERIFY(c->isShowingFoundServers());
        // Scan mode off stands for typing the address, even though servers were found. It is
        // turned on again so that one of them can be selected.
        c->onScanModeChanged(false);
        QVERIFY(!c->isShowingFoundServers());
        c->onScanModeChanged(true);

        // ipAddresses() lists bare hosts, but the selection takes a full server address, so the
        // host goes through serverAddress() first.
        c->onApiUrlSelected(SystemConfigController::serverAddress(QStringLiteral("127.0.0.58")));
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 1);
        QVERIFY(extra.front()->lastRequest(QStringLiteral("Sync/GetRemoteData")));
        // The server that was not chosen must not be asked for its data.
        QVERIFY(!bo->lastRequest(QStringLiteral("Sync/GetRemoteData")));
    }

    void withoutAServerTheTypedAddressIsUsed()
    {
        bo.reset(); // nobody answers on the port now
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(waitScanEnd(c));
        QVERIFY(c->ipAddresses().isEmpty());
        QVERIFY(!c->isShowingFoundServers());
        QCOMPARE(c->currentStep(), 0);
        // With nothing found, the text offered for editing points to the station itself on the
        // port of the scan.
        QCOMPARE(c->apiUrlText(), QStringLiteral("http://localhost:%1/api/").arg(SystemConfigController::scanPort));

        bo = std::make_unique<BackOffice>();
        // This server picks a port of its own, which need not be scanPort, so the typed address
        // has to carry the port.
        QVERIFY(bo->listen(QHostAddress(kServerHost)) != 0);
        c->onApiUrlTextChanged(bo->baseUrl());
        QCOMPARE(c->apiUrlInput, std::optional<QString>(bo->baseUrl()));
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(App::localApi, bo->baseUrl());
    }

    void aStationWithoutAnAddressDoesNotScan()
    {
        // Has to happen before the controller is created, because the controller reads the
        // addresses as it starts. Without one there is no subnet to scan, and the flags below are
        // checked without any wait.
        platform->network->addresses.clear();
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(!c->appController->isCheckingClientAPI()); // cleared at once
        QVERIFY(!c->isLoading());
        QVERIFY(!c->isScanning());
        QVERIFY(platform->network->probed.isEmpty());
        QVERIFY(ui->ui.snackbars.isEmpty());
    }

    void subnetsOfAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subnet");
        QTest::newRow("loopback") << "127.0.0.1"
                                  << "127.0.0";
        QTest::newRow("private") << "192.168.10.23"
                                 << "192.168.10";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("three parts") << "10.0.5"
                                     << "";
        // A part goes up to 255, so 256 makes the whole address invalid even though the first two
        // parts are good.
        QTest::newRow("part too large") << "10.0.256.1"
                                        << "";
        // This splits into four parts like a valid address, but the second is blank, so counting
        // the parts is not enough.
        QTest::newRow("blank part") << "10..0.1"
                                    << "";
        QTest::newRow("ipv6") << "::1"
                              << "";
        QTest::newRow("name") << "station"
                              << "";
    }
    void subnetsOfAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, subnet);
        QCOMPARE(subnet_scanner::subnetOf(address), subnet);
    }

    // Each row holds the typed address, the request the server is made to fail, and the
    // translation keys of the expected snackbar. %1 stands for the server's port, which is known
    // only once the test runs.
    void stepZeroRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("no scheme") << "127.0.0.57:%1/api/"
                                   << ""
                                   << "warning"
                                   << "invalid_local_api_url_connection";
        QTest::newRow("empty") << ""
                               << ""
                               << "warning"
                               << "invalid_local_api_url_connection";
        QTest::newRow("server check fails") << "http://127.0.0.57:%1/api/"
                                            << "check"
                                            << "warning"
                                            << "invalid_local_api_url_connection";
        // No back office of this fixture listens at this address, so the check gets no answer at
        // all, unlike the row above, where the server answers with status 500.
        QTest::newRow("nobody there") << "http://127.0.0.61:%1/api/"
                                      << ""
                                      << "warning"
                                      << "invalid_local_api_url_connection";
        // Here the check passes and the sync after it fails, which is reported as an error with a
        // message of its own.
        QTest::newRow("sync fails") << "http://127.0.0.57:%1/api/"
                                    << "sync"
                                    << "error"
                                    << "there_are_problem_during_get_remote_data";
    }
    void stepZeroRefusals()
    {
        QFETCH(QString, address);
        QFETCH(QString, fault);
        QFETCH(QString, title);
        QFETCH(QString, message);
        platform->network->addresses.clear(); // no scan: the step is driven by hand
        auto *c = Registry::instance().put<SystemConfigController>();
        if (fault == "check")
            bo->setFault(QStringLiteral("isClientAPIWork"), BackOffice::Fault::withStatus(500));
        else if (fault == "sync")
            bo->setFault(QStringLiteral("Sync/GetRemoteData"), BackOffice::Fault::withStatus(500));
        // QString::arg() prints a warning for a text without a place marker, so the empty address
        // is passed on as it is.
        c->onApiUrlTextChanged(address.contains(u'%') ? address.arg(bo->port()) : address);
        QVERIFY(next(c));
        // A refusal keeps the wizard on step 0, drops the loading flag so that the user can try
        // again, and shows exactly one message.
        QCOMPARE(c->currentStep(), 0);
        QVERIFY(!c->isLoading());
        QCOMPARE(ui->ui.snackbars.size(), 1);
        QCOMPARE(ui->ui.snackbars.first().title, translate(title));
        QCOMPARE(ui->ui.snackbars.first().message, translate(message));
        QCOMPARE(App::localApi, c->apiUrlInput.value_or(QString())); // the last address tried
    }

    void stepOneNeedsAnOutletAndAFreeStation()
    {
        // The order station is configured already: it is never offered.
        Json outlets = bo->configData(QStringLiteral("outlet_config"));
        outlets[0]["stations"][1]["is_already_config"] = true;
        // Has to be set before the controller is created, because the sync that follows the scan
        // reads the outlets from this data.
        bo->setConfigData(QStringLiteral("outlet_config"), outlets);
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(waitScanEnd(c));
        QCOMPARE(c->currentStep(), 1);
        // Stations belong to an outlet, so there are none to offer until an outlet is chosen.
        QVERIFY(c->stationChoices().empty());

        QVERIFY(next(c));
        QCOMPARE(ui->ui.lastSnackbar().message, translate(QStringLiteral("please_choose_an_outlet")));
        ui->ui.finishSnackbars();
        c->_onOutletSelecteChanged(App::outletList.front());
        const auto choices = c->stationChoices();
        // The fixture's outlet has two stations and one of them was marked as configured above,
        // which leaves 2 - 1 = 1.
        QCOMPARE(int(choices.size()), 1);
        QCOMPARE(choices.front().id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        // An outlet without a station is refused too, with a different message from the one for a
        // missing outlet.
        QVERIFY(next(c));
        QCOMPARE(ui->ui.lastSnackbar().message, translate(QStringLiteral("please_choose_a_station")));
        QCOMPARE(c->currentStep(), 1);
        ui->ui.finishSnackbars();

        c->_onStationSelecteChanged(choices.front());
        QVERIFY(c->selectedStation().has_value());
        c->_onOutletSelecteChanged(App::outletList.front()); // choosing an outlet again clears the station
        QVERIFY(!c->selectedStation().has_value());
        c->_onStationSelecteChanged(choices.front());
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 2);
        // Passing step 1 collects the choices into the machine setting in memory: station, outlet,
        // branch and server address. Writing it to the store is left to step 2.
        QVERIFY(App::machineSetting);
        QCOMPARE(App::machineSetting->station_id, choices.front().id);
        QCOMPARE(App::machineSetting->outlet_id, App::outletList.front().id);
        QCOMPARE(App::machineSetting->business_branch_id,
            std::optional<QString>(QString::fromLatin1(backoffice::kBusinessBranchId)));
        QCOMPARE(App::machineSetting->local_api, c->apiUrl());
        QCOMPARE(App::currentStation.id, choices.front().id);
        QCOMPARE(App::currentOutlet.id, App::outletList.front().id);
        QCOMPARE(stores->config().contains(QStringLiteral("_machine")), false); // nothing stored yet
    }

    void goingBackToTheAddressRepeatsTheCheckAndClearsTheChoice()
    {
        auto *c = Registry::instance().put<SystemConfigController>();
        QVERIFY(waitScanEnd(c));
        c->_onOutletSelecteChanged(App::outletList.front());
        c->onStepperCancel();
        QCOMPARE(c->currentStep(), 0);
        // The first cancel went from step 1 to 0. Another one at step 0 must leave the number
        // there and not take it below zero.
        c->onStepperCancel();
        QCOMPARE(c->currentStep(), 0);
        // One sync has already run by itself after the scan, so the test counts from here and
        // expects exactly one more.
        const int syncs = bo->requestsTo(QStringLiteral("Sync/GetRemoteData")).size();
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(bo->requestsTo(QStringLiteral("Sync/GetRemoteData")).size(), syncs + 1);
        // The outlet was chosen from the data of the earlier sync, so it does not survive passing
        // step 0 again.
        QVERIFY(!c->selectedOutlet().has_value());
    }

    void aSecondPressWhileAStepRunsIsIgnored()
    {
        platform->network->addresses.clear();
        auto *c = Registry::instance().put<SystemConfigController>();
        c->onApiUrlTextChanged(bo->baseUrl());
        bool first = false;
        bool second = false;
        // Both presses are made before the event loop runs again, so the second one comes while
        // the first is still waiting for the server.
        c->onStepperNext().then([&] { first = true; });
        c->onStepperNext().then([&] { second = true; });
        // An ignored press still has to end its task, or this wait would run into its limit.
        QVERIFY(waitUntil([&] { return first && second; }, 20000));
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(bo->requestsTo(QStringLiteral("Sync/GetRemoteData")).size(), 1);
    }

    void aRefusedConfiguredMarkStoresNothing()
    {
        auto *c = reachVerifyStep();
        QVERIFY(c);
        // Set only after the earlier steps have passed, so that the next press is the one to meet
        // it.
        bo->setFault(QStringLiteral("UpdateStationIsConfig"), BackOffice::Fault::withStatus(500));
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 2);
        QCOMPARE(
            ui->ui.lastSnackbar().message, translate(QStringLiteral("station_configuration_cannot_update_status")));
        // The setting may be stored only after the server has accepted the mark. Otherwise the
        // station would start as configured while the server still offered it to others.
        QVERIFY(!stores->config().contains(QStringLiteral("_machine")));
    }

    void theWholeWizardConfiguresTheStationForTheNextStart()
    {
        auto *c = reachVerifyStep();
        QVERIFY(c);
        QVERIFY(next(c));
        QCOMPARE(c->currentStep(), 3);
        const auto mark = bo->lastRequest(QStringLiteral("UpdateStationIsConfig"));
        QVERIFY(mark);
        QCOMPARE(mark->methodName, QStringLiteral("POST"));
        QCOMPARE(mark->query,
            QStringLiteral("station_id=") + QString::fromLatin1(backoffice::kStationId)
                + QStringLiteral("&is_already_config=true"));

        // Stored encrypted: the store file does not show the setting in the clear.
        const auto cipher = stores->config().readString(QStringLiteral("_machine"));
        QVERIFY(cipher);
        // Decrypted with a newly made service, as a later start of the program has to do it.
        const Json machine = json::parse(AESSecurityService().decryptText(*cipher));
        // The setting in memory is taken once through text, parser and model, so both sides have
        // made the same round trip before their texts are compared.
        QCOMPARE(json::dump(machine),
            json::dump(MachineSettingModel::fromJson(json::parse(json::dump(App::machineSetting->toJson()))).toJson()));
        QCOMPARE(QString::fromStdString(machine["local_api"].get<std::string>()), *c->apiUrl());
        QFile file(stores->config().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        // The station id and the server host are both part of the setting, so either one would
        // show up in the file if it were written as plain text.
        QVERIFY(!onDisk.contains(backoffice::kStationId));
        QVERIFY(!onDisk.contains(kServerHost.toUtf8()));

        std::optional<bool> verdict;
        bool done = false;
        // The verdict comes through the callback and the end through the task, so they are tracked
        // apart. `verdict` stays empty if the callback is not called, which the comparison below
        // would catch.
        c->onDonePressed([&](bool finished) { verdict = finished; }).then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 5000));
        QCOMPARE(verdict, std::optional<bool>(true));
        QVERIFY(c->isFinished());

        // A new start of the application finds the station configured and loads from that server.
        Registry::instance().clear();
        // The registry and the App state are emptied while the stores and the server stay, so what
        // the new controller knows about the station comes from what was saved.
        App::resetForTests();
        auto *restarted = Registry::instance().put<AppController>();
        QVERIFY(waitUntil([&] { return !restarted->isLoading() && restarted->backgroundWork() == 0; }, 15000));
        QVERIFY(restarted->isConfigured());
        QVERIFY(!restarted->isConfigError());
        // The saved setup covers the station only; a user still has to sign in.
        QVERIFY(!restarted->isLoggedIn());
        QCOMPARE(App::currentStation.id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        // App was reset, so this address must have come back from the stored setting.
        QCOMPARE(App::localApi, QStringLiteral("http://%1:%2/api/").arg(kServerHost).arg(bo->port()));
    }

private:
    // Scan, sync, choose the fixture's outlet and first station.
    SystemConfigController *reachVerifyStep()
    {
        // QVERIFY() expands to a plain return and does not fit a function that returns a value, so
        // a failure comes back as null, which callers check first.
        auto *c = Registry::instance().put<SystemConfigController>();
        if (!waitScanEnd(c) || c->currentStep() != 1)
            return nullptr;
        c->_onOutletSelecteChanged(App::outletList.front());
        // front() needs a list that is not empty, so the outlet has to be chosen first: the
        // station choices are empty until then.
        c->_onStationSelecteChanged(c->stationChoices().front());
        if (!next(c) || c->currentStep() != 2)
            return nullptr;
        return c;
    }

    std::unique_ptr<StationStores> stores;
    std::unique_ptr<ScopedFakeUi> ui;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
    // Further servers that a test starts next to `bo`, held until cleanup().
    std::vector<std::unique_ptr<BackOffice>> extra;
    // Not owned here: init() puts a new controller into the registry for each test and keeps this
    // pointer to it.
    AppController *app = nullptr;
};

ORLIX_REGISTER_TEST(TstSystemConfigController)
#include "tst_system_config_controller.moc"
