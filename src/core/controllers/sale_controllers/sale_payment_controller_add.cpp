// Adding a payment: the amount and zero checks, the room of a "Pay to Room" method, the manual fee, then the
// payment itself with its cap, fee and change.

#include "core/controllers/sale_controllers/sale_payment_controller.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/uuid.h"

#include <QVariantList>
#include <algorithm>
#include <climits>

namespace {

// The exchange rate and change rate of a method's currency; a missing rate or currency counts as 1.
struct Rates
{
    double rate = 1.0;
    double changeRate = 1.0;
    bool usable = true;
};

Rates ratesOf(const std::optional<CurrencyModel> &currency)
{
    Rates r;
    if (currency && currency->exchange_rate) {
        r.rate = *currency->exchange_rate;
        // A rate of 0, below 0 or not a number cannot convert: nothing may be paid in that currency.
        r.usable = amount_parsing::isUsableRate(r.rate);
    }
    if (currency && currency->change_exchange_rate)
        r.changeRate = *currency->change_exchange_rate;
    return r;
}

Rates ratesOf(const PaymentTypeModel &type)
{
    return ratesOf(App::getCurrency(type.currency_id));
}

bool isOn(const std::optional<bool> &flag)
{
    return flag.value_or(false);
}

// The method's rooms, lowest sort order first; rooms without one go last. Unreadable room text is no rooms.
QStringList roomsOf(const PaymentTypeModel &type)
{
    std::vector<RoomModel> rooms;
    try {
        rooms = type.roomList();
    } catch (const JsonError &) {
        return {};
    }
    std::stable_sort(rooms.begin(), rooms.end(), [](const RoomModel &a, const RoomModel &b) {
        return a.sort_order.value_or(INT_MAX) < b.sort_order.value_or(INT_MAX);
    });
    QStringList out;
    for (const RoomModel &room : rooms)
        out.append(room.room_number.value_or(QString()));
    return out;
}

} // namespace

QCoro::Task<void> SalePaymentController::onPaymentTypePressed(PaymentTypeModel type)
{
    roomSearch = QString();
    co_await _onAddPayment(std::move(type), inputAmount());
}

QCoro::Task<void> SalePaymentController::onPaymentPredefinedAmountPressed(int paymentTypeId, QString amountText)
{
    for (const PaymentTypeModel &type : App::paymentTypeList) {
        if (type.id == paymentTypeId) {
            co_await _onAddPayment(type, std::move(amountText));
            co_return;
        }
    }
}

QCoro::Task<void> SalePaymentController::_onAddPayment(PaymentTypeModel type, QString amountText)
{
    if (!saleController)
        co_return;
    amountText.remove(QLatin1Char(','));
    // Text that is no number, and an amount below 0, are refused whatever the method allows: a payment below 0
    // would settle the bill with change never given.
    const std::optional<double> typed
        = amountText.trimmed().isEmpty() ? std::optional<double>(0.0) : amount_parsing::parseDecimal(amountText);
    if (!typed) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("number_is_not_valid")));
        co_return;
    }
    if (*typed < 0) {
        App::warning(
            translate(QStringLiteral("warning")), translate(QStringLiteral("payment_amount_cannot_be_less_than_zero")));
        co_return;
    }
    const double amount = *typed;
    const bool nothingToPay = amount <= 0 || money_precision::isNothingInMain(saleController->paymentBalance());
    // A credit method never takes a zero amount, whatever its is_allow_zero.
    if (nothingToPay && (type.is_credit || !type.is_allow_zero)) {
        App::warning(translate(QStringLiteral("warning")),
            translate(QStringLiteral("this_payment_type_not_allow_with_amount_zero")));
        co_return;
    }
    if (!ratesOf(type).usable) {
        App::warning(
            translate(QStringLiteral("warning")), translate(QStringLiteral("currency_exchange_rate_is_not_valid")));
        co_return;
    }
    const QStringList rooms = roomsOf(type);
    if (type.payment_type_group == QStringLiteral("Pay to Room") && !rooms.isEmpty()) {
        if (!ui_port::isInstalled())
            co_return;
        QPointer<SalePaymentController> self(this);
        QVariantMap args;
        args.insert(sale_payment_room_dialog::argTitle, translate(QStringLiteral("choose_room")));
        args.insert(sale_payment_room_dialog::argRooms, rooms);
        args.insert(sale_payment_room_dialog::argOnRoomPressed,
            QVariant::fromValue(UiValueCallback([self, type, amountText](const QVariant &room) {
                if (self)
                    self->onRoomPicked(type, amountText, room.toString());
            })));
        ui_port::get().showDialog(sale_payment_room_dialog::name, args);
        co_return;
    }
    co_await _paymentFeeManaulEntry(std::move(type), std::move(amountText));
}

