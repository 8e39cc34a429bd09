// The home entries: who may act, whom they record, what they post and what they open.

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/app_controller/window_menu.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "core/models/table_models/table_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

// Only the exact text "1" counts as on. A setting that is missing compares unequal to it, so it
// reads as off, and so does a value such as "true".
bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// Besides the day and shift buttons this also decides whether onPOSTablePlanPressed insists on an
// open cashier shift.
bool shiftManaged()
{
    return App::systemHasFeature(QStringLiteral("SHIFT_MGR"));
}

// The username is optional in the model; a user without one gives an empty name rather than a
// failed access.
QString userName(const UserModel &user)
{
    return user.username.value_or(QString());
}

// The model and its name are two separate globals, so they must be set together. The
// afterAuthorized callbacks further down copy both and would otherwise record one user under
// another's name.
void actAsSignedIn()
{
    App::authUser = App::currentUser;
    App::authUserName = userName(App::currentUser);
}

// Takes translation keys, not finished text: both arguments go through translate before they are
// shown.
void warn(const QString &titleKey, const QString &messageKey)
{
    App::warning(translate(titleKey), translate(messageKey));
}

} // namespace

// --- visibility

bool HomeController::isStarttWorkingDayVisibled() const
{
    // Differs from isCloseWorkingDayVisibled only in its first term, so the start and close
    // buttons of the day are never visible together.
    return !isWorkingDayOpened() && shiftManaged() && !App::isOrderStation();
}

bool HomeController::isCloseWorkingDayVisibled() const
{
    return isWorkingDayOpened() && shiftManaged() && !App::isOrderStation();
}

bool HomeController::isStartCashierShiftVisibled() const
{
    // Whether a working day is open is not looked at here. The button can therefore show without
    // one, and onStartCashierShiftPressed then refuses the press with a warning.
    return !isCashierShiftOpened() && shiftManaged() && !App::isOrderStation();
}

bool HomeController::isCloseCashierShiftVisibled() const
{
    return isCashierShiftOpened() && shiftManaged() && !App::isOrderStation();
}

bool HomeController::isCashDrawerFeatureVisibled() const
{
    // Where shifts are managed the button shows even before a day or shift is open, and
    // onCashDrawerPressed explains what is still needed. Elsewhere both must be open already: with
    // the day open but no shift, the button stays hidden.
    return !App::isOrderStation() && (shiftManaged() || (isWorkingDayOpened() && isCashierShiftOpened()));
}

bool HomeController::isCouponVoucherVisibled() const
{
    return !App::isOrderStation() && App::systemHasFeature(QStringLiteral("CPV"));
}

bool HomeController::isExpenseVisibled() const
{
    return App::systemHasFeature(QStringLiteral("C_EXP")) && !App::isOrderStation();
}

bool HomeController::isParkVisibled() const
{
    // This button follows a setting, not a system feature as its neighbours do.
    return !App::isOrderStation() && settingIsOn(55);
}

bool HomeController::isCustomerDisplayVisibled() const
{
    // The platform test matches what the button starts: customerDisplayProgram names a Windows
    // .exe file.
    return App::systemHasFeature(QStringLiteral("CDS")) && isWindowsPlatform();
}

// --- the guard

QCoro::Task<bool> HomeController::runGuarded(EntryGuard guard)
{
    // The controller can be destroyed while the coroutine is suspended. The QPointer then turns
    // null, and no member may be touched after the await until it has been checked.
    QPointer<HomeController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;
    // The precondition comes before any change of user, so a refused press leaves the acting users
    // as they were. needs shows its own warning; the guard only passes the refusal on as false.
    if (guard.needs && !guard.needs())
        co_return false;
    // Every entry acts for the signed-in user first, whatever an earlier entry or user left behind; its own pair
    // follows.
    actAsSignedIn();
    // Runs after actAsSignedIn so that an entry can overrule what that has just set, as
    // onSettingPressed does when it clears the pair.
    if (guard.setActingUsers)
        guard.setActingUsers();

    // The callbacks are copied into the lambda because it may be called after this coroutine has
    // returned, when guard no longer exists. Their order matters: the acting users are settled
    // first, then the history is written, and the screen opens last and finds both done.
    auto proceed = [self, after = guard.afterAuthorized, history = guard.history, open = guard.open](bool authorised) {
        if (!self)
            return;
        if (authorised && after)
            after();
        if (history)
            history();
        if (open)
            open();
    };

    // Three ways lead on. With the setting on and an option given, App::authorized decides and
    // proceed(true) follows. With an option alone, or with the setting off, the permission is
    // checked. With no option the entry goes straight through. A settingId without an option has
    // no effect.
    if (guard.settingId && guard.option && settingIsOn(*guard.settingId)) {
        App::authorized([proceed] { proceed(true); }, *guard.option);
        // True means that needs let the press through, not that a screen has opened. A missing
        // permission below returns true as well.
        co_return true;
    }
    if (guard.option && !App::checkUserPermission(*guard.option))
        co_return true;
    // Without the authorisation step afterAuthorized is skipped, so the users chosen by
    // setActingUsers stay in place.
    proceed(false);
    co_return true;
}

