// Saving and deleting a whole voucher.

#include "core/app/app.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"

#include <QPointer>
#include <QStringList>

namespace {
void backToList()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}
} // namespace

QCoro::Task<void> CouponVoucherAddEditTransactionController::onSavePressed()
{
    // One save at a time: presses while the post is on its way are ignored.
    if (m_posting || m_loadFailed)
        co_return;
    m_posting = true;
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    auto refuse = [this](const QString &message) {
        App::warning(translate(QStringLiteral("warning")), message);
        m_posting = false;
    };
    const QString number = couponNumber().trimmed();
    if (number.isEmpty()) {
        refuse(translate(QStringLiteral("coupon_number_cannot_be_empty")));
        co_return;
    }
    const std::vector<CouponVoucherTransactionModel> active = couponVoucher().active_coupon_vouchers();
    for (const CouponVoucherTransactionModel &t : active) {
        if (t.top_up_amount.value_or(0.0) <= 0) {
            refuse(translate(QStringLiteral("price_not_allow_less_than_zero")));
            co_return;
        }
    }
    // An amount in a currency without a usable rate has no value in the main currency.
    for (const CouponVoucherTransactionModel &t : active) {
        if (!amount_parsing::isUsableRate(t.exchange_rate.value_or(1.0))) {
            refuse(cash_drawer::rateNotSetMessage(App::textTranslate(t.currency_name_en, t.currency_name_kh)));
            co_return;
        }
    }
    const double total = _getTotalBalance();
    const double ceiling = amount_parsing::parseDecimal(App::settingValue(121).value_or(QString())).value_or(0.0);
    if (total > ceiling) {
        refuse(translate(QStringLiteral("coupon_can_not_top_up_over")) + QStringLiteral(" ")
            + App::mainCurrencyFormat(ceiling));
        co_return;
    }
    CouponVoucherModel &voucher = couponVoucher.raw();
    voucher.total_balance = total;
    voucher.coupon_number = couponNumber();
    for (CouponVoucherTransactionModel &t : voucher.get_coupon_vouchers())
        t.coupon_number = couponNumber();
    couponVoucher.refresh();

    QStringList negatives;
    // Listed as the rows show them, newest first.
    for (const CouponVoucherTransactionModel *t : couponVoucherTransactions()) {
        if (t->current_balance.value_or(0.0) < 0)
            negatives << QStringLiteral("- ") + t->document_number.value_or(QString());
    }
    if (!negatives.isEmpty()) {
        refuse(translate(QStringLiteral("price_not_allow_less_than_balance")) + QStringLiteral("\n")
            + negatives.join(QStringLiteral("\n")));
        co_return;
    }
    auto posting = API::POST(App::localApi, QStringLiteral("CouponVoucher/save"), json::dump(voucher.toJson()));
    const POSTResponse r = co_await posting;
    if (!self)
        co_return;
    m_posting = false;
    if (r.isSuccess) {
        isChanged = true;
        backToList();
    } else {
        App::error(translate(QStringLiteral("coupon")) + QStringLiteral(" (") + couponNumber() + QStringLiteral(")"),
            translate(r.message));
    }
}

QCoro::Task<void> CouponVoucherAddEditTransactionController::onDeleteCouponPressed()
{
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_sure_to_delete")),
        [self] {
            if (self)
                self->_deleteCoupon();
        },
        translate(QStringLiteral("delete")) + QStringLiteral(" CODE: (") + couponNumber() + QStringLiteral(")"));
}

QCoro::Task<void> CouponVoucherAddEditTransactionController::_deleteCoupon()
{
    if (m_posting)
        co_return;
    m_posting = true;
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    auto posting = API::POST(App::localApi,
        QStringLiteral("CouponVoucher/delete/") + API::encodePathSegment(couponVoucher().id.value_or(QString())));
    const POSTResponse r = co_await posting;
    if (!self)
        co_return;
    m_posting = false;
    if (r.isSuccess) {
        isChanged = true;
        backToList();
        App::alert(translate(QStringLiteral("success")), translate(QStringLiteral("coupon_number_was_deleted")));
    } else {
        App::error(translate(QStringLiteral("error")), translate(r.message));
    }
}
