// Moving lines between the bills of a split, and taking the selected quantities into one bill.

#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/controllers/sale_split_bill_controller/split_bill_marks.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_routes.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/sale_bill_discount.h"

#include <algorithm>

namespace {

// Parts of one line share its origin key; a line without one (or with the all-zero key the save gives
// parts that are not to keep the line's id) is no origin and joins no other line.
bool sameOrigin(const SaleProductModel &line, const QString &key)
{
    return !uuid::isEmpty(key) && line.generateId.value_or(QString()) == key && line.isRemoved != true;
}

// The dialog hands back the amount as typed; a group separator never counts.
double readAmount(QString text)
{
    text.remove(u',');
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// The part is built from the line's JSON form, so changing it leaves the line alone. It keeps the
// line's generateId: that shared key is how sameOrigin later recognises parts of one line.
SaleProductModel SaleSplitBillController::_getMovedSaleProduct(const SaleProductModel &line, double quantity)
{
    SaleProductModel part = SaleProductModel::fromJson(line.toJson());
    part.quantity = quantity;
    part.selectedQuantity = 0;
    part.generateId = line.generateId;
    return part;
}

void SaleSplitBillController::onSaleProductItemMoved(
    int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex, bool isWholeLine, bool isFromSelection)
{
    // Columns on the page and positions in bills() are different numbers, so both are translated
    // first; a column without a bill gives a negative index and the drop is ignored.
    const int from = billIndexOfColumn(oldListIndex);
    const int to = billIndexOfColumn(newListIndex);
    if (from < 0 || to < 0)
        return;
    moveSaleProduct(oldItemIndex, from, newItemIndex, to, isWholeLine, isFromSelection);
}

// Takes positions in bills(), not columns. A line is either cut (a part leaves, the rest stays),
// copied and marked as removed (from a selection), or taken out whole. A cut without a selected
// quantity changes no quantities and goes to askMovedQuantity, whose answer calls this method
// again.
void SaleSplitBillController::moveSaleProduct(
    int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex, bool isWholeLine, bool isFromSelection)
{
    if (oldItemIndex == newItemIndex && oldListIndex == newListIndex)
        return;
    const int count = int(bills().size());
    if (oldListIndex < 0 || oldListIndex >= count || newListIndex < 0 || newListIndex >= count)
        return;
    if (oldItemIndex < 0 || oldItemIndex >= int(bills()[oldListIndex].sale.get_sale_products().size()))
        return;
    // Must run after the range checks, since it indexes with the same positions, and before the
    // update, which already marks the source bill as changed.
    if (refusesEmptyingPaidBill(oldItemIndex, oldListIndex, isWholeLine))
        return;

    // Set inside the update and acted on after it, so the dialog is not opened while the bills are
    // being changed.
    bool asks = false;
    bills.update([&](std::vector<GroupSaleModel> &all) {
        GroupSaleModel &source = all[oldListIndex];
        source.isUpdated = true;
        std::vector<SaleProductModel> &sourceLines = source.sale.get_sale_products();
        SaleProductModel &line = sourceLines[oldItemIndex];
        // Copied now because the line may be moved from and erased below, while the search in the
        // target bill still needs its key.
        const QString key = line.generateId.value_or(QString());

        SaleProductModel moving;
        double amount = line.quantity;
        // A quantity of 1 or less is never cut: 0.5 moves whole, without asking.
        const bool cuts = line.quantity > 1 && !isWholeLine;
        if (cuts && line.selectedQuantity <= 0) {
            asks = true;
            return;
        }
        // With quantity 5 and 2 selected, a part of 2 leaves and 3 stay. With all 5 selected
        // nothing is cut and the line moves whole through one of the branches below.
        if (cuts && line.selectedQuantity != line.quantity) {
            amount = line.selectedQuantity;
            moving = _getMovedSaleProduct(line, amount);
            line.quantity -= amount;
            line.selectedQuantity = 0;
            // Called after the quantity is reduced, so the line passed in already holds only what
            // stays.
            shareAmountDiscount(line, &moving, amount);
            if (line.quantity <= 0) {
                if (isFromSelection)
                    line.isRemoved = true;
                else
                    sourceLines.erase(sourceLines.begin() + oldItemIndex);
            }
        } else if (isFromSelection) {
            // The copy is taken before the mark is set, so the moved line does not carry
            // isRemoved. The original keeps its place until _movedItemSelected sweeps it out, so
            // later positions still hold.
            moving = _getMovedSaleProduct(line, amount);
            line.isRemoved = true;
            line.selectedQuantity = 0;
        } else {
            line.selectedQuantity = 0;
            // After the erase the reference to the line no longer names it; only the moved-out
            // object may be used from here on.
            moving = std::move(line);
            sourceLines.erase(sourceLines.begin() + oldItemIndex);
        }
        if (sourceLines.empty() && saleController)
            saleController->onUpdateSaleSummaryInformation(source.sale);

        GroupSaleModel &target = all[newListIndex];
        // The line takes its new bill's id and tax settings, while oldSaleId is left alone: the
        // save compares the two to tell which lines have moved.
        moving.sale_id = target.sale.id;
        moving.is_sale_use_tax_1 = target.sale.is_sale_use_tax_1;
        moving.is_sale_use_tax_2 = target.sale.is_sale_use_tax_2;
        moving.is_sale_use_tax_3 = target.sale.is_sale_use_tax_3;
        std::vector<SaleProductModel> &targetLines = target.sale.get_sale_products();
        // A part dropped on a bill that already holds a part of the same line goes to joinPart
        // instead of becoming a second line. Lines marked as removed do not match, so a selected
        // line moved within its own bill does not join its marked original.
        const auto joins = std::find_if(
            targetLines.begin(), targetLines.end(), [&](const SaleProductModel &l) { return sameOrigin(l, key); });
        if (joins != targetLines.end()) {
            joinPart(*joins, moving);
        } else {
            // The drop position can lie past the end once the source line is erased from the same
            // bill: with three lines, moving the first to position 3 leaves two, and it is
            // inserted at 2.
            const int at = std::clamp(newItemIndex, 0, int(targetLines.size()));
            targetLines.insert(targetLines.begin() + at, std::move(moving));
            target.isUpdated = true;
        }
        // Both bills' lines take their shares of the bill discount as they now stand.
        source.sale.spreadBillDiscount();
        target.sale.spreadBillDiscount();
    });
    if (asks) {
        askMovedQuantity(oldItemIndex, oldListIndex, newItemIndex, newListIndex);
        return;
    }
    _onCanDownloadItemLoad();
}

// Returns true when the move is refused, after warning and clearing the selection. On a paid bill
// with a single line of quantity 3, selecting 2 passes and selecting 3 is refused. With nothing
// selected it passes for now, and is checked again once the dialog has answered.
bool SaleSplitBillController::refusesEmptyingPaidBill(int itemIndex, int billIndex, bool isWholeLine)
{
    const GroupSaleModel &source = bills()[billIndex];
    if (!split_bill::holdsPayment(source.sale))
        return false;
    const std::vector<SaleProductModel> &lines = source.sale.get_sale_products();
    const SaleProductModel &line = lines[itemIndex];
    // A part of the line stays, or its quantity is still to be asked.
    if (line.quantity > 1 && !isWholeLine && line.selectedQuantity != line.quantity)
        return false;
    // A voided line charges nothing: a bill left with voided lines only is left without lines.
    for (int i = 0; i < int(lines.size()); ++i) {
        // One other line that is neither removed nor deleted is enough to let this one go.
        if (i != itemIndex && lines[i].isRemoved != true && lines[i].is_deleted != true)
            return false;
    }
    refuseEmptying(source.sale);
    // Without this the refused quantity would stay selected and the next drop would reuse it
    // instead of asking.
    bills.update([itemIndex, billIndex](std::vector<GroupSaleModel> &all) {
        all[billIndex].sale.get_sale_products()[itemIndex].selectedQuantity = 0;
    });
    return true;
}

void SaleSplitBillController::refuseEmptying(const SaleModel &bill)
{
    App::warning(translate(QStringLiteral("split_bills")),
        translate(QStringLiteral("split_bill_holds_payment"))
            .replace(QStringLiteral("@bill"), bill.sale_number.value_or(QString())));
}

// Returns without waiting for an answer; the move continues in onAccept. Without an installed UI
// port nothing is asked and nothing moves.
void SaleSplitBillController::askMovedQuantity(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex)
{
    if (!ui_port::isInstalled())
        return;
    const SaleProductModel &line = bills()[oldListIndex].sale.get_sale_products()[oldItemIndex];
    const QString maximum = App::numberFormat(line.quantity);
    // The dialog is modal, but the bills are named by id so the answer lands where the line was dropped.
    const QString sourceId = bills()[oldListIndex].generateId;
    const QString targetId = bills()[newListIndex].generateId;
    QPointer<SaleSplitBillController> self(this);
    const UiValueCallback onAccept = [self, sourceId, targetId, oldItemIndex, newItemIndex](const QVariant &value) {
        if (!self)
            return;
        // Positions are looked up again from the ids, and a bill that has gone in the meantime
        // ends the move. The line itself is found by its old position, hence the range check
        // below.
        const int from = self->billIndex(sourceId);
        const int to = self->billIndex(targetId);
        if (from < 0 || to < 0)
            return;
        auto &lines = self->bills.raw()[from].sale.get_sale_products();
        if (oldItemIndex >= int(lines.size()))
            return;
        SaleProductModel &line = lines[oldItemIndex];
        const double amount = readAmount(value.toString());
        // Nothing usable: the line stays unselected and the next drop asks again.
        line.selectedQuantity = (amount > 0 && amount <= line.quantity) ? amount : 0;
        self->bills.refresh();
        // The selected quantity is now above zero, so this second call does not ask again. For a
        // line of 5, an answer of 2 cuts it, 5 moves it whole, and 0 or 7 moves nothing.
        if (line.selectedQuantity > 0)
            self->moveSaleProduct(oldItemIndex, from, newItemIndex, to);
    };
    QVariantMap args;
    const QString title
        = translate(QStringLiteral("quantity")) + QStringLiteral(" ( ") + maximum + QStringLiteral(" )");
    args.insert(split_bill_quantity_dialog::argTitle, title);
    args.insert(split_bill_quantity_dialog::argMaximum, maximum);
    args.insert(split_bill_quantity_dialog::argOnAccept, QVariant::fromValue(onAccept));
    ui_port::get().showDialog(split_bill_quantity_dialog::name, args);
}

// Gathers the selected quantities of all bills, the target included, by one moveSaleProduct call
// per line, then sweeps out the lines those calls only marked.
void SaleSplitBillController::_movedItemSelected(const QString &billId)
{
    if (billIndex(billId) < 0)
        return;
    // Bill by bill in column order; the positions of a bill's lines are those before its first move, which
    // stay good because a line moved from a selection is only marked.
    std::vector<QString> order;
    for (const GroupSaleModel &g : bills())
        order.push_back(g.generateId);
    for (const QString &id : order) {
        const int at = billIndex(id);
        if (at < 0)
            continue;
        // A copy, because the moves change the bills while this loop runs; lines appended to the
        // target are not visited.
        const std::vector<SaleProductModel> lines = bills()[at].sale.get_sale_products();
        for (int i = 0; i < int(lines.size()); ++i) {
            if (lines[i].selectedQuantity <= 0)
                continue;
            const int from = billIndex(id);
            const int to = billIndex(billId);
            bills.raw()[from].sale.get_sale_products()[i].sale_id = bills()[from].sale.id;
            // The end of the target appends the line. It also always differs from i within one
            // bill, so the same-place check does not skip the move.
            const int end = int(bills()[to].sale.get_sale_products().size());
            moveSaleProduct(i, from, end, to, false, true);
        }
    }
    bills.update([this](std::vector<GroupSaleModel> &all) {
        for (GroupSaleModel &g : all) {
            std::vector<SaleProductModel> &lines = g.sale.get_sale_products();
            const auto removed = std::remove_if(
                lines.begin(), lines.end(), [](const SaleProductModel &l) { return l.isRemoved == true; });
            if (removed == lines.end())
                continue;
            lines.erase(removed, lines.end());
            // moveSaleProduct could not see this bill as empty while marked lines were still in
            // it, so its summary is brought up to date here.
            if (lines.empty()) {
                g.isUpdated = true;
                if (saleController)
                    saleController->onUpdateSaleSummaryInformation(g.sale);
            }
        }
    });
}
