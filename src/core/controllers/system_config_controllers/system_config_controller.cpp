/*
 * Drives the setup wizard as a chain of coroutines. Opening it starts a scan without waiting for
 * the result, and a clear result feeds an address into step 0 through the same onStepperNext that
 * onDonePressed uses. onStepperNext runs runStep for the current step and moves on only when that
 * returns true. Step 1 leaves its result in App::machineSetting, which step 2 encrypts and writes,
 * so step 2 depends on step 1 having passed. The controller can be destroyed during a wait, so
 * each coroutine here tests a QPointer to itself after co_await before it touches a member.
 */
#include "core/controllers/system_config_controllers/system_config_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/system_config_controllers/subnet_scanner.h"
#include "core/languages/language.h"
#include "core/services/aes_security_service/i_aes_security_service.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>
#include <algorithm>

namespace {
void warn(const QString &messageKey)
{
    App::warning(translate(QStringLiteral("warning")), translate(messageKey));
}
} // namespace

// apiUrlText is built with scanPort as it stands at construction; a port changed later does not
// reach this text.
SystemConfigController::SystemConfigController()
    : apiUrlText(serverAddress(QStringLiteral("localhost"))), appController(Registry::instance().put<AppController>()),
      appService(locator().get<IAppService>())
{
}

SystemConfigController::~SystemConfigController() = default;

void SystemConfigController::onInit()
{
    Controller::onInit();
    isLoading = true;
    apiUrlInput = apiUrl();
    checkingClientAPI();
    isLoading = false;
}

void SystemConfigController::onClose()
{
    // A scan cut short by the wizard going away must not keep the landing screen up.
    if (m_scanning && appController)
        appController->isCheckingClientAPI = false;
    Controller::onClose();
}

QString SystemConfigController::serverAddress(const QString &host)
{
    return QStringLiteral("http://%1:%2/api/").arg(host).arg(scanPort);
}

QStringList SystemConfigController::stepTitleKeys()
{
    return { QStringLiteral("api_url"), QStringLiteral("station_config"), QStringLiteral("verify"),
        QStringLiteral("done") };
}

void SystemConfigController::checkingClientAPI()
{
    isLoading = true;
    appController->isCheckingClientAPI = true;
    ipAddresses = QStringList();

    QString own;
    const auto addresses = locator().get<INetworkProbe>().localIPv4Addresses();
    if (!addresses.isEmpty())
        own = addresses.first().toString();
    // An address "a.b.c.20" gives "a.b.c". Without a usable IPv4 address no scan starts, so both
    // flags have to be lowered right here.
    const QString subnet = subnet_scanner::subnetOf(own);
    if (own.isEmpty() || subnet.isEmpty()) {
        appController->isCheckingClientAPI = false;
        isLoading = false;
        return;
    }
    // The task is not awaited: a QCoro task starts at once and runs on after the returned object
    // is dropped. Its strings are passed by value because they must outlast this call.
    scanAndPropose(own, subnet);
}

QCoro::Task<void> SystemConfigController::scanAndPropose(QString ownAddress, QString subnet)
{
    QPointer<SystemConfigController> self(this);
    // Stays true until the proposed step 0 has ended too, so that onClose lowers the landing flag
    // during either wait.
    m_scanning = true;
    auto scanning = subnet_scanner::scan(&locator().get<INetworkProbe>(), subnet, scanPort, scanTimeout);
    const QStringList found = co_await std::move(scanning);
    if (!self)
        co_return;
    ipAddresses = found;

    // The station's own address wins even among several hosts: own "a.b.c.5" with "a.b.c.9" and
    // "a.b.c.5" found proposes localhost. Without it a single host is proposed; none or several
    // leave the choice to the user.
    std::optional<QString> proposal;
    if (found.contains(ownAddress))
        proposal = serverAddress(QStringLiteral("localhost"));
    else if (found.size() == 1)
        proposal = serverAddress(found.first());
    if (proposal) {
        apiUrl = proposal;
        // stepZeroAddress returns this value when it is set, so this line is what makes step 0
        // check the proposal.
        apiUrlInput = proposal;
        // Step 0 runs with the proposal while the landing screen still covers the wizard.
        auto next = onStepperNext();
        co_await std::move(next);
        if (!self)
            co_return;
    }
    m_scanning = false;
    if (appController)
        appController->isCheckingClientAPI = false;
    isLoading = false;
}

QString SystemConfigController::stepZeroAddress() const
{
    // The typed-address field starts with the loopback address: untouched, it is what is checked.
    if (!apiUrlInput && !isShowingFoundServers())
        return apiUrlText();
    // Empty when the found servers are shown and none has been picked yet.
    return apiUrlInput.value_or(QString());
}

