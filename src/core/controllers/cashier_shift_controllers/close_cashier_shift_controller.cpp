// The close-shift page's start, the count per currency, the deposit and leaving the page.

#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/extensions/amount_parsing.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/app_service/i_app_service.h"

#include <algorithm>

namespace {
// The recount check in storeCount compares rows by this same text, written out there as a literal;
// the two have to stay equal.
const QString kClosedAmount = QStringLiteral("Closed Amount");
} // namespace

CloseCashierShiftController::CloseCashierShiftController()
    : homeController(Registry::instance().put<HomeController>()), appService(locator().get<IAppService>())
{
    // Both start their own loading when they come up here; what this page brings up, it takes down.
    cashDrawerController = Registry::instance().hold<CashDrawerController>(this);
    pendingOrderController = Registry::instance().hold<PendingOrderController>(this);
}

void CloseCashierShiftController::onInit()
{
    Controller::onInit();
    // Set before start(), because onInitState copies the name into the shift's closed_by.
    closedByName = App::orSignedIn(App::cashDrawerUserName);
    popupMenuItems = App::windowTaskBar();
    start();
}

// Runs the first load and only then lowers isLoading, which begins as true; until that moment
// onOffShiftPressed turns the close away.
QCoro::Task<void> CloseCashierShiftController::start()
{
    QPointer<CloseCashierShiftController> self(this);
    auto load = onInitState();
    co_await load;
    if (self)
        isLoading = false;
}

// Reads the drawer first, so that the balance is there when updateTotals compares it at the end.
// In between it builds one zero row per currency and the page's own copy of the open shift.
// Running it again replaces the rows, and with them whatever was typed.
QCoro::Task<void> CloseCashierShiftController::onInitState()
{
    QPointer<CloseCashierShiftController> self(this);
    if (cashDrawerController) {
        auto read = cashDrawerController->onInitState();
        co_await read;
        if (!self)
            co_return;
    }

    const std::optional<WorkingDayModel> day = homeController ? homeController->workingDay() : std::nullopt;
    const std::optional<CashierShiftModel> held = homeController ? homeController->cashierShift() : std::nullopt;

    std::vector<CurrencyModel> currencies = App::currencyList;
    // A missing sort counts as 0, and the stable sort leaves currencies with equal values in the
    // order of App::currencyList. Row indexes passed in by the page refer to this sorted order.
    std::stable_sort(currencies.begin(), currencies.end(),
        [](const CurrencyModel &a, const CurrencyModel &b) { return a.sort.value_or(0) < b.sort.value_or(0); });
    std::vector<CashDrawerAmountModel> rows;
    for (const CurrencyModel &currency : currencies) {
        CashDrawerAmountModel row;
        row.id = uuid::kEmpty;
        if (day) {
            row.working_day_id = day->id;
            row.business_branch_id = day->business_branch_id;
            row.outlet_id = day->outlet_id;
            row.cash_drawer_id = day->cash_drawer_id;
        }
        row.cashier_shift_id = held ? held->id : std::nullopt;
        row.created_date = clock_source::now();
        row.last_modified_date = row.created_date;
        row.currency_id = currency.id;
        row.currency_name = currency.currency_name_en;
        row.format = currency.currency_format;
        row.exchange_rate = currency.exchange_rate;
        row.transaction_type_name = kClosedAmount;
        row.amount = 0.0;
        row.base_currency_amount = 0.0;
        row.multiplier_value = 0;
        rows.push_back(row);
    }
    closedAmounts = rows;

    std::optional<CashierShiftModel> copy;
    if (held) {
        // The page works on a copy: onDialogConfirmSave marks it closed and sets its amount and
        // note before the server has answered, and the home controller's open shift must not
        // change with it. If the JSON round trip fails, a plain copy serves.
        try {
            copy = CashierShiftModel::fromJson(held->toJson());
        } catch (const JsonError &) {
            copy = *held;
        }
        copy->closed_date = clock_source::now();
        copy->closed_by = closedByName;
        if (homeController && homeController->appController) {
            const StationModel station = homeController->appController->station();
            copy->closed_station_id = station.id;
            copy->closed_station_name_en = station.station_name_en;
            copy->closed_station_name_kh = station.station_name_kh;
        }
        noteText = copy->close_note.value_or(QString());
    } else {
        // With no open shift the page still loads, but cashierShift stays empty and
        // onOffShiftPressed answers with a warning.
        noteText = QString();
    }
    // Two holders of one text: note is the observable the page shows, noteText the latest typed
    // text, which the close saves.
    note = noteText;
    cashierShift = copy;
    updateTotals();
}

double CloseCashierShiftController::getTotalBalance() const
{
    return cashDrawerController ? cashDrawerController->getTotalCurrentBalance().total : 0.0;
}

// Sums the rows' main-currency amounts and sets them against the drawer's balance. Rows worth 100
// and 25 give a total of 125; with a balance of 130 the difference is -5, a short drawer.
void CloseCashierShiftController::updateTotals()
{
    // A stored count keeps the difference it was stored with: the balance read since includes it.
    if (isClosedAmountStored()) {
        totalAmount = m_storedTotal;
        differentialAmount = storedDifference();
        return;
    }
    double total = 0.0;
    for (const CashDrawerAmountModel &row : closedAmounts())
        total += row.base_currency_amount.value_or(0.0);
    totalAmount = total;
    // The count and the balance as the page shows them, to the cent a drawer can be counted to: the difference shown,
    // decided over or short and posted, is the one they give.
    differentialAmount = money_precision::shownDifferenceInMain(total, getTotalBalance());
}

