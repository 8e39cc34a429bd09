#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_controller.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_controller.h"
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_routes.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/reads/coupon_voucher_read.h"
#include "core/services/api_service/api.h"
#include "core/writes/record_write.h"
#include "core/writes/records/refund_check.h"

#include <algorithm>

namespace {
double readAmount(const QString &text)
{
    return amount_parsing::parseDecimal(text).value_or(0.0);
}
} // namespace

CouponVoucherRefundController::CouponVoucherRefundController()
    : couponVoucherController(Registry::instance().find<CouponVoucherController>())
{
}

CouponVoucherRefundController::~CouponVoucherRefundController() = default;

void CouponVoucherRefundController::setBusy(bool on)
{
    if (couponVoucherController)
        couponVoucherController->isLoading = on;
}

void CouponVoucherRefundController::onInit()
{
    Controller::onInit();
    setBusy(true);
    onInitState();
    setBusy(false);
}

QCoro::Task<void> CouponVoucherRefundController::onInitState()
{
    co_return;
}

QCoro::Task<void> CouponVoucherRefundController::couponVoucherOnRefresh()
{
    // The tab has no list: the refresh only shows the page busy for a moment.
    setBusy(true);
    setBusy(false);
    co_return;
}

QCoro::Task<void> CouponVoucherRefundController::onScannerRead(QString code)
{
    // A scan while a refund is on its way would replace the dialog that is posting.
    if (code.isEmpty() || m_posting)
        co_return;
    QPointer<CouponVoucherRefundController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (uuid::isEmpty(App::currentWorkingDay.id.value_or(QString()))) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue")));
        co_return;
    }
    if (uuid::isEmpty(App::currentCashierShift.id.value_or(QString()))) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        co_return;
    }
    if (!App::checkUserPermission(QStringLiteral("coupon_refund")))
        co_return;
    App::onCloseDialog();
    const quint64 seq = ++m_lookupSeq;
    auto reading = readByCode(code);
    std::optional<CouponVoucherTransactionModel> transaction = co_await reading;
    // A later scan has taken this one's place.
    if (!self || seq != m_lookupSeq || m_posting)
        co_return;
    if (!transaction) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("invalid_coupon_number"),
                { { QStringLiteral("code"), App::getValueCouponCodeFormat(code) } }));
        co_return;
    }
    // The refunds of this voucher kept with their outcome unknown are read back and told before the dialog offers
    // another: one found is on the voucher, whose figures are read again.
    m_posting = true;
    auto settling = settleKeptRefunds(transaction->coupon_voucher_id.value_or(QString()));
    const bool found = co_await settling;
    if (!self)
        co_return;
    m_posting = false;
    // A refund of this voucher that cannot be told went through or not is the cashier's to look at first: no other
    // refund is offered meanwhile, so that nothing is paid out twice on a guess.
    if (offerSetAside(transaction->coupon_voucher_id.value_or(QString())))
        co_return;
    if (found) {
        auto again = readByCode(code);
        transaction = co_await again;
        if (!self || seq != m_lookupSeq || m_posting || !transaction)
            co_return;
    }
    // A balance that shows a cent can be refunded, half a cent as it may be.
    if (money_precision::shownInMain(transaction->base_current_balance.value_or(0.0)) > 0) {
        m_code = code;
        onTransactionPressed(*transaction);
    } else
        App::warning(
            translate(QStringLiteral("coupon")), translate(QStringLiteral("coupon_not_enough_credit_balance")));
}

void CouponVoucherRefundController::onTransactionPressed(const CouponVoucherTransactionModel &transaction)
{
    dialogTransaction = transaction;
    // A new dialog: a new refund, whatever was kept of earlier ones.
    m_formKey = record_write::formKey();
    double refunded = 0.0;
    if (transaction.coupon_voucher)
        refunded = transaction.coupon_voucher->total_refund_amount.value_or(0.0);
    refundedTotalText = App::numberFormat(refunded, QStringLiteral("###.####"));
    amountText = QString();
    if (!ui_port::isInstalled())
        return;
    QPointer<CouponVoucherRefundController> self(this);
    QVariantMap args;
    args.insert(coupon_voucher_routes::argTransaction, QVariant::fromValue(transaction));
    args.insert(coupon_voucher_routes::argValue, QString());
    args.insert(
        coupon_voucher_routes::argOnValueChanged, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
            if (self)
                self->onValueChanged(v.toString());
        })));
    args.insert(coupon_voucher_routes::argOnAccept, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onAcceptPressed();
    })));
    args.insert(coupon_voucher_routes::argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onCancelPressed();
    })));
    ui_port::get().showDialog(coupon_voucher_routes::refundDialog, args);
}

