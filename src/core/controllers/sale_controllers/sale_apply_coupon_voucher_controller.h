#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

class SaleController;
struct SaleModel;
class TextEditingController;

// The coupon-voucher dialog of the sale screen: looks a voucher up by its code, tests its expiry and
// credit, and puts it on the open bill so that it pays the whole bill.
class SaleApplyCouponVoucherController : public Controller
{
    Q_OBJECT
public:
    SaleApplyCouponVoucherController();
    ~SaleApplyCouponVoucherController() override;

    // The live sale controller, found at construction.
    QPointer<SaleController> saleController;
    // Scanned codes are looked up only while this is on.
    Observable<bool> isScanEnabled { true };
    // None, a placeholder holding only the code while a lookup runs (or after it failed), or the server's.
    Observable<std::optional<CouponVoucherModel>> couponVoucher;
    Observable<QString> keyboardText;
    TextEditingController *codeTextController = nullptr;
    // The card shows the code as text (scan mode) or a code field (input mode).
    Observable<bool> isScanMode { false };

    // True when the voucher exists and has not expired.
    QCoro::Task<bool> onApplyCouponVoucherSubmited(QString code);
    QCoro::Task<void> onAcceptPressed();
    void onTextInput();
    // The available credit in the main currency.
    QString couponCreditBalance() const;
    // The card's mode toggle: the other mode, and scanning follows it.
    void onScanModeToggled();
    // What the dialog's barcode listener read: looked up unless it is empty, scanning is off or the site
    // has no coupon vouchers.
    void onBarcodeScanned(const QString &code);
    // Whether the balance and accept show: the voucher has a real id.
    bool canAccept() const;

private:
    quint64 m_lookupSeq = 0;
};