// --- entries

QCoro::Task<void> HomeController::onStartWorkingDayPressed()
{
    // The open callback captures this QPointer rather than the raw pointer, since it may run once
    // the press is long over and the home screen gone.
    QPointer<HomeController> self(this);
    EntryGuard g;
    // When setting 8 is "1", starting a day goes through App::authorized; otherwise the permission
    // named by the option decides.
    g.settingId = 8;
    g.option = QStringLiteral("start_working_day");
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::startWorkingDay);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onCloseWorkingDayPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // A shift with a real id blocks the close; no shift, or one whose id is empty, lets it go on.
    // self is used unchecked here because runGuarded calls needs right after its own check, with
    // no suspension in between. The open callback may run later and so checks for itself.
    g.needs = [self] {
        const auto &shift = self->cashierShift();
        if (!shift || uuid::isEmpty(shift->id.value_or(QString())))
            return true;
        warn(QStringLiteral("close_working_day"),
            QStringLiteral("cashier_shift_still_opened_please_close_cashier_shift_to_continue"));
        return false;
    };
    g.settingId = 10;
    g.option = QStringLiteral("close_working_day");
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::closeWorkingDay);
    };
    auto run = runGuarded(std::move(g));
    // False means that a shift is still open or that the controller has gone, and then no backup
    // is requested. A user who lacks the permission still gets true. Nothing of the controller is
    // used after this await, so self needs no further check.
    const bool passed = co_await run;
    if (!passed)
        co_return;
    // The server backs its database up before the day closes, whatever the guard decided.
    API::POST(App::localApi, QStringLiteral("BackupDatabase"));
}

