// Giving the selected line, or a part of it, free of charge, and making a free line paid again; both
// guarded actions. A free line counts nothing towards the bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_bill_discount.h"

namespace {

// Makes the selected line, or part of it, free of charge, and turns a free line back into a paid
// one. Both presses wait for the guarded opening, name the acting user and pass the gate;
// _onFreekNote then asks for the reason and hands over to the method that changes the bill. A
// quantity of 0 on this path means the whole line, and a positive one splits that part off. The
// target is the current selection, read again after each wait instead of being kept as a pointer.
const GuardedActionSpec &freeSpec()
{
    return guarded_actions::spec(GuardedAction::Free);
}

const GuardedActionSpec &removeFreeSpec()
{
    return guarded_actions::spec(GuardedAction::RemoveFree);
}

// The result points into App::productList, so it is for immediate use; null means no product has
// that id.
const ProductModel *productOf(std::optional<int> productId)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId)
            return &p;
    }
    return nullptr;
}

} // namespace

QCoro::Task<void> SaleController::onFreePressed()
{
    QPointer<SaleController> self(this);
    auto opening = guardedOpening(freeSpec());
    co_await opening;
    if (!self)
        co_return;
    const SaleProductModel *line = selectedLine();
    if (!line)
        co_return;
    guardedNumberDialog(freeSpec(), line->quantity, [self](double typed) {
        if (!self)
            return;
        // The whole line when the number covers it; the part travels as a number, never as display text.
        const SaleProductModel *selected = self->selectedLine();
        // The selection is read again when the number arrives, as it may have changed while the
        // dialog was open.
        const double lineQuantity = selected ? selected->quantity : 0.0;
        // On a line of 3, typing 1 splits off 1, while 3 or 5 gives 0, the mark for the whole
        // line.
        const double part = typed >= lineQuantity ? 0.0 : typed;
        App::onCloseDialog();
        guardedActingUser(freeSpec());
        self->guardedGate(freeSpec(), [self, part](bool) {
            if (self)
                self->_onFreekNote(false, part);
        });
    });
}

QCoro::Task<void> SaleController::onRemoveFreePressed()
{
    QPointer<SaleController> self(this);
    auto opening = guardedOpening(removeFreeSpec());
    co_await opening;
    if (!self)
        co_return;
    guardedActingUser(removeFreeSpec());
    guardedGate(removeFreeSpec(), [self](bool) {
        if (self)
            self->_onFreekNote(true);
    });
}

// The quantity matters only when giving free; a removal ignores it. An absent reason is passed on
// as empty text.
void SaleController::_onFreekNote(bool isRemove, double quantity)
{
    QPointer<SaleController> self(this);
    guardedReason(isRemove ? removeFreeSpec() : freeSpec(), [self, isRemove, quantity](std::optional<QString> reason) {
        if (!self)
            return;
        if (isRemove)
            self->_onRemoveFreeProcessing(reason.value_or(QString()));
        else
            self->_onFreeProcessing(reason.value_or(QString()), quantity);
    });
}

void SaleController::_onFreeProcessing(const QString &reason, double quantity)
{
    SaleProductModel *line = selectedLine();
    if (!line)
        return;
    SaleModel &bill = sale.raw();
    if (quantity > 0) {
        // The free part becomes a line of its own: on a line of 5 with 2 given free, 3 stay paid
        // and 2 are added as free. It starts from all the line's values, so the ids and print
        // queues that belong to the original are reset below.
        SaleProductModel copy = SaleProductModel::fromJson(line->toJson());
        copy.id = uuid::kEmpty;
        copy.quantity = quantity;
        copy.is_free = true;
        copy.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
        // The modifiers are copied along and need empty ids too, or they would still refer to the
        // original line.
        if (copy.sale_product_modifiers) {
            for (SaleProductModifierModel &m : *copy.sale_product_modifiers) {
                m.id = uuid::kEmpty;
                m.sale_product_id = uuid::kEmpty;
            }
        }
        // The queues emptied above are built again for the part, provided the feature is on and
        // the product is found.
        if (App::systemHasFeature(QStringLiteral("KOT"))) {
            if (const ProductModel *product = productOf(copy.product_id)) {
                const QString typeName = bill.sale_type.value_or(QString());
                saleService.saleProductPrintQueue(typeName, bill.old_table_name.value_or(QString()), *product, copy,
                    typeName, bill.table_name.value_or(QString()), sessionId);
            }
        }
        line->quantity -= quantity;
        // Runs before the copy is moved into the list and after the paid quantity is reduced, so
        // both lines already have their final quantities.
        shareAmountDiscount(*line, &copy, quantity);
        std::vector<SaleProductModel> &lines = bill.get_sale_products();
        // Adding to the vector may move its elements, so the line pointer must not be used from
        // here on; the new line is reached through lines.back().
        lines.push_back(std::move(copy));
        onSaleProductSelectChanged(&lines.back());
        historyService.freeSaveHistory(reason, bill, lines.back());
    } else {
        line->is_free = true;
        onSaleProductSelectChanged(line);
        // Fetched again, since changing the selection may leave the earlier pointer outdated.
        if (const SaleProductModel *freed = selectedLine())
            historyService.freeSaveHistory(reason, bill, *freed);
    }
    quantityInput = QString();
    redrawGuardedChange();
}

void SaleController::_onRemoveFreeProcessing(const QString &reason)
{
    SaleProductModel *line = selectedLine();
    if (!line)
        return;
    line->is_free = false;
    // Kept by value: the void below may change or remove the line, and the history still needs it
    // as it was made paid.
    const SaleProductModel paid = *line;
    SaleModel &bill = sale.raw();

    // On a check-in table a portion keeps one charged time line: a second one of the portion goes.
    const std::optional<int> timeCharge = sale_support::timeChargeProductId();
    if (getIsCheckInTable() && timeCharge && paid.product_id == timeCharge) {
        const std::vector<SaleProductModel> active = bill.active_sale_products();
        // The line just made paid is itself among those counted, so 1 means it stands alone and 2
        // means the portion already had another.
        const auto sameCharge = std::count_if(active.begin(), active.end(),
            [&](const SaleProductModel &l) { return l.product_id == timeCharge && l.portion_id == paid.portion_id; });
        if (sameCharge >= 2)
            _onVoidAllSaleProductSelected(QStringLiteral("Auto delete by System remove free"));
    }

    historyService.freeSaveHistory(reason, bill, paid, true);
    redrawGuardedChange();
}