void CouponVoucherRefundController::onValueChanged(const QString &text)
{
    amountText = text;
}

QString CouponVoucherRefundController::balanceText(
    const CouponVoucherTransactionModel &transaction, const QString &amount)
{
    const double balance = transaction.coupon_voucher ? transaction.coupon_voucher->total_balance : 0.0;
    // The shown balance less the amount: the whole balance shown refunded leaves nothing, never a cent below 0.
    return App::mainCurrencyFormat(money_precision::shownDifferenceInMain(balance, readAmount(amount)));
}

QCoro::Task<void> CouponVoucherRefundController::onAcceptPressed()
{
    // One refund at a time: presses while a post is on its way are ignored.
    if (m_posting)
        co_return;
    m_posting = true;
    QPointer<CouponVoucherRefundController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    const double entered = readAmount(amountText);
    if (entered + readAmount(refundedTotalText) < 0) {
        m_posting = false;
        co_return;
    }
    // A refund of nothing, or less, is no refund.
    if (entered <= 0) {
        App::warning(
            translate(QStringLiteral("refund_amount")), translate(QStringLiteral("price_not_allow_less_than_zero")));
        m_posting = false;
        co_return;
    }
    // Another station may have redeemed or refunded the voucher since the scan: the limit is what it holds now.
    auto reading = readByCode(m_code);
    const std::optional<CouponVoucherTransactionModel> now = co_await reading;
    if (!self)
        co_return;
    if (!now || !now->coupon_voucher || now->coupon_voucher_id != dialogTransaction.coupon_voucher_id) {
        App::error(translate(QStringLiteral("refund_amount")), translate(QStringLiteral("error")));
        m_posting = false;
        co_return;
    }
    // Each top-up's refunds as they stand now, so that a check after a lost answer knows which grew since.
    const QString voucherId = dialogTransaction.coupon_voucher_id.value_or(QString());
    CouponVoucherRead whole;
    if (API::isSafeId(voucherId)) {
        auto wholeRead = coupon_voucher_read::read(coupon_voucher_read::wholePath(voucherId));
        whole = co_await wholeRead;
        if (!self)
            co_return;
    }
    if (!whole.voucher) {
        App::error(translate(QStringLiteral("refund_amount")), translate(QStringLiteral("error")));
        m_posting = false;
        co_return;
    }
    dialogTransaction = *now;
    const CouponVoucherModel *voucher = &*dialogTransaction.coupon_voucher;
    refundedTotalText = App::numberFormat(voucher->total_refund_amount.value_or(0.0), QStringLiteral("###.####"));
    // What the voucher shows may be refunded whole: an amount over the balance by nothing at the main currency's
    // precision (41.92 of 41.915) gives all it holds, and the voucher never goes below 0.
    const double balance = voucher->total_balance;
    if (money_precision::isPositiveInMain(entered - balance)) {
        App::warning(
            translate(QStringLiteral("refund_amount")), translate(QStringLiteral("you_cannot_to_refund_amount_over")));
        m_posting = false;
        co_return;
    }
    const double refund = std::min(entered, balance);
    const QString path = refund_check::pathOf(dialogTransaction.coupon_voucher_id.value_or(QString()),
        App::currentCashierShift, App::currentWorkingDay.id.value_or(QString()), refund);
    const QString amount
        = App::mainCurrencyFormat(refund) + QStringLiteral(", ") + App::getValueCouponCodeFormat(m_code);
    record_write::Write<CouponVoucherModel> w = refund_check::refundWrite(
        translate(QStringLiteral("refund_amount")), path, *whole.voucher, m_formKey, amount);
    w.foundEarlier = [self](const unsettled::Post &, const CouponVoucherModel &) {
        if (self)
            self->refreshList();
    };
    auto writing = record_write::write(std::move(w), this);
    const writes::Outcome<CouponVoucherModel> written = co_await writing;
    if (!self)
        co_return;
    if (written.wentThrough()) {
        auto done = afterRefunded();
        co_await done;
        co_return;
    }
    m_posting = false;
    if (written.kind == writes::Ended::Unknown) {
        // The dialog goes with the figures it was opened with; the next scan reads the refund back and the balance
        // afresh.
        App::onCloseDialog();
    } else if (written.kind == writes::Ended::Stale) {
        App::warning(translate(QStringLiteral("refund_amount")), translate(written.verdict.message));
    } else if (!written.told) {
        App::warning(translate(QStringLiteral("refund_amount")), translate(written.message));
    }
}

