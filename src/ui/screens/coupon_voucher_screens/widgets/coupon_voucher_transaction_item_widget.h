#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QFrame;
class QAbstractButton;
class QVBoxLayout;
class TextFieldWidget;
class DropdownBase;

// One top-up of the voucher page, edited in place: document, working day, shift and expiry on the left;
// the amount, the payment type and the balance on the right. Its rules live in the state object.
class CouponVoucherTransactionItemWidget : public QWidget
{
    Q_OBJECT
public:
    CouponVoucherTransactionItemWidget(CouponVoucherTransactionModel *transaction, int transactionCount,
        std::vector<PaymentTypeModel> paymentTypes, CouponVoucherTransactionItemState::Callback onDelete,
        CouponVoucherTransactionItemState::Callback onValueChanged, QWidget *parent = nullptr);

    CouponVoucherTransactionItemState *state() const { return m_state; }
    // The page's redraw: the transaction again (it may have moved) and a fresh look.
    void setTransaction(CouponVoucherTransactionModel *transaction, int transactionCount);
    TextFieldWidget *amountField() const { return m_amount; }
    DropdownBase *paymentTypeDropdown() const { return m_paymentType; }
    QCheckBox *neverExpiresBox() const { return m_never; }
    QAbstractButton *deleteButton() const { return m_delete; }
    TextFieldWidget *balanceField() const { return m_balance; }
    QStringList leftTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    CouponVoucherTransactionItemState *m_state;
    QBoxLayout *m_row = nullptr;
    QFrame *m_rule = nullptr;
    QWidget *m_left = nullptr;
    QVBoxLayout *m_leftColumn = nullptr;
    TextFieldWidget *m_amount = nullptr;
    DropdownBase *m_paymentType = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    TextFieldWidget *m_balance = nullptr;
    QCheckBox *m_never = nullptr;
    QAbstractButton *m_delete = nullptr;
    bool m_redrawing = false;
};
