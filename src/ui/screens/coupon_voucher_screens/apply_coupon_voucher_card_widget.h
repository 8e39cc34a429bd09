#pragma once

#include "core/controllers/sale_controllers/sale_apply_coupon_voucher_controller.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class TapSurface;
class TextWidget;

// The coupon card of the sale's coupon dialog, 330 by 200: the title, a white strip with the mode toggle
// and the code (as text in scan mode, a code field with a keyboard button in input mode), the code in its
// display form with the expiry or a hint, and, once the server's voucher is there, the balance and accept.
class SaleCouponVoucherCardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SaleCouponVoucherCardWidget(const CouponVoucherModel &couponVoucher, QWidget *parent = nullptr);

    const CouponVoucherModel &couponVoucher() const { return m_couponVoucher; }

    QString titleText() const;
    QString codeText() const; // scan mode: the strip's text
    QString displayCodeText() const; // the large code
    QString detailText() const; // the hint, or the expiry line
    QString balanceText() const; // "" without a balance row
    QLineEdit *codeField() const { return m_field; } // input mode
    TapSurface *toggleButton() const { return m_toggle; }
    TapSurface *keyboardButton() const { return m_keyboard; } // input mode
    TapSurface *acceptButton() const { return m_accept; } // with the balance row only

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CouponVoucherModel m_couponVoucher;
    QPointer<SaleApplyCouponVoucherController> m_controller;
    TextWidget *m_title = nullptr;
    TextWidget *m_code = nullptr;
    TextWidget *m_displayCode = nullptr;
    TextWidget *m_detail = nullptr;
    TextWidget *m_balance = nullptr;
    QLineEdit *m_field = nullptr;
    TapSurface *m_toggle = nullptr;
    TapSurface *m_keyboard = nullptr;
    TapSurface *m_accept = nullptr;
};
