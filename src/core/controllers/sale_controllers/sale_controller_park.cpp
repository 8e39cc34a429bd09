// Parking a bill line, or part of it, for the customer to take on a later bill, and undoing it. The quantity
// from the pad is kept as a number until the step after the gate uses it; the typed-quantity text of the
// keypad is never borrowed for it, so a park left half-way leaves nothing for the next product press.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_park_lines.h"
#include "core/controllers/sale_controllers/sale_park_routes.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/sale_bill_discount.h"

#include <QDate>
#include <QVariantMap>
#include <functional>

namespace {

const GuardedActionSpec &parkSpec()
{
    return guarded_actions::spec(GuardedAction::Park);
}

const GuardedActionSpec &removeParkSpec()
{
    return guarded_actions::spec(GuardedAction::RemovePark);
}

// A copy of the line through its JSON form, not yet stored, without kitchen tickets of its own.
SaleProductModel unsavedCopy(const SaleProductModel &line, double quantity)
{
    SaleProductModel copy = SaleProductModel::fromJson(line.toJson());
    // The empty id marks the copy as a new line. Its modifiers are cleared in the same way below,
    // or they would still carry the ids of the original line and its modifiers.
    copy.id = uuid::kEmpty;
    copy.quantity = quantity;
    copy.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
    if (copy.sale_product_modifiers) {
        for (SaleProductModifierModel &m : *copy.sale_product_modifiers) {
            m.id = uuid::kEmpty;
            m.sale_product_id = uuid::kEmpty;
        }
    }
    return copy;
}

// None means that no product in the list has this id, which clearPark must tell apart from a flag
// that is false.
std::optional<bool> inventoryFlagOf(std::optional<int> productId)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId)
            return p.is_inventory_product;
    }
    return std::nullopt;
}

// Takes back what parking wrote. Parking sets is_inventory_product to false without keeping the
// old value, so it is read again from the product list.
void clearPark(SaleProductModel &line)
{
    line.park_expired_date = std::nullopt;
    line.park_sale_product_id = std::nullopt;
    line.park_note = std::nullopt;
    line.is_park = false;
    // Unknown products keep the flag they had.
    if (const auto flag = inventoryFlagOf(line.product_id))
        line.is_inventory_product = *flag;
}

// The opening, then the pad preset with the selected line's quantity; accepted gets each number typed.
QCoro::Task<void> openParkPad(
    QPointer<SaleController> self, GuardedActionSpec spec, std::function<void(SaleController &, double)> accepted)
{
    // self must not be null on entry. It is checked again after the wait, and the selection is
    // read only then, since both can change in between.
    auto opening = self->guardedOpening(spec);
    co_await opening;
    if (!self)
        co_return;
    const SaleProductModel *line = self->selectedLine();
    if (!line)
        co_return;
    self->guardedNumberDialog(spec, line->quantity, [self, accepted](double quantity) {
        if (self)
            accepted(*self, quantity);
    });
}

} // namespace

// Finds the line on this bill that already holds the redeemed part of the same parked line, or
// gives -1. parkedIndex must be a valid index. A parked line with a price, or without a
// park_sale_product_id, has no match.
int sale_park::redeemedLineOf(const std::vector<SaleProductModel> &lines, int parkedIndex)
{
    const SaleProductModel &parked = lines[parkedIndex];
    if (!parked.park_sale_product_id || parked.price != 0)
        return -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const SaleProductModel &l = lines[i];
        // Product and portion have to agree as well as the parked line's id, since a quantity
        // added to another portion would change what the bill says was taken.
        if (i != parkedIndex && l.is_redeem_park == true && l.is_deleted != true && l.price == 0
            && l.park_sale_product_id == parked.park_sale_product_id && l.product_id == parked.product_id
            && l.portion_id == parked.portion_id)
            return i;
    }
    return -1;
}

// The same day next month, at local midnight. Days are counted on from the first of that month, so
// a day it lacks runs over into the one after: 15 May gives 15 June, while 31 January 2025 gives 1
// February plus 30 days, 3 March.
DateTime SaleController::defaultParkExpiry(const DateTime &now)
{
    const QDate today = now.toLocal().date();
    const QDate firstOfNext = QDate(today.year(), today.month(), 1).addMonths(1);
    const QDate day = firstOfNext.addDays(today.day() - 1);
    return DateTime::local(day.year(), day.month(), day.day());
}

// --- parking

QCoro::Task<void> SaleController::onParkItemPressed()
{
    return openParkPad(
        this, parkSpec(), [](SaleController &c, double quantity) { c.onParkQuantityAccepted(quantity, false); });
}

// Shared by parking and un-parking. The number is checked against the line, the pad closes, the
// quantity is stored, and the gate then leads to the step that changes the bill.
void SaleController::onParkQuantityAccepted(double quantity, bool isRemove)
{
    const SaleProductModel *line = selectedLine();
    if (!line)
        return;
    if (quantity > line->quantity) {
        // The pad stays open for another number.
        m_parkQuantity = 0;
        quantityInput = QString();
        App::warning(translate(QStringLiteral("quantity")), translate(QStringLiteral("over_quantity")));
        return;
    }
    App::onCloseDialog();
    // Has to be set before the gate is asked, because the step behind it reads the quantity from
    // here and not from an argument.
    m_parkQuantity = quantity;
    const GuardedActionSpec &spec = isRemove ? removeParkSpec() : parkSpec();
    guardedActingUser(spec);
    QPointer<SaleController> self(this);
    guardedGate(spec, [self, isRemove](bool) {
        if (!self)
            return;
        if (isRemove)
            self->_onRemoveParkItemPressed();
        else
            self->_onParkItemPressed();
    });
}

