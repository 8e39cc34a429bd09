/*
 * Keeps the home screen's view of the server connection and of the open working day and cashier
 * shift. A page subscribes with streamHome, which runs one shared loop: each pass tests the
 * server, reloads the period if it answers, emits an event, then waits a second. What a reload
 * finds is written both to this controller's observables and to the static values in App, so the
 * two must change together. The coroutines hold a QPointer to the controller and test it after a
 * wait before they touch members, since signing out can remove it meanwhile.
 */
#include "core/controllers/home_controllers/home_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/app_controller/window_menu.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/reads/open_period.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "core/writes/kept_period_posts.h"

#include <chrono>

HomeController::HomeController()
    : appController(Registry::instance().put<AppController>()), historyService(locator().get<IHistoryService>()),
      refreshController(new RefreshController(this))
{
    // Signing out starts the next user with a fresh home controller.
    connect(appController, &AppController::loggedOut, this, [] { Registry::instance().remove<HomeController>(); });
}

HomeController::~HomeController() = default;

void HomeController::onInit()
{
    Controller::onInit();
    if (App::isWindows())
        isWindowsPlatform = true;
    popupMenuItems = window_menu::items();
    // The task is not awaited: it runs up to its first suspension and onInit goes on, so the lists
    // may still be loading when the next step starts.
    onLoadDefaultData();
    // A start or close kept with its answer lost whose page can no longer open is settled here, and told.
    kept_period_posts::settleAtOpening();
}

// Zero listeners makes a running loop end at its next check, and m_closed keeps a late streamHome
// call from starting it again.
void HomeController::onClose()
{
    m_closed = true;
    m_streamListeners = 0;
    Controller::onClose();
}

// A failed shift list is reported but doesn't stop the customer groups from being loaded. The
// result is false when the groups fail or the controller is gone.
QCoro::Task<bool> HomeController::onLoadDefaultData()
{
    QPointer<HomeController> self(this);
    ILoadDataService &loader = locator().get<ILoadDataService>();
    auto shifts = loader.getShiftList();
    const bool shiftsLoaded = co_await shifts;
    if (!self)
        co_return false;
    if (!shiftsLoaded) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_load_list_of_shift_name")));
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
        co_await pause;
        if (!self)
            co_return false;
    }
    auto groups = loader.getCustomerGroupList();
    const bool groupsLoaded = co_await groups;
    if (!self)
        co_return false;
    if (!groupsLoaded) {
        App::error(
            translate(QStringLiteral("error")), translate(QStringLiteral("system_cannot_load_customer_group_list")));
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
        co_await pause;
        co_return false;
    }
    co_return true;
}

// Listeners are counted, so several subscribers share one loop. With two of them, one cancel
// leaves the count at 1 and the loop goes on.
void HomeController::streamHome()
{
    if (m_closed)
        return;
    ++m_streamListeners;
    if (!m_streamRunning)
        runStreamHome();
}

void HomeController::cancelStreamHome()
{
    // The count may already be zero after onClose. Below zero it would miss the loop's test for
    // exactly 0, and the loop would not end.
    if (m_streamListeners > 0)
        --m_streamListeners;
}

QCoro::Task<void> HomeController::runStreamHome()
{
    QPointer<HomeController> self(this);
    // Set before the first suspension, so a second streamHome call meanwhile only raises the
    // count. Every exit on a living controller resets it, or no later subscriber could start the
    // loop.
    m_streamRunning = true;
    for (;;) {
        auto pass = statusPass();
        co_await pass;
        if (!self)
            co_return;
        Q_EMIT streamHomeEvent(1);
        // A slot connected to the event may delete the controller or unsubscribe, so both are
        // tested again before going on.
        if (!self)
            co_return;
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
        isLoading = false;
        auto wait = clock_source::current().sleep(std::chrono::seconds(1));
        co_await wait;
        if (!self)
            co_return;
        // Nobody listens any more (page closed, signed out): no further call to the server.
        if (m_streamListeners == 0) {
            m_streamRunning = false;
            co_return;
        }
    }
}

// One check shared by the loop and onRefresh. isLostConnection goes back to false only after the
// reload has ended, so the period is brought up to date first.
QCoro::Task<void> HomeController::statusPass()
{
    QPointer<HomeController> self(this);
    auto test = isClientAPIWork();
    const bool answers = co_await test;
    if (!self)
        co_return;
    if (answers) {
        auto reload = onInitState();
        co_await reload;
        if (!self)
            co_return;
        isLostConnection = false;
    } else {
        // No answer is not a closed period: the day and shift stay held, so no page holding what the cashier keyed
        // is left for it and a save checks the period it goes into on the server. Only a read that finds them
        // closed clears them.
        isLostConnection = true;
    }
}

