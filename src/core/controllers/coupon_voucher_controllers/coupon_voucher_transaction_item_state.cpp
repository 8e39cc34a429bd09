/*
 * Holds the editing state of one top-up row of a voucher and writes each change straight into the
 * transaction it points to. `initState` takes the loaded amount and balance as a baseline and
 * picks a payment type; choosing a payment type, typing an amount and deleting all end in
 * `_onAmountValueChanged`, which recomputes the balances from that baseline, tells the owner and
 * asks for a redraw. `initState` therefore has to run before any edit. The remaining methods
 * decide from shift, use, refunds, expiry and permission what the row may still change.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"

#include "core/app/app.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_dates.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"

#include <QPointer>

// The transaction is borrowed, not owned: the methods dereference it unchecked, so it must stay
// valid as long as this object is used.
CouponVoucherTransactionItemState::CouponVoucherTransactionItemState(CouponVoucherTransactionModel *transaction,
    int transactionCount, std::vector<PaymentTypeModel> paymentTypes, Callback onDelete, Callback onValueChanged,
    QObject *parent)
    : QObject(parent), m_transaction(transaction), m_transactionCount(transactionCount),
      m_paymentTypes(std::move(paymentTypes)), m_onDelete(std::move(onDelete)),
      m_onValueChanged(std::move(onValueChanged))
{
}

// Needed when the owner's transactions move in memory or their number changes, as `_canDelete`
// relies on the count given here. The baseline is not taken again; that is `initState`'s work.
void CouponVoucherTransactionItemState::setTransaction(CouponVoucherTransactionModel *transaction, int transactionCount)
{
    m_transaction = transaction;
    m_transactionCount = transactionCount;
}

bool CouponVoucherTransactionItemState::isSaved() const
{
    return m_transaction->id && !uuid::isEmpty(*m_transaction->id);
}

// A missing expiry date stands in as the current time, which is not before itself, so such a
// top-up is not expired.
bool CouponVoucherTransactionItemState::isExpired() const
{
    const CouponVoucherTransactionModel &t = *m_transaction;
    const DateTime now = clock_source::now();
    return t.unlimited != true && t.transaction_expiry_date.value_or(now) < now;
}

// With no shift open the current id is the empty uuid. `absentAsZero` decides whether a top-up
// without a shift id matches that state; while a shift is open, such a top-up does not match
// either way.
bool CouponVoucherTransactionItemState::isOfCurrentShift(bool absentAsZero) const
{
    const QString current = App::currentCashierShift.id.value_or(uuid::kEmpty);
    const auto &mine = m_transaction->cashier_shift_id;
    if (!mine)
        return absentAsZero && current == uuid::kEmpty;
    return *mine == current;
}

void CouponVoucherTransactionItemState::initState()
{
    CouponVoucherTransactionModel &t = *m_transaction;
    t.tempTopUpAmount = App::numberFormat(t.top_up_amount.value_or(0.0), QStringLiteral("##0.####"));
    // The baseline must be stored before the payment type is applied below, since that call
    // already recomputes amount and balance from it.
    t.old_top_up_amount = t.top_up_amount.value_or(0.0);
    t.old_current_balance = t.current_balance.value_or(0.0);
    std::optional<PaymentTypeModel> chosen;
    if (!isSaved()) {
        if (!m_paymentTypes.empty())
            chosen = m_paymentTypes.front();
    } else {
        // A saved top-up whose payment type is no longer in the list gets none chosen: its
        // currency fields stay as loaded and just the amounts are recomputed.
        chosen = shownPaymentType();
    }
    onPaymentTypeSelectChanged(chosen);
}

std::optional<PaymentTypeModel> CouponVoucherTransactionItemState::shownPaymentType() const
{
    for (const PaymentTypeModel &p : m_paymentTypes) {
        // Two absent ids would compare equal, so the first test keeps a type without an id from
        // matching a top-up without one.
        if (p.id && p.id == m_transaction->payment_type_id)
            return p;
    }
    return std::nullopt;
}

void CouponVoucherTransactionItemState::onPaymentTypeSelectChanged(const std::optional<PaymentTypeModel> &paymentType)
{
    CouponVoucherTransactionModel &t = *m_transaction;
    if (paymentType) {
        // Currency, rate and payment type are copied together and only when the currency is found,
        // so the transaction does not mix one type's id with another's rate.
        if (const std::optional<CurrencyModel> currency = App::getCurrency(paymentType->currency_id)) {
            t.currency_id = currency->id;
            t.currency_name_en = currency->currency_name_en;
            t.currency_name_kh = currency->currency_name_kh;
            t.currency_format = currency->currency_format;
            t.exchange_rate = currency->exchange_rate;
            t.change_exchange_rate = currency->change_exchange_rate;
            t.symbol = currency->symbol;
            t.is_prefix_symbol = currency->is_prefix_symbol;
            t.payment_type_group = paymentType->payment_type_group;
            t.payment_type_id = paymentType->id;
            t.payment_type_name_en = paymentType->payment_type_name_en;
            t.payment_type_name_kh = paymentType->payment_type_name_kh;
        }
        paymentTypeSelected = paymentType;
    }
    // Runs after the copy because the base amounts depend on the new exchange rate; the typed text
    // is kept and converted again.
    _onAmountValueChanged(t.tempTopUpAmount.value_or(QStringLiteral("0")));
}

// Text that is no number counts as 0, while the text itself is kept as typed.
void CouponVoucherTransactionItemState::_onAmountValueChanged(const QString &text)
{
    CouponVoucherTransactionModel &t = *m_transaction;
    t.tempTopUpAmount = text;
    const double amount = amount_parsing::parseDecimal(text).value_or(0.0);
    t.top_up_amount = amount;
    // An absent rate counts as 1; a rate that cannot convert gives base amounts of 0, never infinity.
    const double rate = t.exchange_rate.value_or(1.0);
    t.base_top_up_amount = amount_parsing::toBaseAmount(amount, rate);
    // What was already spent from a saved top-up stays spent.
    const double balance = isSaved() ? t.old_current_balance + (amount - t.old_top_up_amount) : amount;
    // For a saved top-up loaded with 100 and a balance of 60, entering 120 gives 60 + (120 - 100)
    // = 80: the 40 spent remain spent. Working from the baseline rather than the last value keeps
    // repeated keystrokes from adding up.
    t.current_balance = balance;
    t.base_current_balance = amount_parsing::toBaseAmount(balance, rate);
    if (m_onValueChanged)
        m_onValueChanged(t);
    Q_EMIT redraw();
}

// Switching unlimited off computes a fresh expiry from the working date; the date held before is
// not restored.
void CouponVoucherTransactionItemState::onUnlimitePressed(bool value)
{
    CouponVoucherTransactionModel &t = *m_transaction;
    if (value)
        t.transaction_expiry_date = coupon_voucher_dates::neverExpires();
    else
        t.transaction_expiry_date = coupon_voucher_dates::transactionExpiry(coupon_voucher_dates::workingDate());
    t.unlimited = value;
    Q_EMIT redraw();
}

// A top-up without a shift id is read-only here even when no shift is open. Past these checks, the
// permission opens saved top-ups too; without it only unsaved ones can be edited.
bool CouponVoucherTransactionItemState::isToUpReadOnly() const
{
    const CouponVoucherTransactionModel &t = *m_transaction;
    if (!isOfCurrentShift(false) || t.is_used == true || t.refund_amount.value_or(0.0) > 0 || isExpired())
        return true;
    if (App::checkUserPermission(QStringLiteral("edit_coupon_voucher_trans"), std::nullopt, true))
        return false;
    return isSaved();
}

bool CouponVoucherTransactionItemState::canChangePaymentType() const
{
    const CouponVoucherTransactionModel &t = *m_transaction;
    if (t.is_used == true || t.refund_amount.value_or(0.0) > 0 || isExpired())
        return false;
    // Unlike the amount, the payment type of a top-up without a shift id can change while no shift
    // is open.
    return isOfCurrentShift(true);
}

bool CouponVoucherTransactionItemState::_canDelete() const
{
    const CouponVoucherTransactionModel &t = *m_transaction;
    // The last remaining top-up cannot be deleted, so a voucher keeps at least one.
    if (m_transactionCount <= 1 || t.refund_amount.value_or(0.0) > 0 || isExpired() || t.is_used == true)
        return false;
    // An unsaved top-up may go whatever its shift; a saved one only during its own.
    return !(isSaved() && !isOfCurrentShift(false));
}

bool CouponVoucherTransactionItemState::showBalance() const
{
    return App::checkUserPermission(QStringLiteral("show_coupon_balance"), std::nullopt, true);
}

void CouponVoucherTransactionItemState::_onDeletePressed()
{
    if (m_transaction->is_used == true) {
        App::warning(
            translate(QStringLiteral("delete")), translate(QStringLiteral("this_transaction_was_applied_to_sale")));
        return;
    }
    if (!isSaved()) {
        markDeleted();
        return;
    }
    if (!App::checkUserPermission(QStringLiteral("delete_coupon_voucher_trans")))
        return;
    // The row may be gone by the time the question is answered, hence the guarded pointer.
    QPointer<CouponVoucherTransactionItemState> self(this);
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_sure_to_delete")),
        [self] {
            if (self)
                self->markDeleted();
        },
        translate(QStringLiteral("delete")));
}

// The top-up is flagged, not removed, here. The flags are set before the amounts are reset, so the
// value callback already sees it as deleted; the delete callback comes last, with the final
// figures.
void CouponVoucherTransactionItemState::markDeleted()
{
    CouponVoucherTransactionModel &t = *m_transaction;
    t.is_deleted = true;
    t.deleted_date = clock_source::now();
    t.deleted_by = App::currentUser.username;
    // A saved top-up goes back to its loaded amount and balance, a new one to 0.
    _onAmountValueChanged(amount_parsing::decimalText(t.old_top_up_amount));
    if (m_onDelete)
        m_onDelete(t);
}
