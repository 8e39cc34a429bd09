#pragma once

#include "core/controllers/sale_controllers/sale_apply_coupon_voucher_controller.h"
#include "ui/app/coalesced_call.h"
#include "ui/app/page_controller.h"
#include "ui/screens/coupon_voucher_screens/apply_coupon_voucher_card_widget.h"

#include <QPointer>
#include <QWidget>

class BarcodeListener;

// The content of the sale's coupon dialog: the coupon card of the controller's voucher inside a barcode
// listener. A scanned code is looked up unless it is empty, scanning is off or the site has no coupon
// vouchers; while the card's code field has the focus the field itself takes what the scanner types.
class ApplyCouponVoucherWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ApplyCouponVoucherWidget(QWidget *parent = nullptr);

    SaleApplyCouponVoucherController *controller() const { return m_controller.get(); }
    SaleCouponVoucherCardWidget *card() const { return m_card; }
    BarcodeListener *listener() const { return m_listener; }
    void rebuild();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The keys go to the code field, or without one (scan mode) to the dialog itself.
    void focusCodeField();
    void onBarcodeScanned(const QString &code);

    PageController<SaleApplyCouponVoucherController> m_controller { this, false };
    QPointer<SaleCouponVoucherCardWidget> m_card;
    BarcodeListener *m_listener = nullptr;
    CoalescedCall m_rebuildCall { this, [this] { rebuild(); } };
};
