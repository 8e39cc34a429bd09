#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/setting_models/payment_type_model.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

// The rules of one top-up row of the voucher page: which parts may change, and the amounts and balances
// recomputed in place on every change. The row widget draws it; the page hears of each change through the
// two callbacks.
class CouponVoucherTransactionItemState : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(CouponVoucherTransactionModel &)>;

    CouponVoucherTransactionItemState(CouponVoucherTransactionModel *transaction, int transactionCount,
        std::vector<PaymentTypeModel> paymentTypes, Callback onDelete, Callback onValueChanged,
        QObject *parent = nullptr);

    CouponVoucherTransactionModel &transaction() const { return *m_transaction; }
    // A redraw of the page hands the row its transaction and the page's figures again.
    void setTransaction(CouponVoucherTransactionModel *transaction, int transactionCount);
    const std::vector<PaymentTypeModel> &paymentTypes() const { return m_paymentTypes; }
    int transactionCount() const { return m_transactionCount; }

    std::optional<PaymentTypeModel> paymentTypeSelected;

    void initState();
    void onPaymentTypeSelectChanged(const std::optional<PaymentTypeModel> &paymentType);
    void _onAmountValueChanged(const QString &text);
    void onUnlimitePressed(bool value);
    void _onDeletePressed();

    bool isToUpReadOnly() const;
    bool canChangePaymentType() const;
    bool _canDelete() const;
    bool showBalance() const;
    bool isSaved() const;
    // The payment type whose id is the transaction's, found again on each draw.
    std::optional<PaymentTypeModel> shownPaymentType() const;

Q_SIGNALS:
    void redraw();

private:
    bool isExpired() const;
    bool isOfCurrentShift(bool absentAsZero) const;
    void markDeleted();

    CouponVoucherTransactionModel *m_transaction;
    int m_transactionCount;
    std::vector<PaymentTypeModel> m_paymentTypes;
    Callback m_onDelete;
    Callback m_onValueChanged;
};
