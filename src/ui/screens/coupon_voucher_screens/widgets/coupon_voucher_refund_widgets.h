#pragma once

#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class BarcodeListener;
class CouponVoucherRefundController;
class TextFieldWidget;
class TextWidget;

// The refund tab: a prompt to scan; every scan goes to the refund controller.
class CouponVoucherRefundScreenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponVoucherRefundScreenWidget(QWidget *parent = nullptr);
    BarcodeListener *barcodeListener() const { return m_listener; }

protected:
    // The tab only takes scans: it holds the focus, so no field left from another tab hides them.
    void showEvent(QShowEvent *event) override;

private:
    QPointer<CouponVoucherRefundController> m_controller;
    BarcodeListener *m_listener = nullptr;
};

// The refund dialog's content: the voucher code, the balance left after the amount, and the amount.
class CouponVoucherRefundModal : public QWidget
{
    Q_OBJECT
public:
    CouponVoucherRefundModal(const CouponVoucherTransactionModel &transaction, const QString &value,
        std::function<void(const QString &)> onValueChanged, QWidget *parent = nullptr);
    QString value() const { return m_value; }
    QString balanceText() const;
    TextFieldWidget *amountField() const { return m_field; }
    void setValue(const QString &text);

private:
    void redraw();

    CouponVoucherTransactionModel m_transaction;
    QString m_value;
    std::function<void(const QString &)> m_onValueChanged;
    TextWidget *m_balance = nullptr;
    TextFieldWidget *m_field = nullptr;
};

// The refund dialog: the title, the modal and the cancel and accept buttons.
QWidget *buildCouponVoucherRefundDialog(const QVariantMap &args);