// Runs a pass of its own at once, beside the loop if that is running, and shows isLoading for its
// duration.
QCoro::Task<void> HomeController::onRefresh()
{
    QPointer<HomeController> self(this);
    isLoading = true;
    auto pass = statusPass();
    co_await pass;
    if (!self)
        co_return;
    isLoading = false;
    refreshController->loadComplete();
    refreshController->refreshCompleted();
}

// No member is used after the wait, so this coroutine needs no check that the controller still
// exists.
QCoro::Task<bool> HomeController::isClientAPIWork()
{
    auto check = API::CHECK_URL(App::localApi);
    const GETResponse r = co_await check;
    co_return r.isSuccess;
}

// The SHIFT_MGR feature decides how the period is read. The result is true whatever the read
// found; callers look at the observables for the outcome.
QCoro::Task<bool> HomeController::onInitState()
{
    QPointer<HomeController> self(this);
    if (App::systemHasFeature(QStringLiteral("SHIFT_MGR"))) {
        auto reload = reloadShiftManaged();
        co_await reload;
    } else {
        auto check = _onCheckWorkingDay();
        co_await check;
    }
    co_return true;
}

QCoro::Task<void> HomeController::reloadShiftManaged()
{
    QPointer<HomeController> self(this);
    // The station is copied before the wait, so the read and the order station test below use the
    // same settings even if they change meanwhile.
    const StationModel station = appController->station();
    const bool orderStation = station.is_order_station.value_or(false);
    auto read = open_period::openWorkingDay(station);
    const server_read::Answer<WorkingDayModel> open = co_await read;
    if (!self)
        co_return;
    // A read that failed or could not be read keeps what the last read found; only a read that finds no open day
    // clears it.
    if (!open.read)
        co_return;
    // Set before the test for a day, because finding no open day is an answer too.
    // isCashierShiftFoundClosed depends on this flag to tell a closed shift from one not read yet.
    m_periodRead = true;
    const std::optional<WorkingDayModel> &day = open.found;
    if (!day) {
        onSetNullData();
        co_return;
    }

    App::currentWorkingDay = *day;
    workingDay = day;
    isWorkingDayOpened = true;

    // A missing list says nothing about shifts, so the held shift stays. An empty list says there
    // are none, and the shift is cleared while the day stays open.
    if (!day->cashier_shifts)
        co_return;
    const std::vector<CashierShiftModel> &shifts = *day->cashier_shifts;
    if (shifts.empty()) {
        App::leavePeriod();
        App::currentCashierShift = CashierShiftModel {};
        cashierShift = std::nullopt;
        isCashierShiftOpened = false;
        co_return;
    }
    for (const CashierShiftModel &shift : shifts) {
        // Only an explicit false counts as open; a shift whose is_closed has no value is passed
        // over like a closed one. The first open shift is taken.
        if (shift.is_closed != false)
            continue;
        if (orderStation) {
            // An order station works in the cash drawer of the open shift.
            appController->station.update([&](StationModel &s) {
                s.cash_drawer_id = shift.cash_drawer_id;
                s.cash_drawer_name = shift.cash_drawer_name;
            });
            // The drawer is written to the App copy of the station as well, so it matches the one
            // held by appController.
            App::currentStation.cash_drawer_id = shift.cash_drawer_id;
            App::currentStation.cash_drawer_name = shift.cash_drawer_name;
        }
        App::currentCashierShift = shift;
        cashierShift = shift;
        isCashierShiftOpened = true;
        break;
    }
}

// Used when the SHIFT_MGR feature is off. No answer keeps the held state. With an answer, a
// missing day or shift becomes an empty model, so both observables hold a value, and both flags
// turn true.
QCoro::Task<void> HomeController::_onCheckWorkingDay()
{
    QPointer<HomeController> self(this);
    auto check = App::onCheckWorkingDay();
    const std::optional<CheckWorkingDayModel> answer = co_await check;
    if (!self || !answer)
        co_return;
    m_periodRead = true;
    cashierShift = answer->cashier_shift.value_or(CashierShiftModel {});
    workingDay = answer->working_day.value_or(WorkingDayModel {});
    isWorkingDayOpened = true;
    isCashierShiftOpened = true;
}

// Drops the day and shift from App and from the observables in one go. m_periodRead is left alone,
// so after a successful read isCashierShiftFoundClosed turns true.
void HomeController::onSetNullData()
{
    App::leavePeriod();
    App::currentCashierShift = CashierShiftModel {};
    App::currentWorkingDay = WorkingDayModel {};
    workingDay = std::nullopt;
    cashierShift = std::nullopt;
    isWorkingDayOpened = false;
    isCashierShiftOpened = false;
}

void HomeController::openRoute(const QString &route, QVariantMap args)
{
    if (!ui_port::isInstalled())
        return;
    ui_port::get().navigate(route, std::move(args));
}