QCoro::Task<bool> CouponVoucherRefundController::settleKeptRefunds(QString voucherId)
{
    QPointer<CouponVoucherRefundController> self(this);
    auto found = std::make_shared<bool>(false);
    auto settling = record_write::settleOthers<CouponVoucherModel>(
        QString::fromUtf16(refund_check::kKind), QString(), translate(QStringLiteral("refund_amount")),
        refund_check::findKept,
        [voucherId](const unsettled::Post &post) { return refund_check::isOfVoucher(post, voucherId); },
        [found](const unsettled::Post &, const CouponVoucherModel &) { *found = true; }, refund_check::readsAsPost);
    co_await settling;
    if (!self)
        co_return false;
    if (*found) {
        // The page goes on as after that refund's success.
        auto refresh = refreshList();
        co_await refresh;
        if (self)
            App::alert(translate(QStringLiteral("refund_amount")), translate(QStringLiteral("success")));
    }
    co_return *found;
}

bool CouponVoucherRefundController::offerSetAside(const QString &voucherId)
{
    // A kept refund of this voucher whether went through cannot be told (more went out since): the cashier looks at the
    // voucher's refunds and may set it aside, so that it is not checked again at every scan. Kept, it blocks nothing.
    for (const unsettled::Post &post : unsettled::all(QString::fromUtf16(refund_check::kKind))) {
        if (!refund_check::isOfVoucher(post, voucherId) || !refund_check::cannotTell(post))
            continue;
        const QString title = translate(QStringLiteral("refund_amount"));
        DialogAction keep(
            translate(QStringLiteral("keep_checking")), DialogAction::Role::Error, [] { App::onCloseDialog(); });
        DialogAction aside(translate(QStringLiteral("set_aside")), DialogAction::Role::Success, [post, title] {
            App::onCloseDialog();
            if (unsettled::isKept(post))
                App::warning(title, unsettled::setAside(post));
        });
        App::confirmDialogBox(translate(QStringLiteral("refund_cannot_tell_set_aside"),
                                  { { QStringLiteral("what"), unsettled::describe(post) } }),
            {}, title, QList<DialogAction> { keep, aside });
        return true; // one at a time: the next scan offers the next
    }
    return false;
}

QCoro::Task<void> CouponVoucherRefundController::refreshList()
{
    if (!couponVoucherController)
        co_return;
    setBusy(true);
    auto refresh = couponVoucherController->couponVoucherOnRefresh();
    co_await refresh;
}

QCoro::Task<void> CouponVoucherRefundController::afterRefunded()
{
    QPointer<CouponVoucherRefundController> self(this);
    auto refresh = refreshList();
    co_await refresh;
    if (!self)
        co_return;
    App::onCloseDialog();
    App::alert(translate(QStringLiteral("refund_amount")), translate(QStringLiteral("success")));
    m_posting = false;
}

QCoro::Task<std::optional<CouponVoucherTransactionModel>> CouponVoucherRefundController::readByCode(QString code)
{
    const GETResponse r = co_await API::GET(App::localApi,
        QStringLiteral("CouponVoucherTransaction/Get/") + API::encodePathSegment(code)
            + QStringLiteral("?$expand=coupon_voucher"));
    if (!r.isSuccess)
        co_return std::nullopt;
    try {
        co_return CouponVoucherTransactionModel::fromJson(json::parse(r.content));
    } catch (const JsonError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> CouponVoucherRefundController::onCancelPressed()
{
    QPointer<CouponVoucherRefundController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (self)
        App::onCloseDialog();
}
