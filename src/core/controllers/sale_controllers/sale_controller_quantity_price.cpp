// Setting the selected line's quantity or unit price, both guarded actions.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/extensions/amount_parsing.h"
#include "core/services/history_service/i_history_service.h"

#include <chrono>

namespace {

const GuardedActionSpec &quantitySpec()
{
    return guarded_actions::spec(GuardedAction::ChangeQuantity);
}

const GuardedActionSpec &priceSpec()
{
    return guarded_actions::spec(GuardedAction::ChangePrice);
}

} // namespace

// --- quantity

QCoro::Task<void> SaleController::onChangeQuantityPressed()
{
    // The page can be destroyed while this coroutine is suspended, so self is tested after each
    // wait and in each callback before the controller is used.
    QPointer<SaleController> self(this);
    auto opening = guardedOpening(quantitySpec());
    co_await opening;
    if (!self || !isCanChangeQuantity())
        co_return;
    // Looked up only after the wait, since the selection may have changed meanwhile. The pointer
    // serves to fill the dialog and is not captured: _onChangeQuantity asks for the selected line
    // again.
    const SaleProductModel *line = selectedLine();
    if (!line)
        co_return;
    guardedNumberDialog(quantitySpec(), line->quantity, [self](double quantity) {
        if (self)
            self->onChangeQuantityAccepted(quantity);
    });
}

// Carries the typed number through the permission gate, then the reason step, and only then to the
// line. Nothing on the bill changes until _onChangeQuantity runs, so stopping at either step
// leaves the line as it was.
QCoro::Task<void> SaleController::onChangeQuantityAccepted(double quantity)
{
    QPointer<SaleController> self(this);
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(100));
    co_await pause;
    if (!self)
        co_return;
    guardedActingUser(quantitySpec());
    guardedGate(quantitySpec(), [self, quantity](bool) {
        if (self)
            self->_onChangeQuantityNote(quantity);
    });
}

void SaleController::_onChangeQuantityNote(double quantity)
{
    QPointer<SaleController> self(this);
    // A reason that was not given travels on as empty text, which the history note then leaves
    // out.
    guardedReason(quantitySpec(), [self, quantity](std::optional<QString> reason) {
        if (self)
            self->_onChangeQuantity(quantity, reason.value_or(QString()));
    });
}

// Applies the change to the line selected now. A quantity of zero or less, no selected line or a
// refused amount ends here, with the line untouched and no history written.
void SaleController::_onChangeQuantity(double quantity, const QString &reason)
{
    SaleProductModel *line = selectedLine();
    if (quantity <= 0 || !line || sale_support::refusesLineAmount(quantity, line->total_price()))
        return;
    // The old quantity is kept before it is overwritten, and the history is written after both are
    // set, because it reads them from the line: 2 changed to 5 gives "from 2 to 5".
    line->old_quantity = line->quantity;
    line->quantity = quantity;
    addChangeQuantityItemToHistory(*line, reason);
    redrawGuardedChange();
}

void SaleController::addChangeQuantityItemToHistory(const SaleProductModel &line, const QString &reason)
{
    const SaleModel &bill = sale();
    const QString from = amount_parsing::decimalText(line.old_quantity.value_or(0.0));
    const QString to = amount_parsing::decimalText(line.quantity);
    const double amount = line.get_total_amount();
    const QString sentence = QStringLiteral("User ") + App::authUserName
        + QStringLiteral(" was changed quantity item: ") + line.product_information() + QStringLiteral(" from: ") + from
        + QStringLiteral(" to ") + to + QStringLiteral(" on Tbl#: ") + bill.table_name.value_or(QString())
        + QStringLiteral(", Sale#: ") + bill.order_number() + QStringLiteral(",type :")
        + bill.sale_type.value_or(QString()) + QStringLiteral(", station : ")
        + App::currentStation.station_name_en.value_or(QString()) + QStringLiteral(", price: ")
        + App::mainCurrencyFormat(amount) + QStringLiteral(".");
    // The note names both quantities; a required reason is kept after them, as nowhere else holds it.
    QString note = QStringLiteral("from ") + from + QStringLiteral(" to ") + to;
    if (!reason.isEmpty())
        note += QStringLiteral(", reason: ") + reason;
    addGuardedLineHistory(quantitySpec().historyTitle, sentence, note, amount, line);
}

// --- price

QCoro::Task<void> SaleController::onChangePricePressed()
{
    QPointer<SaleController> self(this);
    auto opening = guardedOpening(priceSpec());
    co_await opening;
    if (!self)
        co_return;
    const SaleProductModel *line = selectedLine();
    if (!line)
        co_return;
    // The dialog starts from the price with its modifiers, because the accepted figure replaces
    // both: a price of 10 with modifiers of 2 opens at 12.
    guardedNumberDialog(priceSpec(), line->price + line->get_total_modifier_amount(), [self](double price) {
        if (!self)
            return;
        guardedActingUser(priceSpec());
        self->guardedGate(priceSpec(), [self, price](bool) {
            if (self)
                self->_onChangePriceNote(price);
        });
    });
}

void SaleController::_onChangePriceNote(double price)
{
    QPointer<SaleController> self(this);
    guardedReason(priceSpec(), [self, price](std::optional<QString> reason) {
        if (self)
            self->_onChangePricePressed(price, reason.value_or(QString()));
    });
}

// Without a selected line nothing is changed or recorded, but the redraw still runs; a refused
// amount returns before it.
void SaleController::_onChangePricePressed(double price, const QString &reason)
{
    SaleProductModel *line = selectedLine();
    if (line && sale_support::refusesLineAmount(line->quantity, price))
        return;
    if (line) {
        // Taken before the modifiers are set to zero below, or their share would be missing from
        // the old price: 10 plus 2 is kept as 12.
        line->old_price = line->price + line->get_total_modifier_amount();
        // The typed price includes the modifiers from now on; they keep their names only.
        if (line->sale_product_modifiers) {
            // Left at their prices, the modifiers would be counted again on top of the typed
            // price: 12 accepted unchanged would come to 14.
            for (SaleProductModifierModel &m : *line->sale_product_modifiers)
                m.price = 0.0;
        }
        line->price = price;
        // Called last, so the line handed over already holds both its old and its new price.
        historyService.changePriceSaveHistory(reason, sale.raw(), *line);
    }
    redrawGuardedChange();
}