QCoro::Task<void> SalePaymentController::onRoomPicked(PaymentTypeModel type, QString amountText, QString room)
{
    QPointer<SalePaymentController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    App::onCloseDialog();
    // The room is written on this payment's copy of the method only; the reference list stays as loaded.
    type.note = QStringLiteral("Room #") + room;
    co_await _paymentFeeManaulEntry(std::move(type), std::move(amountText));
}

QCoro::Task<void> SalePaymentController::_paymentFeeManaulEntry(PaymentTypeModel type, QString amountText)
{
    if (!isOn(type.manual_payment_fee)) {
        _paymentProcess(type, amountText);
        co_return;
    }
    if (!ui_port::isInstalled())
        co_return;
    QPointer<SalePaymentController> self(this);
    QVariantMap args;
    args.insert(sale_payment_fee_dialog::argTitle, translate(QStringLiteral("payment_fee")));
    args.insert(sale_payment_fee_dialog::argOnAccepted,
        QVariant::fromValue(UiValueCallback([self, type, amountText](const QVariant &value) {
            const QVariantList pair = value.toList();
            if (self && pair.size() == 2)
                self->onFeeAccepted(type, amountText, pair[0].toBool(), pair[1].toDouble());
        })));
    ui_port::get().showDialog(sale_payment_fee_dialog::name, args);
}

QCoro::Task<void> SalePaymentController::onFeeAccepted(
    PaymentTypeModel type, QString amountText, bool isPercent, double value)
{
    if (!(value > 0) || (isPercent && value > 100))
        co_return;
    QPointer<SalePaymentController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;
    App::onCloseDialog();
    _paymentProcess(type, amountText, isPercent, value);
}

void SalePaymentController::_paymentProcess(
    const PaymentTypeModel &type, QString amountText, std::optional<bool> isPercent, std::optional<double> feeValue)
{
    if (!saleController)
        return;
    const std::optional<CurrencyModel> currency = App::getCurrency(type.currency_id);
    const Rates rates = ratesOf(currency);
    if (!rates.usable)
        return;
    const bool isFoc = isOn(type.is_foc);
    const bool isSingle = isOn(type.is_single_payment);

    // 1. A free-of-charge or single payment stands alone: it replaces what was entered and pays the balance.
    if (isFoc || isSingle) {
        saleController->payments = std::vector<SalePaymentModel> {};
        dueAmount = saleController->sale().get_balance();
        recomputeTotals();
        amountText = inputAmount();
    }

    // 2-4. The amount in the method's currency, capped at the remaining amount shown unless the method gives change:
    // that figure in whole units of the method's currency.
    const double R = rates.rate;
    double A = readAmount(amountText);
    const double remaining = saleController->paymentBalance();
    const bool over = A / R > remaining;
    const bool givesNoChange = !isOn(type.allow_change);
    if ((over && (type.is_credit || isSingle || givesNoChange)) || isFoc)
        A = remainingIn(R, currency ? currency->currency_format : std::nullopt);

    // 5. The fee is charged on top: it is not part of the paid total.
    SalePaymentModel payment;
    if (isPercent) {
        payment.payment_fee = *isPercent ? *feeValue : 0.0;
        payment.payment_fee_amount = *isPercent ? A * *feeValue / 100.0 : *feeValue;
    } else {
        payment.payment_fee = type.payment_fee;
        payment.payment_fee_amount = A * type.payment_fee.value_or(0.0) / 100.0;
    }

    // 6. The rest of the record.
    const SaleModel &bill = saleController->sale();
    payment.id = uuid::kEmpty;
    payment.payment_type = type;
    payment.sale_id = bill.id;
    payment.outlet_id = App::currentOutlet.id;
    payment.payment_date = bill.working_date ? bill.working_date : std::optional<DateTime>(clock_source::now());
    payment.payment_amount = A;
    payment.exchange_rate = R;
    payment.change_exchange_rate = rates.changeRate;
    payment.currency_id = type.currency_id.value_or(0);
    if (currency) {
        payment.currency_name_en = currency->currency_name_en;
        payment.currency_name_kh = currency->currency_name_kh;
        payment.currency_format = currency->currency_format;
    }
    payment.payment_type_id = type.id;
    payment.payment_type_name_en = type.payment_type_name_en;
    payment.payment_type_name_kh = type.payment_type_name_kh;
    payment.payment_type_group = type.payment_type_group;
    payment.is_credit = type.is_credit;
    payment.payment_note = type.note;
    payment.created_by = App::paymentTakerName();
    saleController->payments.raw().push_back(payment);

    // 7-8. The totals, and the change recorded in the currency of the payment that caused it.
    recomputeTotals();

    // 9.
    isFirstInput = true;
    saleController->payments.refresh();
}
