// Check-out of a bill on a check-in table: the dialog that proposes the moments, the check-out with its
// time-charge lines, and its cancellation. A check-out reaches the server with the next save of the bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_check_out_routes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_time_charge_service/i_sale_time_charge_service.h"

namespace {

constexpr qint64 kMicrosPerMinute = 60 * 1000000LL;

DateTime nowToWholeMinute()
{
    const qint64 micros = clock_source::now().microsSinceEpoch();
    qint64 rest = micros % kMicrosPerMinute;
    if (rest < 0)
        rest += kMicrosPerMinute;
    return DateTime::fromMicrosSinceEpoch(micros - rest, false);
}

const ProductModel *productOf(int productId)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId)
            return &p;
    }
    return nullptr;
}

} // namespace

QCoro::Task<void> SaleController::onCheckOutPressed()
{
    QPointer<SaleController> self(this);
    App::onCloseBottomSheet();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    const DateTime now = nowToWholeMinute();
    if (!App::checkUserPermission(QStringLiteral("check_out"), App::makeOrderUser))
        co_return;
    SaleModel &bill = sale.raw();
    const DateTime proposed = bill.check_out_date.value_or(now).toLocal();
    bill.check_out_date = proposed;
    checkOutDate = proposed;
    bill.check_out_by = App::makeOrderUser.username;
    m_checkInBeforeCheckOut = bill.check_in_date;
    sale.refresh();
    if (!ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(sale_check_out_dialog::argTitle, translate(QStringLiteral("check_out")));
    args.insert(sale_check_out_dialog::argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onCheckOutBackPressed();
    })));
    args.insert(sale_check_out_dialog::argOnAccept, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onConfirmCheckOutPressed();
    })));
    ui_port::get().showDialog(sale_check_out_dialog::name, args);
}

QCoro::Task<void> SaleController::onCheckOutBackPressed()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    App::onCloseDialog();
    SaleModel &bill = sale.raw();
    if (!bill.is_checked_out)
        bill.is_checked_out = false;
    if (bill.is_checked_out == true)
        bill.check_out_date = checkOutDate();
    else
        bill.check_out_date = std::nullopt;
    // What the dialog changed of the check-in goes as well.
    if (m_checkInBeforeCheckOut) {
        bill.check_in_date = *m_checkInBeforeCheckOut;
        m_checkInBeforeCheckOut.reset();
    }
    sale.refresh();
}

QCoro::Task<void> SaleController::onConfirmCheckOutPressed()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    const DateTime now = nowToWholeMinute();
    SaleModel &bill = sale.raw();
    const DateTime checkIn
        = bill.check_in_date ? bill.check_in_date->toLocal() : bill.created_date.value_or(now).toLocal();
    const DateTime checkOut = bill.check_out_date.value_or(now).toLocal();
    if (!(checkIn < checkOut)) {
        App::warning(translate(QStringLiteral("check_out")),
            translate(QStringLiteral("invalid_check_out_date_on_check_in_date")));
        co_return;
    }
    App::onCloseDialog();
    m_checkInBeforeCheckOut.reset();
    // The order user acts: the entries of lines voided by the check-out name them.
    sale_support::setOrderUserActing();
    bill.is_checked_out = true;
    // A checked-out bill always carries its check-out moment, so the elapsed time stops there.
    if (!bill.check_out_date)
        bill.check_out_date = checkOut;
    checkOutDate = checkOut;
    onCheckOutCheckItemCharge(checkOut, checkIn);
    historyService.checkOutSaveHistory(sale.raw());
    redrawGuardedChange();
}

void SaleController::onCheckOutCheckItemCharge(const DateTime &checkOut, const DateTime &checkIn)
{
    std::vector<TimeChargeTotalByPortoinModel> charged;
    for (const TimeChargeTotalByPortoinModel &total :
        locator().get<ISaleTimeChargeService>().getTimeChargeTotalByPortion(checkOut, checkIn)) {
        if (total.totalMinutes > 0)
            charged.push_back(total);
    }
    const std::optional<int> productId = sale_support::timeChargeProductId();
    if (!productId)
        return;
    const ProductModel *product = productOf(*productId);
    const auto hasActiveLine = [this, productId](int portionId) {
        for (const SaleProductModel &l : sale().get_sale_products()) {
            if (l.is_deleted != true && l.product_id == productId && l.portion_id == portionId)
                return true;
        }
        return false;
    };
    const auto isCharged = [&charged](std::optional<int> portionId) {
        return std::any_of(charged.begin(), charged.end(),
            [portionId](const TimeChargeTotalByPortoinModel &t) { return portionId == t.portionId; });
    };

    for (const TimeChargeTotalByPortoinModel &total : charged) {
        if (!product || hasActiveLine(total.portionId))
            continue;
        for (const ProductPortionModel &portion :
            product->product_portions.value_or(std::vector<ProductPortionModel> {})) {
            if (portion.id == total.portionId) {
                // Its quantity comes with the next pass of the elapsed-time loop.
                onAddSaleProduct({}, std::nullopt, portion, *product);
                break;
            }
        }
    }

    // From the last line back: voiding a line never saved removes it from the bill.
    for (int i = int(sale().get_sale_products().size()) - 1; i >= 0; --i) {
        const SaleProductModel &l = sale().get_sale_products()[size_t(i)];
        if (l.is_deleted == true || l.product_id != productId || isCharged(l.portion_id))
            continue;
        _onVoidAllSaleProductSelected(QStringLiteral("Auto delete by System check-out"), i);
    }
}

QCoro::Task<void> SaleController::onCancelCheckOutPressed()
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    if (!App::checkUserPermission(QStringLiteral("cancel_check_out"), App::makeOrderUser))
        co_return;
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_sure_to_cancel_check_out")),
        [self] {
            if (!self)
                return;
            SaleModel &bill = self->sale.raw();
            bill.is_checked_out = false;
            // The bill keeps the moment it was checked out at: the elapsed time stays there and the next
            // check-out proposes it again. A bill checked out before this screen opened carries it too.
            if (!bill.check_out_date)
                bill.check_out_date = self->checkOutDate();
            self->historyService.cancelCheckOutSaveHistory(bill);
            self->redrawGuardedChange();
        },
        translate(QStringLiteral("cancel")) + QLatin1Char(' ') + translate(QStringLiteral("check_out")));
}
