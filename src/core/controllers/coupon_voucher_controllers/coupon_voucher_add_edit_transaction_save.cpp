// Saving and deleting a whole voucher.

#include "core/app/app.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_read.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/plain_post.h"
#include "core/writes/unsettled_earlier.h"

#include <QPointer>
#include <QStringList>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {
void backToList()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
}
} // namespace

QString CouponVoucherAddEditTransactionController::saveTitle() const
{
    return translate(QStringLiteral("coupon")) + QStringLiteral(" (") + couponNumber() + QStringLiteral(")");
}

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
    // A save of this voucher whose outcome is not known is settled before it is posted again, by what was posted.
    auto settling = unsettled::settleEarlier<CouponVoucherModel>(
        QString::fromUtf16(coupon_voucher_read::kKind), keptKey(), saveTitle(), coupon_voucher_read::findKept);
    const unsettled::Earlier<CouponVoucherModel> earlier = co_await settling;
    if (!self)
        co_return;
    if (earlier.blocks()) {
        m_posting = false;
        if (earlier.answer.found)
            afterSaved();
        co_return;
    }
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
    // The balances are written back whole: a voucher that paid a bill elsewhere since the page read it must
    // not get its old balances back.
    if (isSavedVoucher()) {
        auto checking = isUnchangedSinceLoad();
        const bool unchanged = co_await checking;
        if (!self)
            co_return;
        if (!unchanged) {
            m_posting = false;
            co_return;
        }
    }
    // What is posted is what a check compares with, whatever the page shows by then.
    const unsettled::Post sent = keptPost();
    auto posting = unsettled::postKept(QStringLiteral("CouponVoucher/save"), sent.body, sent);
    const POSTResponse r = co_await posting;
    if (!self) {
        // The page was left meanwhile: the list still shows what may have changed.
        if (r.isSuccess || r.isOutcomeUnknown())
            refreshVoucherList();
        co_return;
    }
    m_posting = false;
    if (r.isSuccess) {
        afterSaved();
    } else if (r.isOutcomeUnknown()) {
        auto check = checkSaved(sent, r.message);
        co_await check;
    } else {
        App::error(saveTitle(), translate(r.message));
    }
}

void CouponVoucherAddEditTransactionController::afterSaved()
{
    isChanged = true;
    backToList();
}

QCoro::Task<bool> CouponVoucherAddEditTransactionController::isUnchangedSinceLoad()
{
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    auto reading = coupon_voucher_read::read(coupon_voucher_read::wholePath(couponVoucher().id.value_or(QString())));
    const CouponVoucherRead now = co_await reading;
    if (!self)
        co_return false;
    if (!now.voucher) {
        App::error(saveTitle(), translate(now.message));
        co_return false;
    }
    if (!coupon_voucher_read::balancesChanged(m_loadedTransactions, now.voucher->get_coupon_vouchers()))
        co_return true;
    // Read again, with the top-ups typed here and not yet saved kept on the page.
    std::vector<CouponVoucherTransactionModel> typed;
    for (const CouponVoucherTransactionModel &t : couponVoucher().get_coupon_vouchers()) {
        if (uuid::isEmpty(t.id.value_or(QString())))
            typed.push_back(t);
    }
    isLoading = true;
    auto reload = onInitState();
    co_await reload;
    if (!self)
        co_return false;
    if (canSave()) {
        for (CouponVoucherTransactionModel &t : typed)
            couponVoucher.raw().get_coupon_vouchers().push_back(std::move(t));
        couponVoucher.raw().total_balance = _getTotalBalance();
        couponVoucher.refresh();
    }
    App::warning(saveTitle(), translate(QStringLiteral("coupon_voucher_was_changed")));
    co_return false;
}

QString CouponVoucherAddEditTransactionController::keptKey() const
{
    return isSavedVoucher() ? couponVoucher().id.value_or(QString()).toLower()
                            : QStringLiteral("code:") + couponNumber().trimmed().toLower();
}

unsettled::Post CouponVoucherAddEditTransactionController::keptPost() const
{
    std::vector<QString> known;
    for (const CouponVoucherTransactionModel *t : everyTransaction()) {
        if (!uuid::isEmpty(t->id.value_or(QString())))
            known.push_back(*t->id);
    }
    return coupon_voucher_read::postOf(keptKey(), couponVoucher(), known);
}

QCoro::Task<void> CouponVoucherAddEditTransactionController::checkSaved(unsettled::Post sent, QString failureMessage)
{
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    m_posting = true;
    auto check = unsettled::settleKept<CouponVoucherModel>(
        std::move(sent), saveTitle(), failureMessage, coupon_voucher_read::findKept);
    const save_check::Answer<CouponVoucherModel> answer = co_await check;
    if (!self) {
        if (answer.found)
            refreshVoucherList();
        co_return;
    }
    m_posting = false;
    if (answer.found)
        afterSaved();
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
    const CouponVoucherModel voucher = couponVoucher();
    const QString title = translate(QStringLiteral("coupon"));
    const QString what = translate(QStringLiteral("delete")) + QStringLiteral(" CODE: (") + couponNumber() + u')';
    auto posting = plain_post::post<CouponVoucherModel>(
        QStringLiteral("CouponVoucher/delete/") + API::encodePathSegment(voucher.id.value_or(QString())), std::nullopt,
        title, what, [voucher] { return coupon_voucher_read::findDeleted(voucher); }, {}, m_deleteNotKnown);
    const plain_post::End<CouponVoucherModel> end = co_await posting;
    if (!self) {
        if (end.ended != plain_post::Ended::Failed)
            refreshVoucherList();
        co_return;
    }
    m_posting = false;
    m_deleteNotKnown = end.ended == plain_post::Ended::NotKnown;
    if (end.ended == plain_post::Ended::Done) {
        isChanged = true;
        backToList();
        App::alert(translate(QStringLiteral("success")), translate(QStringLiteral("coupon_number_was_deleted")));
    } else if (end.ended == plain_post::Ended::Failed) {
        App::error(translate(QStringLiteral("error")), translate(end.reply.message));
    }
}

QT_WARNING_POP