// Both typing and the keypad end here, so the stored-count lock and the conversion hold for
// either. Empty or unparsable text counts as 0, while amount_text keeps exactly what was entered.
void CloseCashierShiftController::applyAmount(int row, const QString &text)
{
    // The count the server stored is the one the shift closes with.
    if (isClosedAmountStored())
        return;
    std::vector<CashDrawerAmountModel> &rows = closedAmounts.raw();
    // The keypad answers later with an index taken when it was opened, so the range is checked
    // here as well as there.
    if (row < 0 || row >= int(rows.size()))
        return;
    CashDrawerAmountModel &r = rows[size_t(row)];
    r.amount_text = text;
    const std::optional<double> value = text.isEmpty() ? std::nullopt : amount_parsing::parseDecimal(text);
    r.amount = value.value_or(0.0);
    // A currency without a usable rate adds nothing; the close then refuses it.
    r.base_currency_amount = amount_parsing::toBaseAmount(*r.amount, r.exchange_rate);
    updateTotals();
    // Comes after updateTotals, so whoever reacts to the changed rows finds totals that already
    // include them.
    closedAmounts.refresh();
}

void CloseCashierShiftController::onCurrencyValueChanged(int row, const QString &text)
{
    applyAmount(row, text);
}

void CloseCashierShiftController::onKeypadIconPress(int row)
{
    const std::vector<CashDrawerAmountModel> &rows = closedAmounts();
    if (row < 0 || row >= int(rows.size()))
        return;
    const CashDrawerAmountModel &r = rows[size_t(row)];
    const double amount = r.amount.value_or(0.0);
    // A zero amount opens the keypad empty, so the cashier need not delete a 0 first.
    const QString start = amount == 0.0 ? QString() : amount_parsing::decimalText(amount);
    QPointer<CloseCashierShiftController> self(this);
    // The callback captures the row's index, not the reference r: the vector may be replaced while
    // the keypad is open, and the page may be gone.
    appService.onKeyboardShow(
        r.currency_name.value_or(QString()),
        [self, row](const QString &text) {
            if (self)
                self->applyAmount(row, text);
        },
        start, true);
}

void CloseCashierShiftController::onKeyboardIconPressed(const QString &title)
{
    // Typing in the field changes only noteText, so note is brought level first; otherwise the
    // keyboard would open with an older text.
    note = noteText;
    QPointer<CloseCashierShiftController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &text) {
            if (!self)
                return;
            self->note = text;
            self->noteText = text;
        },
        note());
}

void CloseCashierShiftController::onCloseNoteValueChanged(const QString &text)
{
    noteText = text;
}

void CloseCashierShiftController::onAddCashDrawerAmount()
{
    if (!cashDrawerController)
        return;
    QPointer<CloseCashierShiftController> self(this);
    // Cash leaves the drawer; the dialog applies its own guard.
    cashDrawerController->onAddCashDrawerAmount(cash_drawer::cashDeposit, -1, [self](bool saved) {
        // A dialog that ends without saving has not moved the balance, so nothing is read again.
        if (self && saved)
            self->updateBaseCurrencyAmount();
    });
}

// Reads the drawer's balance again and keeps the typed count. While it runs, isLoading makes
// onOffShiftPressed and countAndConfirm refuse; countAndConfirm itself awaits it before asking for
// confirmation, so the figure confirmed rests on a new read.
QCoro::Task<void> CloseCashierShiftController::updateBaseCurrencyAmount()
{
    QPointer<CloseCashierShiftController> self(this);
    isLoading = true;
    if (cashDrawerController) {
        auto read = cashDrawerController->onInitState();
        co_await read;
        if (!self)
            co_return;
    }
    // Only the balance side moves: a count of 500 against 480 is 20 over, and once a deposit of 30
    // has taken the balance to 450 it is 50 over.
    updateTotals();
    isLoading = false;
}

QCoro::Task<void> CloseCashierShiftController::onPendingOrderPressed()
{
    QPointer<CloseCashierShiftController> self(this);
    auto shown = pending_order_routes::openUntilLeft();
    co_await shown;
    if (!self)
        co_return;
    auto reread = onBackInView();
    co_await reread;
}

QCoro::Task<void> CloseCashierShiftController::onBackInView()
{
    // A close on its way holds the figures it compared; a stored count keeps the difference it was stored with.
    if (m_saving)
        co_return;
    QPointer<CloseCashierShiftController> self(this);
    if (pendingOrderController) {
        auto pending = pendingOrderController->onInitState();
        co_await pending;
        // Checked a second time because a close may have begun while the pending orders were being
        // read. Going on would recompute the difference under it and lower the isLoading it had
        // raised.
        if (!self || m_saving)
            co_return;
    }
    auto balance = updateBaseCurrencyAmount();
    co_await balance;
}

void CloseCashierShiftController::onCancelPressed()
{
    if (ui_port::isInstalled()) {
        IUi &ui = ui_port::get();
        // Snackbar and dialog are dismissed before back(), so neither is left standing over the
        // page returned to.
        if (ui.hasQueuedSnackbars())
            ui.closeCurrentSnackbar();
        if (ui.isDialogOpen())
            ui.closeDialog();
        ui.back();
    }
    // Kept as the last step, since the controller may not outlive its removal; it also runs when
    // no UI is installed.
    Registry::instance().remove<CloseCashierShiftController>();
}

void CloseCashierShiftController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}
