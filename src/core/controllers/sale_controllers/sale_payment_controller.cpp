// The payment entry's start, its keypad, the totals it keeps, the removal of a payment and the amounts it
// shows in every currency.

#include "core/controllers/sale_controllers/sale_payment_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/sale_service/sale_surplus.h"

#include <QVariantList>
#include <algorithm>
#include <climits>
#include <functional>

namespace {

double orOne(std::optional<double> rate)
{
    return rate.value_or(1.0);
}

// A payment's amount in the main currency; a rate that cannot convert counts nothing.
double inMain(std::optional<double> amount, std::optional<double> rate)
{
    return amount_parsing::toBaseAmount(amount.value_or(0.0), rate ? rate : std::optional<double>(1.0));
}

bool hasCustomer(const SaleModel &bill)
{
    return !uuid::isEmpty(bill.customer_id.value_or(QString()));
}

// Every currency with its amount, ordered by `sort` (equal sorts keep the list's order).
QVariantList currencyRows(const std::function<double(const CurrencyModel &)> &amountIn)
{
    std::vector<CurrencyModel> currencies = App::currencyList;
    std::stable_sort(currencies.begin(), currencies.end(),
        [](const CurrencyModel &a, const CurrencyModel &b) { return a.sort.value_or(0) < b.sort.value_or(0); });
    QVariantList rows;
    for (const CurrencyModel &c : currencies) {
        QVariantMap row;
        row.insert(sale_payment_currency_sheet::argName, App::textTranslate(c.currency_name_en, c.currency_name_kh));
        row.insert(sale_payment_currency_sheet::argAmount, App::currencyFormat(c.id.value_or(0), amountIn(c)));
        rows.append(row);
    }
    return rows;
}

} // namespace

SalePaymentController::SalePaymentController() : saleController(Registry::instance().put<SaleController>())
{
}

void SalePaymentController::onInit()
{
    isFirstInput = true;
    onInitState();
    if (saleController)
        connect(&saleController->sale, &ObservableBase::changed, this, &SalePaymentController::onSaleChanged);
}

void SalePaymentController::onClose()
{
    // What the page entered and did not save is owed by nobody once it is left.
    if (saleController)
        saleController->endEnteredPayments();
}

void SalePaymentController::onSaleChanged()
{
    // Payments entered for one bill are never carried to another: a bill switched, the next bill after a paid one,
    // or the server's copy of a new bill taken in its place.
    if (saleController && saleController->billPostKey(saleController->sale()) != m_billKey) {
        isFirstInput = true;
        onInitState();
    }
}

void SalePaymentController::onInitState()
{
    if (!saleController)
        return;
    m_billKey = saleController->billPostKey(saleController->sale());
    saleController->payments = std::vector<SalePaymentModel> {};
    const bool customer = hasCustomer(saleController->sale());
    std::vector<PaymentTypeModel> offered;
    for (const PaymentTypeModel &type : App::paymentTypeList) {
        if (!type.is_credit || customer)
            offered.push_back(type);
    }
    // Types without a sort order go last.
    std::stable_sort(offered.begin(), offered.end(), [](const PaymentTypeModel &a, const PaymentTypeModel &b) {
        return a.sort_order.value_or(INT_MAX) < b.sort_order.value_or(INT_MAX);
    });
    paymentTypes = offered;
    const double balance = saleController->sale().get_balance();
    dueAmount = balance;
    surplusAmount = sale_surplus::toGiveBack(saleController->sale());
    saleController->paymentBalance = balance;
    paidAmount = 0.0;
    changeAmount = sale_surplus::givenBackInCash() ? surplusAmount() : 0.0;
    inputAmount = formattedRemaining();
}

double SalePaymentController::shownDueAmount() const
{
    if (!saleController)
        return money_precision::shownInMain(dueAmount());
    const double total = saleController->sale().get_total_amount();
    return money_precision::shownDifferenceInMain(total, total - dueAmount());
}

double SalePaymentController::shownPaidAmount() const
{
    return money_precision::shownInMain(paidAmount()) + money_precision::shownInMain(totalPaymentFeeAmount());
}

namespace {

// A difference the settle acts on, as the page shows it: the one its figures give, or the amount itself as shown
// when those figures hide it (paid in riel, 3.15 against 3.1549 shows the same 3.15 yet leaves a cent).
double shownOrOwn(double actedOn, double fromFigures)
{
    if (!money_precision::isPositiveInMain(actedOn))
        return 0.0;
    return money_precision::isPositiveInMain(fromFigures) ? fromFigures : money_precision::shownInMain(actedOn);
}

} // namespace

double SalePaymentController::shownRemainingAmount() const
{
    const double left = saleController ? saleController->paymentBalance() : 0.0;
    return shownOrOwn(left, money_precision::shownDifferenceInMain(shownDueAmount(), paidAmount()));
}

double SalePaymentController::shownChangeAmount() const
{
    const double surplus = sale_surplus::givenBackInCash() ? money_precision::shownInMain(surplusAmount()) : 0.0;
    return shownOrOwn(changeAmount(), money_precision::shownDifferenceInMain(paidAmount(), shownDueAmount()) + surplus);
}

QString SalePaymentController::formattedRemaining() const
{
    const double remaining = saleController ? saleController->paymentBalance() : 0.0;
    return App::numberFormat(remaining, QStringLiteral("#,###,##0.####"));
}

double SalePaymentController::readAmount(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(','));
    return amount_parsing::parseDecimal(cleaned).value_or(0.0);
}

void SalePaymentController::onKeypadPressed(const QString &key)
{
    if (isFirstInput)
        inputAmount = QString();
    if (key == QStringLiteral(".") && inputAmount().contains(QLatin1Char('.')))
        return;
    inputAmount = inputAmount() + key;
    isFirstInput = false;
}

