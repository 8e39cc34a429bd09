#pragma once

// A voucher made and refunded through the terminal's own pages, for the money tests that need one of their own: a new
// voucher topped up on its page, and a refund scanned and typed on the voucher list's refund tab.

#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_transaction_item_state.h"
#include "guarded_fixture.h"
#include "wait_until.h"

#include <QCoreApplication>

namespace money {

using namespace guarded_fixture;

// The page of a new voucher, or of the voucher `id` with `code`, started as the page starts it.
inline CouponVoucherAddEditTransactionController *voucherPage(
    GuardedStation &s, const QString &code = {}, const QString &id = {})
{
    Registry::instance().remove<CouponVoucherAddEditTransactionController>();
    auto *page = Registry::instance().put<CouponVoucherAddEditTransactionController>(code, id);
    if (!waitUntil([&] { return !page->isLoading(); }, 8000) || !s.settle())
        return nullptr;
    return page;
}

// A new voucher with its first top-up, saved; gives the voucher's id ("" when it was not saved).
inline QString topUpNewVoucher(GuardedStation &s, const QString &code, const QString &amount)
{
    auto *page = voucherPage(s);
    if (!page || page->couponVoucherTransactions().empty())
        return {};
    CouponVoucherTransactionItemState row(page->couponVoucherTransactions().front(), page->activeTransactionCount(),
        CouponVoucherAddEditTransactionController::getPaymentTypes(), {},
        [page](CouponVoucherTransactionModel &t) { page->onValueTransactionChanged(t); });
    row.initState();
    row._onAmountValueChanged(amount);
    QCoreApplication::processEvents();
    page->onCouponNumberChanged(code);
    run(page->onSavePressed());
    if (!s.settle())
        return {};
    for (const Json &v : s.station->bo->collection(QStringLiteral("CouponVoucher"))) {
        if (v.value("coupon_number", std::string()) == code.toStdString())
            return QString::fromStdString(v.value("id", std::string()));
    }
    return {};
}

// A refund of the voucher scanned by `code`, of the amount typed, on the refund tab of the voucher list; true when
// the refund was posted.
inline bool refundVoucher(GuardedStation &s, const QString &code, const QString &amount)
{
    Registry::instance().remove<CouponVoucherController>();
    auto *list = Registry::instance().put<CouponVoucherController>();
    if (!waitUntil([list] { return !list->isLoading(); }, 8000) || !s.settle())
        return false;
    run(list->onCurrentIndexSelected(1));
    auto *refund = Registry::instance().find<CouponVoucherRefundController>();
    if (!refund)
        return false;
    run(refund->onScannerRead(code));
    if (!s.settle() || !s.ui().lastOpened(coupon_voucher_routes::refundDialog))
        return false;
    const qsizetype before = s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).size();
    refund->onValueChanged(amount);
    run(refund->onAcceptPressed());
    return s.settle() && s.station->bo->requestsTo(QStringLiteral("CouponVoucher/Refund")).size() == before + 1;
}

} // namespace money
