/*
 * Starts the deleted tab on the shared list code: the range is set to the working date, the first
 * page is read, and the totals follow. The page controller is held weakly, and each use of its
 * busy flag or keyword first tests that it still exists.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"

#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_dates.h"

CouponVoucherDeletedController::CouponVoucherDeletedController()
    : couponVoucherController(Registry::instance().find<CouponVoucherController>())
{
    dateRanges = std::vector<DateTime> { coupon_voucher_dates::workingDate() };
}

CouponVoucherDeletedController::~CouponVoucherDeletedController() = default;

Observable<bool> &CouponVoucherDeletedController::busy()
{
    return couponVoucherController ? couponVoucherController->isLoading : m_ownBusy;
}

QString CouponVoucherDeletedController::keywordText() const
{
    return couponVoucherController ? couponVoucherController->keyword() : QString();
}

void CouponVoucherDeletedController::onInit()
{
    Controller::onInit();
    busy() = true;
    // Must come before the list starts, because the first query is built from the applied range.
    startRange();
    m_list.start([this] { return onInitState(); });
}

QCoro::Task<void> CouponVoucherDeletedController::onInitState()
{
    QPointer<CouponVoucherDeletedController> self(this);
    auto load = loadCouponVoucher(true);
    co_await load;
    if (!self)
        co_return;
    loadCouponSummaryKPI();
    // Page 1 was the first read, so loading more goes on from page 2.
    page = 2;
}