QCoro::Task<void> SystemConfigController::onStepperNext()
{
    // One step at a time: a second press while a step talks to the server is ignored.
    if (m_stepping)
        co_return;
    QPointer<SystemConfigController> self(this);
    m_stepping = true;
    isLoading = true;
    auto running = runStep(currentStep());
    const bool passed = co_await std::move(running);
    if (!self)
        co_return;
    // Lowered whether the step passed or not. A failed step leaves currentStep as it is, so the
    // next press runs the same step again.
    m_stepping = false;
    if (passed) {
        // Steps 0 to 2 move on by one; passing step 3 leaves currentStep at 3 and raises
        // isFinished.
        if (currentStep() < kLastStep)
            currentStep = currentStep() + 1;
        else
            isFinished = true;
    }
    isLoading = false;
}

QCoro::Task<bool> SystemConfigController::runStep(int step)
{
    QPointer<SystemConfigController> self(this);
    switch (step) {
    case 0: {
        const QString address = stepZeroAddress();
        App::localApi = address;
        apiUrl = address;
        // The choices came from the data fetched before this run, so step 1 has to be made again
        // after step 0, even when the same address is checked.
        selectedOutlet = std::nullopt;
        selectedStation = std::nullopt;
        auto check = appService.isAPIURL(address);
        const bool reachable = co_await std::move(check);
        if (!self)
            co_return false;
        if (!reachable) {
            warn(QStringLiteral("invalid_local_api_url_connection"));
            co_return false;
        }
        auto sync = appService.getRemoteData(address);
        const bool synced = co_await std::move(sync);
        if (!self || !synced)
            co_return false;
        // Read only after the fetch has succeeded; step 1 takes the branch id from the same
        // static.
        businessBranch = App::businessBranch;
        co_return true;
    }
    case 1: {
        if (!selectedOutlet()) {
            warn(QStringLiteral("please_choose_an_outlet"));
            co_return false;
        }
        if (!selectedStation()) {
            warn(QStringLiteral("please_choose_a_station"));
            co_return false;
        }
        App::currentOutlet = *selectedOutlet();
        App::currentStation = *selectedStation();
        // Held in memory only until step 2 writes it; passing this step again replaces the whole
        // setting.
        MachineSettingModel setting;
        setting.local_api = apiUrl().value_or(QString());
        setting.business_branch_id = App::businessBranch.id;
        setting.outlet_id = selectedOutlet()->id;
        setting.station_id = selectedStation()->id;
        App::machineSetting = setting;
        co_return true;
    }
    case 2: {
        // The server is told first and the disk written second. When the write fails the step
        // fails, and a repeat sends the mark again before it writes.
        auto mark = appService.onUpdateStationIsConfig();
        const bool marked = co_await std::move(mark);
        if (!self)
            co_return false;
        if (!marked) {
            warn(QStringLiteral("station_configuration_cannot_update_status"));
            co_return false;
        }
        // Filled by step 1; the dereference below needs this test.
        if (!App::machineSetting)
            co_return false;
        const QString cipher
            = locator().get<IAESSecurityService>().encryptText(json::dump(App::machineSetting->toJson()));
        // The server already counts the station as configured: a setting that did not reach the disk
        // must not be reported as done.
        if (!appController->appConfig.write(QStringLiteral("_machine"), Json(cipher.toStdString()))) {
            App::error(
                translate(QStringLiteral("error")), translate(QStringLiteral("save_data_fail_please_try_again")));
            co_return false;
        }
        co_return true;
    }
    default:
        co_return true;
    }
}

void SystemConfigController::onStepperCancel()
{
    if (currentStep() > 0)
        currentStep = currentStep() - 1;
}

QCoro::Task<void> SystemConfigController::onDonePressed(std::function<void(bool)> onFinished)
{
    QPointer<SystemConfigController> self(this);
    auto last = onStepperNext();
    co_await std::move(last);
    if (!self)
        co_return;
    // Reports false while the last step has not passed, which includes a call ignored because
    // another step is running. A destroyed controller calls nothing back.
    if (onFinished)
        onFinished(isFinished());
}

void SystemConfigController::_onOutletSelecteChanged(const OutletModel &outlet)
{
    selectedOutlet = outlet;
    // The former station came from the former outlet's list; keeping it would let step 1 pair it
    // with the new outlet.
    selectedStation = std::nullopt;
}

void SystemConfigController::_onStationSelecteChanged(const StationModel &station)
{
    selectedStation = station;
}

void SystemConfigController::onScanModeChanged(bool on)
{
    isScanMode = on;
}

void SystemConfigController::onApiUrlTextChanged(const QString &text)
{
    apiUrlText = text;
    apiUrlInput = text;
}

void SystemConfigController::onApiUrlSelected(const QString &address)
{
    // Only the address that step 0 will check changes; the text of the typed-address field stays.
    apiUrlInput = address;
}

bool SystemConfigController::isShowingFoundServers() const
{
    // Scan mode with an empty list counts as typed entry, so a scan that found nothing still
    // leaves a way to give an address.
    return isScanMode() && !ipAddresses().isEmpty();
}

std::vector<StationModel> SystemConfigController::stationChoices() const
{
    std::vector<StationModel> out;
    if (!selectedOutlet() || !selectedOutlet()->stations)
        return out;
    for (const StationModel &s : *selectedOutlet()->stations) {
        if (!s.is_already_config)
            out.push_back(s);
    }
    return out;
}
