// Saving and deleting a whole voucher.

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_add_edit_transaction_controller.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/reads/coupon_voucher_read.h"
#include "core/services/api_service/api.h"
#include "core/writes/record_write.h"
#include "core/writes/records/voucher_check.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>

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
    // A save of this page whose outcome is not known is settled before anything is checked, by what was posted:
    // found, it was the save.
    const record_write::Write<CouponVoucherModel> kept = saveWrite();
    auto settling = record_write::settleKept(kept);
    std::optional<writes::Outcome<CouponVoucherModel>> earlier = co_await settling;
    if (!self)
        co_return;
    if (earlier) {
        m_posting = false;
        if (earlier->wentThrough()) {
            record_write::carryTyped(kept.carry, saveTitle(), *earlier);
            savedOrCarried(*earlier);
        }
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
    if (!money_precision::withinLimitInMain(total, ceiling)) {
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
        if (money_precision::isNegativeInMain(t->current_balance.value_or(0.0)))
            negatives << QStringLiteral("- ") + t->document_number.value_or(QString());
    }
    if (!negatives.isEmpty()) {
        refuse(translate(QStringLiteral("price_not_allow_less_than_balance")) + QStringLiteral("\n")
            + negatives.join(QStringLiteral("\n")));
        co_return;
    }
    // What is posted is what a check compares with, whatever the page shows by then. The balances are written back
    // whole: a voucher that paid a bill elsewhere since the page read it must not get its old balances back, so a
    // saved one is read again just before the post.
    auto writing = record_write::write(saveWrite(), this);
    const writes::Outcome<CouponVoucherModel> written = co_await writing;
    if (!self) {
        // The page was left meanwhile: the list still shows what may have changed.
        if (written.wentThrough() || written.kind == writes::Ended::Unknown)
            refreshVoucherList();
        co_return;
    }
    m_posting = false;
    if (written.wentThrough())
        savedOrCarried(written);
    else if (written.kind == writes::Ended::Stale && written.verdict.kind != SaleFreshness::Kind::Told)
        App::error(saveTitle(), translate(written.verdict.message));
    else if (written.kind == writes::Ended::Refused && !written.told)
        App::error(saveTitle(), translate(written.message));
}

void CouponVoucherAddEditTransactionController::afterSaved()
{
    isChanged = true;
    backToList();
}

void CouponVoucherAddEditTransactionController::savedOrCarried(const writes::Outcome<CouponVoucherModel> &written)
{
    if (!written.carried) {
        afterSaved();
        return;
    }
    // The page is now the saved voucher as the server holds it, with what was typed since carried onto it (the write's
    // carry); the next press compares the server's copy with what this page posted.
    isChanged = true;
    const CouponVoucherModel &saved = written.record;
    m_loadedTransactions = written.compareWith.value_or(saved).get_coupon_vouchers();
    // The top-ups outside the list's dates stay off the page, as the server now holds them.
    CouponVoucherModel page = saved;
    std::vector<CouponVoucherTransactionModel> &rows = page.get_coupon_vouchers();
    std::vector<CouponVoucherTransactionModel> others;
    for (const CouponVoucherTransactionModel &t : m_otherTransactions) {
        if (const CouponVoucherTransactionModel *now
            = CouponVoucherTransactionModel::byId(rows, t.id.value_or(QString())))
            others.push_back(*now);
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                   [&others](const CouponVoucherTransactionModel &t) {
                       return CouponVoucherTransactionModel::byId(others, t.id.value_or(QString())) != nullptr;
                   }),
        rows.end());
    m_otherTransactions = std::move(others);
    couponVoucherId = saved.id.value_or(QString());
    couponNumber = saved.coupon_number.value_or(couponNumber());
    couponVoucher = page;
    couponVoucher.raw().total_balance = _getTotalBalance();
    couponVoucher.refresh();
}

QCoro::Task<SaleFreshness> CouponVoucherAddEditTransactionController::readUnchanged()
{
    if (!isSavedVoucher())
        co_return SaleFreshness {};
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    auto reading = coupon_voucher_read::read(coupon_voucher_read::wholePath(couponVoucher().id.value_or(QString())));
    const CouponVoucherRead now = co_await reading;
    if (!self)
        co_return record_write::told();
    if (!now.voucher) {
        App::error(saveTitle(), translate(now.message));
        co_return record_write::told();
    }
    if (!coupon_voucher_read::balancesChanged(m_loadedTransactions, now.voucher->get_coupon_vouchers()))
        co_return SaleFreshness {};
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
        co_return record_write::told();
    if (canSave()) {
        for (CouponVoucherTransactionModel &t : typed)
            couponVoucher.raw().get_coupon_vouchers().push_back(std::move(t));
        couponVoucher.raw().total_balance = _getTotalBalance();
        couponVoucher.refresh();
    }
    App::warning(saveTitle(), translate(QStringLiteral("coupon_voucher_was_changed")));
    co_return record_write::told();
}

record_write::Write<CouponVoucherModel> CouponVoucherAddEditTransactionController::saveWrite()
{
    std::vector<QString> known;
    for (const CouponVoucherTransactionModel *t : everyTransaction()) {
        if (!uuid::isEmpty(t->id.value_or(QString())))
            known.push_back(*t->id);
    }
    QPointer<CouponVoucherAddEditTransactionController> self(this);
    record_write::Write<CouponVoucherModel> w
        = voucher_check::saveWrite(saveTitle(), couponVoucher(), m_formKey, known, m_loadedTransactions, [self] {
              return self ? self->readUnchanged()
                          : []() -> QCoro::Task<SaleFreshness> { co_return record_write::told(); }();
          });
    // What is typed on this page after its save was kept is carried onto the voucher found.
    w.carry = voucher_check::carryOf([self]() -> std::optional<CouponVoucherModel> {
        if (!self || self->m_loadFailed)
            return std::nullopt;
        CouponVoucherModel page = self->couponVoucher();
        page.coupon_number = self->couponNumber();
        return page;
    });
    // Another page's save of this voucher, found: the list beneath is read again when this page goes.
    w.foundEarlier = [self](const unsettled::Post &, const CouponVoucherModel &) {
        if (self)
            self->isChanged = true;
    };
    return w;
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
    // A delete of this voucher kept with its outcome unknown is read back before it is posted again.
    auto writing
        = record_write::write(voucher_check::deleteWrite(translate(QStringLiteral("coupon")), couponVoucher()), this);
    const writes::Outcome<CouponVoucherModel> written = co_await writing;
    if (!self) {
        if (written.kind != writes::Ended::Refused)
            refreshVoucherList();
        co_return;
    }
    m_posting = false;
    if (written.wentThrough()) {
        isChanged = true;
        backToList();
        App::alert(translate(QStringLiteral("success")), translate(QStringLiteral("coupon_number_was_deleted")));
    } else if (written.kind == writes::Ended::Refused && !written.told) {
        App::error(translate(QStringLiteral("error")), translate(written.message));
    }
}

QT_WARNING_POP