// Asks for expiry and note before anything changes. The bill is touched only in
// _onParkItemProcess, after the dialog confirms.
void SaleController::_onParkItemPressed()
{
    if (!ui_port::isInstalled())
        return;
    QPointer<SaleController> self(this);
    UiValueCallback onConfirm = [self](const QVariant &value) {
        if (!self)
            return;
        const QVariantMap chosen = value.toMap();
        // A date that cannot be parsed ends the confirmation here, with the line not parked.
        const auto expiry = DateTime::parse(chosen.value(confirm_park_dialog::argParkExpiredDate).toString());
        if (!expiry)
            return;
        self->_onParkItemProcess(*expiry, chosen.value(confirm_park_dialog::argParkNote).toString());
    };
    QVariantMap args;
    args.insert(confirm_park_dialog::argTitle, translate(QStringLiteral("confirm_park")));
    args.insert(confirm_park_dialog::argParkExpiredDate, defaultParkExpiry(clock_source::now()).toIso8601());
    args.insert(confirm_park_dialog::argOnConfirm, QVariant::fromValue(std::move(onConfirm)));
    ui_port::get().showDialog(confirm_park_dialog::name, args);
}

// Expiry and note are taken by value because the coroutine still needs them after its wait, when
// the caller's own variables may be gone.
QCoro::Task<void> SaleController::_onParkItemProcess(DateTime expiry, QString note)
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self || !selectedLine())
        co_return;
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    const int index = selectedSaleProductIndex();
    double quantity = m_parkQuantity;
    // The whole quantity (or more, should the line have shrunk meanwhile) parks the line itself.
    if (quantity >= lines[index].quantity)
        quantity = 0;

    // From here 0 stands for the whole line. Parking 2 of 5 leaves 3 on the line and adds a parked
    // line of 2; parking 5 of 5 marks the existing line and adds none.
    if (quantity > 0) {
        SaleProductModel copy = unsavedCopy(lines[index], quantity);
        copy.park_expired_date = expiry;
        copy.park_note = note;
        copy.is_park = true;
        copy.is_redeem_park = false;
        copy.is_inventory_product = false;
        lines[index].quantity -= quantity;
        // Has to come before the copy is moved into the list, as the copy takes its share of the
        // discount here.
        shareAmountDiscount(lines[index], &copy, quantity);
        lines.push_back(std::move(copy));
        // The pointer is taken after push_back, which may move all lines to new memory.
        onSaleProductSelectChanged(&sale().get_sale_products().back());
    } else {
        SaleProductModel &line = lines[index];
        line.park_expired_date = expiry;
        line.park_note = note;
        line.is_park = true;
        line.is_inventory_product = false;
        onSaleProductSelectChanged(&sale().get_sale_products()[index]);
    }
    // The selection is the parked line by now, so the history records that one and not the
    // remainder.
    if (const SaleProductModel *parked = selectedLine())
        historyService.parkItemHistory(note, sale.raw(), *parked);

    m_parkQuantity = 0;
    quantityInput = QString();
    redrawGuardedChange();
}

// --- removing the park

QCoro::Task<void> SaleController::onRemoveParkItemPressed()
{
    return openParkPad(
        this, removeParkSpec(), [](SaleController &c, double quantity) { c.onParkQuantityAccepted(quantity, true); });
}

// Has three outcomes: part of the quantity joins a redeemed line, part becomes a new normal line,
// or the whole line loses its park.
void SaleController::_onRemoveParkItemPressed()
{
    if (!selectedLine())
        return;
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    const int index = selectedSaleProductIndex();
    double quantity = m_parkQuantity;
    if (quantity >= lines[index].quantity)
        quantity = 0;

    int selected = index;
    if (quantity > 0) {
        const SaleProductModel &parked = lines[index];
        // With 5 parked, 2 removed and a redeemed line of 1, the redeemed line grows to 3 and the
        // parked line drops to 3. Without a redeemed line, a new line of 2 is added.
        const int redeemed = sale_park::redeemedLineOf(lines, index);
        if (redeemed >= 0) {
            lines[redeemed].quantity += quantity;
            lines[index].quantity -= quantity;
            selected = redeemed;
        } else {
            // Copied while the line still has its full quantity and before push_back, after which
            // the parked reference may no longer be valid.
            SaleProductModel copy = unsavedCopy(parked, quantity);
            clearPark(copy);
            lines[index].quantity -= quantity;
            shareAmountDiscount(lines[index], &copy, quantity);
            lines.push_back(std::move(copy));
            selected = int(lines.size()) - 1;
        }
    } else {
        // The line alone becomes a normal line again; a redeemed line of the product keeps its quantity,
        // or the un-parked quantity would stand on the bill twice.
        clearPark(lines[index]);
    }
    // The index is turned into a pointer only now, after the list has stopped growing.
    onSaleProductSelectChanged(&sale().get_sale_products()[selected]);
    // The empty note and the final true set this entry apart from the one written when parking.
    if (const SaleProductModel *line = selectedLine())
        historyService.parkItemHistory(QString(), sale.raw(), *line, true);

    m_parkQuantity = 0;
    quantityInput = QString();
    redrawGuardedChange();
}
