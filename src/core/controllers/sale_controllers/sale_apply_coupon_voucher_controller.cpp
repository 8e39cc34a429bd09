/*
 * Looks a coupon voucher up by its code through the local API, holds the result for the dialog,
 * and on accept puts it on the open bill. Typed codes come through onTextInput and scanned ones
 * through onBarcodeScanned; both meet in onApplyCouponVoucherSubmited, which fills couponVoucher.
 * onAcceptPressed works from that stored value, so a lookup must have found a voucher first. The
 * methods that wait hold a QPointer to the controller, since it can be destroyed meanwhile.
 */
#include "core/controllers/sale_controllers/sale_apply_coupon_voucher_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/widget_controllers/text_editing_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/uuid.h"
#include "core/reads/coupon_voucher_rules.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/sale_service/sale_coupon.h"

SaleApplyCouponVoucherController::SaleApplyCouponVoucherController()
    : saleController(Registry::instance().find<SaleController>()),
      codeTextController(new TextEditingController(QString(), this))
{
}

SaleApplyCouponVoucherController::~SaleApplyCouponVoucherController() = default;

bool SaleApplyCouponVoucherController::canAccept() const
{
    // The placeholder set during a lookup has a code but no id, so it fails this test.
    const auto &voucher = couponVoucher();
    return voucher && voucher->id && !uuid::isEmpty(*voucher->id);
}

QString SaleApplyCouponVoucherController::couponCreditBalance() const
{
    // With a bill the credit depends on that bill too; without one the voucher's whole balance is
    // shown, or 0 when there is no voucher.
    const double credit = saleController
        ? coupon_voucher_rules::availableCredit(couponVoucher(), saleController->sale())
        : (couponVoucher() ? couponVoucher()->total_balance : 0.0);
    return App::mainCurrencyFormat(credit);
}

QCoro::Task<bool> SaleApplyCouponVoucherController::onApplyCouponVoucherSubmited(QString code)
{
    QPointer<SaleApplyCouponVoucherController> self(this);
    // Numbers each lookup so that only the newest may store its answer. If lookup 1 is still
    // waiting when lookup 2 starts, 1 no longer equals m_lookupSeq and its answer is dropped.
    const quint64 seq = ++m_lookupSeq;
    codeTextController->setText(code);
    CouponVoucherModel placeholder;
    placeholder.coupon_number = code;
    couponVoucher = placeholder;

    auto reading = API::GET(App::localApi, coupon_voucher_rules::lookupPath(code));
    const GETResponse r = co_await reading;
    // A later lookup decides what the card shows.
    if (!self || seq != m_lookupSeq)
        co_return false;
    const std::optional<CouponVoucherModel> voucher
        = r.isSuccess ? coupon_voucher_rules::voucherOf(r.content) : std::nullopt;
    if (!voucher) {
        App::warning(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("invalid_coupon_number"),
                { { QStringLiteral("code"), App::getValueCouponCodeFormat(code) } }));
        if (saleController)
            saleController->sale.refresh();
        co_return false;
    }
    // Stored before the expiry test, so an expired voucher stays on the card and can pass
    // canAccept. That is why onAcceptPressed tests the expiry again.
    couponVoucher = *voucher;
    if (coupon_voucher_rules::isExpired(*voucher)) {
        App::error(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("coupon_was_expired")) + QStringLiteral(" (") + App::getValueCouponCodeFormat(code)
                + QStringLiteral(")"));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> SaleApplyCouponVoucherController::onAcceptPressed()
{
    QPointer<SaleApplyCouponVoucherController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Checked after the wait, because the controller, the voucher or the sale may have changed
    // while the snackbar closed.
    if (!self || !canAccept() || !saleController)
        co_return;
    const CouponVoucherModel voucher = *couponVoucher();
    if (coupon_voucher_rules::isExpired(voucher)) {
        App::error(translate(QStringLiteral("coupon")),
            translate(QStringLiteral("coupon_was_expired")) + QStringLiteral(" ( ")
                + App::getValueCouponCodeFormat(voucher.coupon_number) + QStringLiteral(")"));
        co_return;
    }
    // The bill is edited in place, so the refresh comes once the voucher is on it. A refusal
    // returns earlier and leaves the dialog open.
    SaleModel &bill = saleController->sale.raw();
    const double credit = coupon_voucher_rules::availableCredit(voucher, bill);
    // The voucher pays what is left of the bill.
    if (const std::optional<QString> refusal = sale_coupon::applyVoucher(bill, voucher, credit)) {
        App::warning(translate(QStringLiteral("coupon")), *refusal);
        co_return;
    }
    saleController->sale.refresh();
    App::onCloseDialog();
}

void SaleApplyCouponVoucherController::onTextInput()
{
    QPointer<SaleApplyCouponVoucherController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self](const QString &text) {
            if (!self)
                return;
            // Captures nothing and takes its values as parameters: the coroutine keeps its own
            // copies of parameters, while captures would be gone with the lambda once this
            // callback returns.
            auto lookUp = [](QPointer<SaleApplyCouponVoucherController> self, QString text) -> QCoro::Task<void> {
                self->codeTextController->clear();
                auto lookup = self->onApplyCouponVoucherSubmited(text);
                const bool found = co_await lookup;
                if (self && found)
                    self->codeTextController->setText(text);
            };
            lookUp(self, text);
        },
        keyboardText());
}

void SaleApplyCouponVoucherController::onScanModeToggled()
{
    // The mode flips first and scanning copies the new value. From the starting values (mode off,
    // scanning on) one press turns both on, the next both off.
    isScanMode = !isScanMode();
    isScanEnabled = isScanMode();
}

void SaleApplyCouponVoucherController::onBarcodeScanned(const QString &code)
{
    if (code.isEmpty() || !isScanEnabled() || !App::systemHasFeature(QStringLiteral("CPV")))
        return;
    onApplyCouponVoucherSubmited(code);
}
