/*
 * Runs the coupon page's start-up, tab switching, window menu and clean-up on top of the shared
 * list controller. onInit hands onInitState to m_list, which loads the coupon list and its
 * summary. Selecting another tab puts that tab's controller in the Registry, where it stays until
 * onClose removes it. Coroutines here check a QPointer after each await, because the page can be
 * destroyed while a read is running.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/icon_codes.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_deleted_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"

#include <QPointer>

CouponVoucherController::CouponVoucherController() = default;

CouponVoucherController::~CouponVoucherController() = default;

void CouponVoucherController::onInit()
{
    Controller::onInit();
    isLoading = true;
    startRange();
    m_list.start([this] { return onInitState(); });
}

void CouponVoucherController::onClose()
{
    Registry::instance().remove<CouponVoucherRefundController>();
    Registry::instance().remove<CouponVoucherDeletedController>();
    CouponVoucherListController::onClose();
}

QCoro::Task<void> CouponVoucherController::onInitState()
{
    QPointer<CouponVoucherController> self(this);
    if (currentIndex() == 0) {
        auto load = loadCouponVoucher(true);
        const bool taken = co_await load;
        if (!self)
            co_return;
        loadCouponSummaryKPI();
        // Advances only when the load was taken, so 1 becomes 2; otherwise the same page number
        // stays due.
        if (taken)
            page = page() + 1;
    }
    loadPopupMenuItem();
}

void CouponVoucherController::loadPopupMenuItem()
{
    PopupMenuItemModel sync;
    sync.iconCode = icon_code::sync;
    sync.isVisable = true;
    sync.key = QStringLiteral("synchronize");
    // Built afresh with sync first, then assigned whole, so a repeated call does not duplicate
    // entries.
    std::vector<PopupMenuItemModel> items { sync };
    for (const PopupMenuItemModel &item : App::windowTaskBar())
        items.push_back(item);
    popupMenuItems = items;
}

void CouponVoucherController::takeSummary(const Json &summary)
{
    CouponVoucherListController::takeSummary(summary);
    // A summary without this count leaves the previous one showing.
    if (const auto n = json::optInt(summary, "total_deleted_coupon"))
        totalDeletedCoupon = *n;
}

// Title and currentIndex change after the awaited refresh, so the old tab stays current while a
// first load runs. The loaded flags let later visits skip that refresh.
QCoro::Task<void> CouponVoucherController::onCurrentIndexSelected(int index)
{
    QPointer<CouponVoucherController> self(this);
    isHideFilter = false;
    if (index == 0) {
        if (!isCouponLoaded()) {
            auto refresh = couponVoucherOnRefresh();
            co_await refresh;
            if (!self)
                co_return;
            isCouponLoaded = true;
        }
        title = QStringLiteral("coupon");
        currentIndex = 0;
    } else if (index == 1) {
        auto *refund = Registry::instance().put<CouponVoucherRefundController>();
        if (!isRefundLoaded()) {
            auto refresh = refund->couponVoucherOnRefresh();
            co_await refresh;
            if (!self)
                co_return;
            isRefundLoaded = true;
        }
        isHideFilter = true;
        title = QStringLiteral("refund");
        currentIndex = 1;
    } else {
        // Any index other than 0 or 1 lands here and is stored unchanged, so 2 gives currentIndex
        // 2.
        auto *deleted = Registry::instance().put<CouponVoucherDeletedController>();
        if (!isDeletedLoaded()) {
            auto refresh = deleted->couponVoucherOnRefresh();
            co_await refresh;
            if (!self)
                co_return;
            isDeletedLoaded = true;
        }
        title = QStringLiteral("coupon_deleted");
        currentIndex = index;
    }
}
