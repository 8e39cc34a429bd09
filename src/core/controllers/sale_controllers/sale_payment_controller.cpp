// The payment entry's start, its keypad, the totals it keeps, the removal of a payment and the amounts it
// shows in every currency.

#include "core/controllers/sale_controllers/sale_payment_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/money_precision.h"
#include "core/app/payment_basis.h"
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
    if (!saleController)
        return;
    if (saleController->billPostKey(saleController->sale()) != m_billKey) {
        isFirstInput = true;
        onInitState();
        return;
    }
    // The same bill changed under the page (read again after another station changed it): what it owes follows it,
    // the payments entered stay. What the cashier is keying stays too; an amount offered gives way to the new one.
    const SaleModel &bill = saleController->sale();
    const double due = bill.get_balance();
    const double surplus = sale_surplus::toGiveBack(bill);
    const double shownSurplus = sale_surplus::toldBack(bill);
    if (due == dueAmount() && surplus == surplusAmount() && shownSurplus == m_shownSurplus)
        return;
    const QString keyed = inputAmount();
    dueAmount = due;
    surplusAmount = surplus;
    m_shownSurplus = shownSurplus;
    recomputeTotals();
    if (!isFirstInput)
        inputAmount = keyed;
    saleController->payments.refresh();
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
    dueAmount = saleController->sale().get_balance();
    surplusAmount = sale_surplus::toGiveBack(saleController->sale());
    m_shownSurplus = sale_surplus::toldBack(saleController->sale());
    recomputeTotals();
}

double SalePaymentController::shownDueAmount() const
{
    if (!saleController)
        return money_precision::shownInMain(dueAmount());
    return payment_basis::dueOf(saleController->sale().get_total_amount(), dueAmount());
}

QString SalePaymentController::dueTitle() const
{
    const bool isTotal = !saleController
        || money_precision::sameAmount(
            shownDueAmount(), money_precision::shownInMain(saleController->sale().get_total_amount()));
    return translate(isTotal ? QStringLiteral("total_amount") : QStringLiteral("balance_due"));
}

double SalePaymentController::shownPaidAmount() const
{
    return m_figures.paid + money_precision::shownInMain(totalPaymentFeeAmount());
}

double SalePaymentController::shownRemainingAmount() const
{
    return m_figures.remaining;
}

double SalePaymentController::shownChangeAmount() const
{
    return m_figures.change;
}

double SalePaymentController::shownSurplusAmount() const
{
    return m_shownSurplus;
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
    paidAmount = payment_basis::inMain(saleController->payments());
    // Every figure from the amount due as shown and the payments as they are (payment_basis.h). What the bill held
    // beyond its total is given back with the change, unless it is refunded the way it was paid.
    m_figures = payment_basis::figuresOf(saleController->sale().get_total_amount(), dueAmount(), paidAmount(),
        sale_surplus::givenBackInCash() ? m_shownSurplus : 0.0);
    changeAmount = m_figures.change;
    saleController->paymentBalance = m_figures.remaining;
    inputAmount = formattedRemaining();
    recordChange();
}

void SalePaymentController::onRemovePayment(int index)
{
    if (!saleController || index < 0 || index >= int(saleController->payments().size()))
        return;
    isFirstInput = true;
    inputAmount = QString();
    saleController->payments.update([index](std::vector<SalePaymentModel> &list) { list.erase(list.begin() + index); });
    recomputeTotals();
    saleController->payments.refresh();
}

void SalePaymentController::recordChange()
{
    if (!saleController)
        return;
    // The change told is recorded once over the payments: the latest payments that give change carry it, each at most
    // its own amount (all of it given back), the last one the rest as told in its currency, at its rate; every other
    // payment records none. What they cannot carry of a surplus the bill held is recorded when it closes
    // (sale_surplus).
    double told = m_figures.change;
    double given = 0.0;
    std::vector<SalePaymentModel> &list = saleController->payments.raw();
    for (auto p = list.rbegin(); p != list.rend(); ++p) {
        const double own = inMain(p->payment_amount, p->exchange_rate);
        if (!sale_surplus::givesChange(*p) || !(told > 0)) {
            p->change_amount = 0.0;
        } else if (told >= own) {
            p->change_amount = p->payment_amount.value_or(0.0);
            told -= own;
            given += own;
        } else {
            p->change_amount = sale_surplus::changeIn(*p, m_figures, given);
            told = 0.0;
        }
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

double SalePaymentController::changeIn(const CurrencyModel &currency) const
{
    if (!(m_figures.change > 0))
        return 0.0;
    if (currency.is_main == true)
        return m_figures.change;
    // At the rates of the currency of the payment that gives it; what a bill held beyond its total, with no payment
    // entered to give it, as from the main currency. Told in that currency as a payment in it records it.
    const std::vector<SalePaymentModel> givers = getSalePaymentChange();
    const double rate
        = App::changeInCurrency(currency, 1.0, givers.empty() ? App::mainCurrency().id : givers.front().currency_id);
    return m_figures.changeAt(rate, currency.currency_format);
}

QString SalePaymentController::getSecondCurrencyChange(const CurrencyModel &currency) const
{
    return App::currencyFormat(currency.id.value_or(0), changeIn(currency));
}

double SalePaymentController::remainingIn(double rate, const std::optional<QString> &currencyFormat) const
{
    return m_figures.remainingAt(rate, currencyFormat);
}

double SalePaymentController::dueIn(const CurrencyModel &currency) const
{
    if (currency.is_main == true || !saleController)
        return shownDueAmount();
    return payment_basis::figuresOf(saleController->sale().get_total_amount(), dueAmount(), 0.0)
        .remainingAt(orOne(currency.exchange_rate), currency.currency_format);
}

QString SalePaymentController::getRemainingInCurrency(const CurrencyModel &currency) const
{
    return App::currencyFormat(
        currency.id.value_or(0), remainingIn(orOne(currency.exchange_rate), currency.currency_format));
}

void SalePaymentController::onViewChangeAllCurrenciesPressed()
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(sale_payment_currency_sheet::argTitle, translate(QStringLiteral("change_amount")));
    args.insert(
        sale_payment_currency_sheet::argRows, currencyRows([this](const CurrencyModel &c) { return changeIn(c); }));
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
        return c.is_main == true ? remaining : remainingIn(orOne(c.exchange_rate), c.currency_format);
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