void SalePaymentController::onKeypadClearPressed()
{
    inputAmount = formattedRemaining();
    isFirstInput = true;
}

void SalePaymentController::recomputeTotals()
{
    if (!saleController)
        return;
    double paid = 0.0;
    for (const SalePaymentModel &p : saleController->payments())
        paid += inMain(p.payment_amount, p.exchange_rate);
    paidAmount = paid;
    // Less than half a cent over is no change to give, only the noise of adding doubles. What the bill held beyond its
    // total is given back too, unless it is refunded the way it was paid.
    const double over = paid - dueAmount() + (sale_surplus::givenBackInCash() ? surplusAmount() : 0.0);
    changeAmount = money_precision::isPositiveInMain(over) ? over : 0.0;
    saleController->paymentBalance = std::max(0.0, dueAmount() - paid);
    inputAmount = formattedRemaining();
}

void SalePaymentController::onRemovePayment(int index)
{
    if (!saleController || index < 0 || index >= int(saleController->payments().size()))
        return;
    isFirstInput = true;
    inputAmount = QString();
    saleController->payments.update([index](std::vector<SalePaymentModel> &list) { list.erase(list.begin() + index); });
    recomputeTotals();
    recordChange();
    saleController->payments.refresh();
}

void SalePaymentController::recordChange()
{
    if (!saleController)
        return;
    // The change given is recorded once over the payments: the latest payments that give change carry it, each
    // at most its own amount, in its own currency; every other payment records none. What they cannot carry of a
    // surplus the bill held is recorded when it closes (sale_surplus).
    double left = changeAmount();
    std::vector<SalePaymentModel> &list = saleController->payments.raw();
    for (auto p = list.rbegin(); p != list.rend(); ++p) {
        const double own = inMain(p->payment_amount, p->exchange_rate);
        const double carried = sale_surplus::givesChange(*p) && left > 0 ? std::min(left, own) : 0.0;
        p->change_amount = carried * orOne(p->exchange_rate);
        left -= carried;
    }
}

double SalePaymentController::totalPaymentFeeAmount() const
{
    double total = 0.0;
    if (saleController) {
        for (const SalePaymentModel &p : saleController->payments())
            total += inMain(p.payment_fee_amount, p.exchange_rate);
    }
    return total;
}

std::vector<SalePaymentModel> SalePaymentController::getSalePaymentChange() const
{
    std::vector<SalePaymentModel> out;
    if (!saleController)
        return out;
    for (const SalePaymentModel &p : saleController->payments()) {
        if (p.is_deleted != true && p.change_amount.value_or(0.0) > 0)
            out.push_back(p);
    }
    return out;
}

namespace {

// The change in a currency as it is given, at the rates of the currency of the payment that gives it; what a bill
// held beyond its total, with no payment entered to give it, as from the main currency.
double changeIn(const CurrencyModel &currency, double change, const std::vector<SalePaymentModel> &givers)
{
    if (!(change > 0))
        return 0.0;
    return App::changeInCurrency(
        currency, change, givers.empty() ? App::mainCurrency().id : givers.front().currency_id);
}

} // namespace

QString SalePaymentController::getSecondCurrencyChange(const CurrencyModel &currency) const
{
    return App::currencyFormat(currency.id.value_or(0), changeIn(currency, changeAmount(), getSalePaymentChange()));
}

QString SalePaymentController::getRemainingInCurrency(const CurrencyModel &currency) const
{
    const double remaining = saleController ? saleController->paymentBalance() : 0.0;
    return App::currencyFormat(currency.id.value_or(0), remaining * orOne(currency.exchange_rate));
}

void SalePaymentController::onViewChangeAllCurrenciesPressed()
{
    if (!ui_port::isInstalled())
        return;
    const double change = changeAmount();
    const std::vector<SalePaymentModel> givers = getSalePaymentChange();
    QVariantMap args;
    args.insert(sale_payment_currency_sheet::argTitle, translate(QStringLiteral("change_amount")));
    args.insert(sale_payment_currency_sheet::argRows, currencyRows([&](const CurrencyModel &c) {
        return c.is_main == true ? shownChangeAmount() : changeIn(c, change, givers);
    }));
    ui_port::get().showBottomSheet(sale_payment_currency_sheet::changeName, args);
}

void SalePaymentController::onViewRemainingAllCurrenciesPressed()
{
    if (!ui_port::isInstalled())
        return;
    const double remaining = saleController ? saleController->paymentBalance() : 0.0;
    QVariantMap args;
    args.insert(sale_payment_currency_sheet::argTitle, translate(QStringLiteral("remaining_amount")));
    args.insert(sale_payment_currency_sheet::argRows, currencyRows([this, remaining](const CurrencyModel &c) {
        return c.is_main == true ? shownRemainingAmount() : remaining * orOne(c.exchange_rate);
    }));
    ui_port::get().showBottomSheet(sale_payment_currency_sheet::remainingName, args);
}

QCoro::Task<void> SalePaymentController::onSmallScreenClose()
{
    QPointer<SalePaymentController> self(this);
    co_await App::onCloseSnackBar();
    if (self && ui_port::isInstalled())
        ui_port::get().back();
}

void SalePaymentController::onKeyboardIconPressed(const QString &text)
{
    roomSearch = text;
    QPointer<SalePaymentController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &accepted) {
            if (self)
                self->roomSearch = accepted;
        },
        roomSearch());
}

QStringList SalePaymentController::visibleRooms(const QStringList &rooms) const
{
    QStringList shown;
    for (const QString &room : rooms) {
        if (room.contains(roomSearch()))
            shown.append(room);
    }
    return shown;
}
