// The cash drawer's start, its load and its totals.

#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/reads/drawer_statement.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>
#include <chrono>

namespace {
// The first currency flagged as main, or null when there is none. The pointer leads into
// App::currencyList, so use it at once and do not keep it across a wait.
const CurrencyModel *mainCurrency()
{
    for (const CurrencyModel &c : App::currencyList) {
        if (c.is_main == true)
            return &c;
    }
    return nullptr;
}
} // namespace

CashDrawerController::CashDrawerController()
    : appService(locator().get<IAppService>())
{
}

void CashDrawerController::onInit()
{
    Controller::onInit();
    start();
}

// onInit does not wait for this task, so the controller can be destroyed during either wait; self
// is tested after each one before a member is touched. isLoading falls only after the first read
// has ended, whether or not it succeeded.
QCoro::Task<void> CashDrawerController::start()
{
    QPointer<CashDrawerController> self(this);
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
    co_await pause;
    if (!self)
        co_return;
    App::authUserName = QString();
    auto load = onInitState();
    co_await load;
    if (!self)
        co_return;
    popupMenuItems = App::windowTaskBar();
    isLoading = false;
}

QCoro::Task<void> CashDrawerController::onInitState()
{
    auto load = getCashDrawerAmountInfo();
    co_await load;
}

// Replaces the list in either case, whereas readStatementAgain keeps the old one on failure. An
// unset working day or shift id is passed on as an empty string.
QCoro::Task<void> CashDrawerController::getCashDrawerAmountInfo()
{
    QPointer<CashDrawerController> self(this);
    auto read = drawer_statement::read(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    std::optional<drawer_statement::Rows> rows = co_await read;
    if (!self)
        co_return;
    // A statement that could not be read shows no movement rather than part of one.
    m_statementRead = rows.has_value();
    // Set after m_statementRead, so that whoever reacts to the new list already finds the matching
    // flag.
    cashDrawerAmountInfos = rows ? std::move(*rows) : drawer_statement::Rows {};
}

// A failed read leaves both the list and m_statementRead as they were. False can also mean that
// the controller is gone, so a caller must check that before using its members.
QCoro::Task<bool> CashDrawerController::readStatementAgain()
{
    QPointer<CashDrawerController> self(this);
    auto read = drawer_statement::read(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    std::optional<drawer_statement::Rows> rows = co_await read;
    if (!self || !rows)
        co_return false;
    m_statementRead = true;
    cashDrawerAmountInfos = std::move(*rows);
    co_return true;
}

// Adds up the base-currency amounts of the rows whose type is spelled exactly so, ignoring their
// multiplier: "Cash Out" rows of 5 and 3 give 8, not -8. An empty list gives no symbol, while a
// list that merely lacks the type gives 0 with the main currency's symbol.
CashDrawerAmountData CashDrawerController::totalData(const QString &transactionType) const
{
    const std::vector<CashDrawerAmountInfoModel> &rows = cashDrawerAmountInfos();
    if (rows.empty())
        return {};
    CashDrawerAmountData data;
    const CurrencyModel *main = mainCurrency();
    std::optional<QString> symbol;
    for (const CashDrawerAmountInfoModel &row : rows) {
        if (row.transaction_type != transactionType)
            continue;
        data.total += row.base_currency_amount.value_or(0.0);
        // The first matching row in the main currency supplies the symbol, even an empty one. The
        // row's id must be set, since two unset ids would compare equal.
        if (main && !symbol && row.currency_id && row.currency_id == main->id)
            symbol = row.currency_symbol.value_or(QString());
    }
    if (main)
        data.symbol = symbol ? *symbol : main->symbol.value_or(QString());
    return data;
}

CashDrawerAmountData CashDrawerController::getTotalStartingAmount() const
{
    return totalData(cash_drawer::startingAmount);
}

CashDrawerAmountData CashDrawerController::getTotalCashIn() const
{
    return totalData(cash_drawer::cashIn);
}

CashDrawerAmountData CashDrawerController::getTotalCashOut() const
{
    return totalData(cash_drawer::cashOut);
}

CashDrawerAmountData CashDrawerController::getTotalCashCollected() const
{
    return totalData(cash_drawer::cashCollected);
}

CashDrawerAmountData CashDrawerController::getTotalCashDeposit() const
{
    return totalData(cash_drawer::cashDeposit);
}

CashDrawerAmountData CashDrawerController::getTotalExpense() const
{
    return totalData(cash_drawer::expense);
}

// Each row counts with its multiplier: 100 and 20 at 1 with 30 at -1 give 90. A row without a
// multiplier or base amount adds nothing. The symbol comes only from the first row in the main
// currency and stays empty without one.
CashDrawerAmountData CashDrawerController::getTotalCurrentBalance() const
{
    CashDrawerAmountData data;
    const CurrencyModel *main = mainCurrency();
    bool symbolFound = false;
    for (const CashDrawerAmountInfoModel &row : cashDrawerAmountInfos()) {
        data.total += row.base_currency_amount.value_or(0.0) * row.multiplier_value.value_or(0);
        if (main && !symbolFound && row.currency_id && row.currency_id == main->id) {
            data.symbol = row.currency_symbol.value_or(QString());
            symbolFound = true;
        }
    }
    return data;
}

void CashDrawerController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}
