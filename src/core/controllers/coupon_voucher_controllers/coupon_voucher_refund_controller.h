#pragma once

#include "core/app/controller.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class CouponVoucherController;

// The refund tab: a scanned voucher code is looked up and, when the voucher has credit, a dialog takes
// the amount to pay back, posted for the open working day, cashier shift and drawer.
class CouponVoucherRefundController : public Controller
{
    Q_OBJECT
public:
    CouponVoucherRefundController();
    ~CouponVoucherRefundController() override;

    QPointer<CouponVoucherController> couponVoucherController;

    // The dialog of one opening: the transaction read by code, its voucher's refunded total as text and
    // the amount entered.
    CouponVoucherTransactionModel dialogTransaction;
    QString refundedTotalText;
    QString amountText;

    void onInit() override;
    QCoro::Task<void> onInitState();
    QCoro::Task<void> couponVoucherOnRefresh();
    QCoro::Task<void> onScannerRead(QString code);
    void onTransactionPressed(const CouponVoucherTransactionModel &transaction);
    void onValueChanged(const QString &text);
    // The dialog's buttons.
    QCoro::Task<void> onAcceptPressed();
    QCoro::Task<void> onCancelPressed();
    // The balance left after refunding `amount` (a text that is no number counts as 0), in the main currency.
    static QString balanceText(const CouponVoucherTransactionModel &transaction, const QString &amount);

    bool isPosting() const { return m_posting; }

private:
    void setBusy(bool on);
    // The transaction of a scanned code with its voucher; nothing when it cannot be read.
    static QCoro::Task<std::optional<CouponVoucherTransactionModel>> readByCode(QString code);
    // Settles the refunds of the voucher kept with their outcome unknown and tells what became of each: true when
    // one went through (the page went on as after its success).
    QCoro::Task<bool> settleKeptRefunds(QString voucherId);
    // Asks the cashier about a kept refund of the voucher the check cannot tell went through or not: true when it
    // asked.
    bool offerSetAside(const QString &voucherId);
    QCoro::Task<void> refreshList();
    // The voucher list read again, the dialog closed and the success: a refund that went through.
    QCoro::Task<void> afterRefunded();

    quint64 m_lookupSeq = 0;
    bool m_posting = false;
    QString m_code; // the code the dialog was opened for
    QString m_formKey; // the key of the dialog's refund, given when it opened
};