QCoro::Task<void> HomeController::onStartCashierShiftPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // A day object alone is not enough: its id must also be present and not the empty one.
    g.needs = [self] {
        const auto &day = self->workingDay();
        if (day && !uuid::isEmpty(day->id.value_or(QString())))
            return true;
        warn(QStringLiteral("start_cashier_shift"),
            QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue"));
        return false;
    };
    // Sets the starting value for the drawer's user. It stays when the guard only checks the
    // permission, and afterAuthorized replaces it when the entry went through App::authorized.
    g.setActingUsers = [] {
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = userName(App::currentUser);
    };
    g.settingId = 9;
    g.option = QStringLiteral("start_cashier_shift");
    // Reads App::authUser when it runs, not when the entry is pressed. If A is signed in and
    // App::authUser names B by then, the drawer's user changes from A to B.
    g.afterAuthorized = [] {
        App::cashDrawerUser = App::authUser;
        App::cashDrawerUserName = App::authUserName;
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::startCashierShift);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onCloseCashierShiftPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    g.needs = [self] {
        const auto &day = self->workingDay();
        if (day && day->id)
            return true;
        warn(QStringLiteral("close_cashier_shift"),
            QStringLiteral("there_is_no_working_day_open_please_close_working_day_to_continue"));
        return false;
    };
    g.setActingUsers = [] {
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = userName(App::currentUser);
    };
    g.settingId = 11;
    g.option = QStringLiteral("close_cashier_shift");
    // As at the start of a shift, the drawer's user becomes whoever App::authUser names after the
    // authorisation.
    g.afterAuthorized = [] {
        App::cashDrawerUser = App::authUser;
        App::cashDrawerUserName = App::authUserName;
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::closeCashierShift);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onCashDrawerPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // The day is tested before the shift, so with neither open the user sees one warning, and it
    // names the step that has to come first.
    g.needs = [self] {
        if (!self->isWorkingDayOpened()) {
            warn(QStringLiteral("cash_drawer"),
                QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue"));
            return false;
        }
        if (!self->isCashierShiftOpened()) {
            warn(QStringLiteral("cash_drawer"),
                QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue"));
            return false;
        }
        return true;
    };
    const auto signedIn = [] {
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = userName(App::currentUser);
    };
    g.setActingUsers = signedIn;
    g.settingId = 12;
    g.option = QStringLiteral("cash_drawer_management");
    // The authorising user lets the signed-in user in; the drawer still records the signed-in user.
    g.afterAuthorized = signedIn;
    // Written on both the authorised and the permitted path, just before the screen opens; a press
    // refused by needs or by the permission leaves no entry.
    g.history = [self] {
        if (self)
            self->historyService.viewCashDrawerSaveHistory();
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::cashDrawer);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onExpensePressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    g.needs = [self] {
        if (!self->isWorkingDayOpened()) {
            warn(QStringLiteral("expense"),
                QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue"));
            return false;
        }
        if (!self->isCashierShiftOpened()) {
            warn(QStringLiteral("expense"),
                QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue"));
            return false;
        }
        return true;
    };
    g.setActingUsers = [] {
        App::expenseUser = App::currentUser;
        App::expenseUserName = userName(App::currentUser);
    };
    g.settingId = 80;
    g.option = QStringLiteral("expense_management");
    // Unlike the cash drawer entry, an authorised expense is recorded under App::authUser and not
    // under the signed-in user.
    g.afterAuthorized = [] {
        App::expenseUser = App::authUser;
        App::expenseUserName = App::authUserName;
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::expense);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onReceiptPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // The order pair and the report pair are set together here and in afterAuthorized, so both
    // name the same user whichever path the guard takes.
    g.setActingUsers = [] {
        App::makeOrderUser = App::currentUser;
        App::makeOrderUserName = userName(App::currentUser);
        App::reportUser = App::currentUser;
        App::reportUserName = userName(App::currentUser);
    };
    g.settingId = 16;
    g.option = QStringLiteral("view_closed_reciept");
    g.afterAuthorized = [] {
        App::makeOrderUser = App::authUser;
        App::makeOrderUserName = App::authUserName;
        App::reportUser = App::authUser;
        App::reportUserName = App::authUserName;
    };
    g.history = [self] {
        if (self)
            self->historyService.viewCloseReceipt();
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::closeSale);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onItemParkPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // There is no acting pair of its own here: only the authUser pair is reset, by the guard
    // itself.
    g.settingId = 83;
    g.option = QStringLiteral("view_park_item");
    g.history = [self] {
        if (self)
            self->historyService.viewParkItem();
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::parkItem);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onOpenCashDrawerPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    g.settingId = 85;
    g.option = QStringLiteral("open_cashdrawer");
    // No route is opened. _onOpenCashDrawer does the work and writes the history itself, which is
    // why g.history stays unset; setting it too would record the press twice.
    g.open = [self] {
        if (self)
            self->_onOpenCashDrawer();
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

void HomeController::_onOpenCashDrawer()
{
    // A drawer that was never told to open must not pass for opened.
    PrintRequest::reportFailure(locator().get<ISaleService>().onOpenCashDrawer());
    historyService.openCashDrawerHistory();
}

QCoro::Task<void> HomeController::onReportPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    g.setActingUsers = [] {
        App::reportUser = App::currentUser;
        App::reportUserName = userName(App::currentUser);
    };
    // Without a settingId the guard never reaches App::authorized, so the permission alone decides
    // and an afterAuthorized callback would never run.
    g.option = QStringLiteral("view_report");
    g.history = [self] {
        if (self)
            self->historyService.viewReport();
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::report);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onCouponVoucherPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    g.option = QStringLiteral("cpv_management");
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::couponVoucher);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onCustomerPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // With neither option nor setting the guard asks for no permission. It still closes the snack
    // bar and makes the signed-in user the acting one.
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::customer);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

QCoro::Task<void> HomeController::onSettingPressed()
{
    QPointer<HomeController> self(this);
    EntryGuard g;
    // The guard has just put the signed-in user into this pair; clearing it here works only
    // because setActingUsers runs after that step. The settings screen thus opens with no acting
    // user.
    g.setActingUsers = [] {
        App::authUserName.clear();
        App::authUser = UserModel {};
    };
    g.open = [self] {
        if (self)
            self->openRoute(home_routes::setting);
    };
    auto run = runGuarded(std::move(g));
    co_await run;
}

// --- the sale entry

QCoro::Task<void> HomeController::onPOSTablePlanPressed()
{
    QPointer<HomeController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    // This entry does the guard's first steps itself, in another order: the acting user is reset
    // before the shift is checked, so even a refused press has changed it.
    actAsSignedIn();
    if (shiftManaged() && !isCashierShiftOpened()) {
        warn(QStringLiteral("pos"),
            QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue"));
        co_return;
    }
    // Must come after actAsSignedIn, because it copies the authUser pair set there.
    _onConfirmDiaglogCloseWorkingDay();

    // Read once and captured by value, so the screen is settled before any prompt appears and a
    // setting changed meanwhile does not alter it.
    const bool tableMode = settingIsOn(99);
    UiCallback go = [self, tableMode] {
        if (!self)
            return;
        if (tableMode)
            self->openRoute(home_routes::tablePlan);
        else
            self->_onSaleNotUseTable();
    };
    // The continuation is handed over instead of being run here, so the sale screen does not open
    // until the prompt has been answered.
    if (App::isConfirmCloseNextDate()) {
        // The prompt's "yes" closes it before running the continuation.
        locator().get<ISaleService>().onConfirmCloseWorkingDay(go);
        co_return;
    }
    go();
}

// Despite its name this shows no dialog and closes nothing: it makes the acting user the one who
// makes the orders.
void HomeController::_onConfirmDiaglogCloseWorkingDay()
{
    App::makeOrderUserName = App::authUserName;
    App::makeOrderUser = App::authUser;
}

void HomeController::_onSaleNotUseTable()
{
    if (App::saleTypeList.empty())
        return; // nothing to sell under: no screen to open
    // The sale type named by setting 100 wins if it matches exactly. Without the setting, or with
    // a name that is not in the list, the search ends at end() and the lowest sort_order is taken:
    // of 3, 1 and 2 the type with 1, and on a tie the earlier one in the list.
    const std::optional<QString> named = App::settingValue(100);
    auto saleType = std::find_if(App::saleTypeList.begin(), App::saleTypeList.end(),
        [&](const SaleTypeModel &t) { return named && t.sale_type_name == *named; });
    if (saleType == App::saleTypeList.end()) {
        // The list is known not to be empty here, so min_element returns a real element and
        // saleType can be dereferenced below.
        saleType = std::min_element(App::saleTypeList.begin(), App::saleTypeList.end(),
            [](const SaleTypeModel &a, const SaleTypeModel &b) { return a.sort_order < b.sort_order; });
    }
    TableModel table; // only "discount_type" = "Percent"
    QVariantMap args;
    // The arguments travel as text: table and saleType as JSON, the guest count as "0" and not as
    // a number.
    args.insert(QStringLiteral("saleId"), uuid::kEmpty);
    args.insert(QStringLiteral("table"), json::dump(table.toJson()));
    args.insert(QStringLiteral("saleType"), json::dump(saleType->toJson()));
    args.insert(QStringLiteral("guestCover"), QStringLiteral("0"));
    openRoute(home_routes::sale, args);
}

// --- window menu

QCoro::Task<void> HomeController::onPopupSelected(PopupMenuItemModel item)
{
    // An item without a key is passed on with an empty one. isLoading goes by address, so the
    // controller has to exist for as long as the task uses it.
    auto run = window_menu::onSelected(item.key.value_or(QString()), appController, &isLoading);
    co_await std::move(run);
}

QCoro::Task<void> HomeController::onReloadDataPressed()
{
    auto reload = window_menu::reloadData(appController, &isLoading);
    co_await std::move(reload);
}

QCoro::Task<void> HomeController::onUpdateDatabasePressed()
{
    auto update = window_menu::updateDatabase(appController, &isLoading);
    co_await std::move(update);
}

QT_WARNING_POP
