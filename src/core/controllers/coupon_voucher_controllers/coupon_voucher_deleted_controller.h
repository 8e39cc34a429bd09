#pragma once

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_list_controller.h"

#include <QPointer>

class CouponVoucherController;

// The deleted tab of the coupon voucher page: deleted top-ups of this station's drawer with two totals,
// for reading only. Busy flag and keyword are those of the page's controller.
class CouponVoucherDeletedController : public CouponVoucherListController
{
    Q_OBJECT
public:
    CouponVoucherDeletedController();
    ~CouponVoucherDeletedController() override;

    QPointer<CouponVoucherController> couponVoucherController;

    void onInit() override;
    QCoro::Task<void> onInitState();

protected:
    Observable<bool> &busy() override;
    QString keywordText() const override;
    bool isDeletedList() const override { return true; }

private:
    // Stands in for the page's flag once the page's controller is gone.
    Observable<bool> m_ownBusy { false };
};
