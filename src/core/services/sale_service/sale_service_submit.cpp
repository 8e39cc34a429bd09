// The whole-bill save body and the kitchen print queues of its lines.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/models/json_record_writer.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/sale_bill_discount.h"

#include <algorithm>

namespace {

bool kitchenTickets()
{
    return App::systemHasFeature(QStringLiteral("KOT"));
}

// An absent id is tested as an empty string, so a bill needs no id at all to be asked about here.
bool isUnsaved(const SaleModel &sale)
{
    return uuid::isEmpty(sale.id.value_or(QString()));
}

// Lines in ascending kitchen group order get sort orders 0, 1, 2, ... Every line is numbered,
// those hidden from the order list included.
void numberByKitchenGroup(std::vector<SaleProductModel> &lines)
{
    // Pointers are sorted, not the lines, so the lines keep their places and only sort_order
    // changes. Groups 2, none, 1 get sort orders 2, 0, 1. The vector must not grow while the
    // pointers are in use.
    std::vector<SaleProductModel *> order;
    order.reserve(lines.size());
    for (SaleProductModel &line : lines)
        order.push_back(&line);
    // A stable sort keeps lines of one group in bill order; a line without a group counts as group
    // 0.
    std::stable_sort(order.begin(), order.end(), [](const SaleProductModel *a, const SaleProductModel *b) {
        return a->kitchen_group_sort_order.value_or(0) < b->kitchen_group_sort_order.value_or(0);
    });
    int next = 0;
    for (SaleProductModel *line : order)
        line->sort_order = next++;
}

std::optional<SaleProductStatusModel> statusOf(const SaleProductModel &line)
{
    return App::getSaleProductStatus(line.status_id.value_or(0));
}

// The member pointer picks which flag to read. An unknown status and an unset flag both answer
// false, so such a line sends nothing to the kitchen.
bool statusFlag(const SaleProductModel &line, std::optional<bool> SaleProductStatusModel::*flag)
{
    const auto status = statusOf(line);
    return status && (*status).*flag == true;
}

} // namespace

// The first menu placement with the product's id wins, and a copy is returned. An absent id equals
// the absent id of a placement without a product, in which case a default ProductModel comes back.
std::optional<ProductModel> ISaleService::placedProduct(std::optional<int> productId)
{
    for (const ProductMenuModel &placement : App::productMenuList) {
        const std::optional<int> placed = placement.product ? placement.product->id : std::nullopt;
        if (placed == productId)
            return placement.product.value_or(ProductModel {});
    }
    return std::nullopt;
}

void ISaleService::requeuePrintableLines(
    SaleModel &bill, const QString &saleTypeName, const QString &tableName, std::optional<QString> sessionId)
{
    for (SaleProductModel &line : bill.get_sale_products()) {
        // Deleted and parked lines keep the queue they have, as do lines whose status does not
        // allow printing.
        if (line.is_deleted == true || line.is_park == true
            || !statusFlag(line, &SaleProductStatusModel::allow_send_to_printer))
            continue;
        const std::optional<ProductModel> product = placedProduct(line.product_id);
        if (!product)
            continue;
        // Old and new type and table are the same, so the tickets show no move. A given session id
        // is shared by all lines; otherwise each line gets one of its own, common to its printers.
        saleProductPrintQueue(
            saleTypeName, tableName, *product, line, saleTypeName, tableName, sessionId ? *sessionId : uuid::v4());
    }
}

// Builds the save body and returns it as JSON text; nothing is sent here. The bill's fields are
// stamped first, then lines are dropped and numbered, and then each line has its tickets settled
// before its status moves on.
QString SaleService::submitSaleData(bool isCloseSale, const QString &oldSaleTypeName, const TableModel &oldTable,
    const SaleModel &sale, const QString &saleTypeName, const TableModel &table)
{
    // The trip through JSON gives a separate bill to change, so the caller's sale stays as it was.
    SaleModel copy = SaleModel::fromJson(sale.toJson());

    if (copy.created_by.value_or(QString()).isEmpty())
        copy.created_by = App::orderTakerName();

    const WorkingDayModel &day = App::currentWorkingDay;
    const CashierShiftModel &shift = App::currentCashierShift;
    const StationModel &station = App::currentStation;
    // The day, shift and drawer are stamped on every save, not only on a close; the closing date,
    // user and station wait for isCloseSale.
    copy.closed_working_day_id = day.id;
    copy.closed_cashier_shift_id = shift.id;
    copy.shift_name = shift.shift_name;
    copy.working_date = day.working_date;
    copy.working_day_number = day.working_day_number;
    copy.cashier_shift_number = shift.cashier_shift_number;
    copy.last_modified_by = App::orderTakerName();
    copy.closed_cash_drawer_id = station.cash_drawer_id;
    copy.cash_drawer_name = station.cash_drawer_name;

    if (isCloseSale) {
        // Set before billStatus is read below, so a bill being closed is handled as neither
        // deleted nor held.
        copy.status_id = 4;
        copy.is_closed = true;
        copy.closed_date = clock_source::now();
        copy.closed_by = App::orderTakerName();
        copy.closed_station_id = station.id;
    }

    copy.customer.reset();
    copy.cashier_shift.reset();

    std::vector<SaleProductModel> &lines = copy.get_sale_products();
    const int billStatus = copy.status_id.value_or(0);
    const bool deletedBill = billStatus == 5;
    const bool heldBill = billStatus == 2;
    // Lines of a deleted bill that have no id and are still in status 1 are dropped before
    // numbering, so they leave no gaps in the sort orders.
    if (deletedBill) {
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                [](const SaleProductModel &l) { return uuid::isEmpty(l.id.value_or(QString())) && l.status_id == 1; }),
            lines.end());
    }

    // Must come before the line loop, which copies sort_order onto the tickets.
    if (App::settingValue(84) == QStringLiteral("Kitchen Group"))
        numberByKitchenGroup(lines);

    const bool kot = kitchenTickets();
    const bool sameTable = table.id == oldTable.id;
    const QString oldTableName = oldTable.table_name.value_or(QString());
    const QString tableName = table.table_name.value_or(QString());

    // Lines in status 1 or 3 name the new sale type as their former one too; others name the old
    // type. Moving from type A to B, a status 1 line reads B to B and a status 2 line A to B. The
    // status is read at the call, after any change made to it.
    const auto rebuildQueue = [&](SaleProductModel &line) {
        const std::optional<ProductModel> product = placedProduct(line.product_id);
        if (!product)
            return;
        const int status = line.status_id.value_or(0);
        const QString formerType = (status == 1 || status == 3) ? saleTypeName : oldSaleTypeName;
        saleProductPrintQueue(formerType, oldTableName, *product, line, saleTypeName, tableName);
    };

    for (SaleProductModel &line : lines) {
        spreadBillDiscount(copy);

        // Tickets already on the line take its present note, modifiers and order, since they may
        // be kept without a rebuild.
        if (kot && line.sale_product_print_queues) {
            for (SaleProductPrintQueueModel &q : *line.sale_product_print_queues) {
                q.note = line.note;
                q.modifier_items = line.sale_product_modifier_name;
                q.sort_order = line.sort_order;
            }
        }

        if (!heldBill) {
            if (deletedBill && line.is_deleted == false) {
                // Changed before the flag is read, so the cancelled status decides whether a
                // ticket prints: 1 becomes 3, anything else 4.
                line.status_id = line.status_id == 1 ? 3 : 4;
                if (kot && statusFlag(line, &SaleProductStatusModel::allow_send_to_printer))
                    rebuildQueue(line);
            } else if (sameTable) {
                // At the same table only a changed sale type calls for new tickets.
                if (kot && saleTypeName != oldSaleTypeName
                    && statusFlag(line, &SaleProductStatusModel::allow_send_to_printer_when_change_sale_type))
                    rebuildQueue(line);
            } else if (kot && statusFlag(line, &SaleProductStatusModel::allow_send_to_printer_when_change_table)) {
                // With a new table, the table flag alone decides, even when the sale type changed
                // as well.
                rebuildQueue(line);
            }
        }

        if (heldBill) {
            // A held bill sends no tickets, and its lines keep their status.
            line.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
        } else if (const auto status = statusOf(line); status && status->submited_status_id) {
            // A status the server does not list leaves the line where it is.
            line.status_id = status->submited_status_id;
            // The name follows the new status; if that status is not listed, the former name
            // stays.
            if (const auto next = statusOf(line))
                line.status_name = next->status_name;
        }

        if (kot && line.sale_product_print_queues) {
            // Looked up again because the status may just have moved on; the ticket's note is that
            // of the new status.
            const auto status = statusOf(line);
            const double subTotal = line.get_sub_total();
            for (SaleProductPrintQueueModel &q : *line.sale_product_print_queues) {
                q.quantity = line.quantity;
                // The ticket's price is the line's sub total, not the price of one unit.
                q.price = subTotal;
                q.portion_name = line.portion_name;
                if (status)
                    q.sale_product_status_note = status->note;
            }
        }

        if (line.sale_product_modifiers) {
            for (SaleProductModifierModel &m : *line.sale_product_modifiers)
                m.sale_product_id = line.id;
        }

        // Comes last, since it overrides the 3 or 4 set above, which had to last until the tickets
        // were built. The remaining lines of a deleted bill go out in status 2 and not marked
        // deleted.
        if (deletedBill) {
            line.status_id = 2;
            line.is_deleted = false;
            if (const auto submitted = App::getSaleProductStatus(2))
                line.status_name = submitted->status_name;
        }
    }

    // A saved bill moved from T1 to T5 gives T1; an unsaved one gives T5, as it was never stored
    // at another table.
    copy.old_table_name = (sameTable || isUnsaved(copy)) ? table.table_name : oldTable.table_name;

    return json::str(json::textOf(copy));
}

// Replaces the line's queue with one ticket per printer of the product. Quantity and price are not
// set here; submitSaleData fills them in afterwards.
void SaleService::saleProductPrintQueue(const QString &oldSaleTypeName, const QString &oldTableName,
    const ProductModel &product, SaleProductModel &line, const QString &saleTypeName, const QString &tableName,
    std::optional<QString> sessionId)
{
    std::vector<SaleProductPrintQueueModel> queue;
    if (product.product_printers) {
        const QString modifierItems = getSaleProductModifierItems(line.sale_product_modifiers);
        queue.reserve(product.product_printers->size());
        for (const ProductPrinterModel &printer : *product.product_printers) {
            SaleProductPrintQueueModel q;
            q.id = uuid::kEmpty;
            q.sale_product_id = line.id;
            q.product_code = line.product_code;
            q.product_name_en = line.product_name_en;
            q.product_name_kh = line.product_name_kh;
            q.kitchen_group_name = line.kitchen_group_name;
            q.kitchen_group_sort_order = line.kitchen_group_sort_order;
            q.note = line.note;
            q.unit = line.unit;
            q.portion_name = line.portion_name;
            q.is_printed = false;
            q.created_by = line.created_by;
            q.created_date = line.created_date;
            q.modifier_items = modifierItems;
            q.outlet_name = App::currentOutlet.outlet_name_en;
            q.printer_ip_address = printer.ip_address;
            q.printer_name = printer.printer_name;
            q.printer_port = printer.port;
            q.station_name = App::currentStation.station_name_en;
            // Starts empty; submitSaleData puts in the status note once the line's final ticket
            // status is known.
            q.sale_product_status_note = QStringLiteral("");
            // Without a given session id, each ticket gets its own, even among the printers of one
            // line.
            q.session_id = sessionId ? *sessionId : uuid::v4();
            q.group_item_type_id = printer.group_item_type_id.value_or(1);
            q.old_table_name = oldTableName;
            q.table_name = tableName;
            q.old_sale_type = oldSaleTypeName;
            q.sale_type = saleTypeName;
            q.sort_order = line.sort_order.value_or(0);
            queue.push_back(std::move(q));
        }
    }
    // Assigned even when the product has no printers, so old tickets are cleared and the list is
    // empty rather than absent.
    line.sale_product_print_queues = std::move(queue);
}

QString SaleService::getSaleProductModifierItems(const std::optional<std::vector<SaleProductModifierModel>> &modifiers)
{
    if (!modifiers || modifiers->empty())
        return QStringLiteral("");
    QStringList names;
    names.reserve(qsizetype(modifiers->size()));
    // A modifier without a name keeps its place as empty text: "A", none, "B" gives "A, , B".
    for (const SaleProductModifierModel &m : *modifiers)
        names.append(m.modifier_name.value_or(QString()));
    return names.join(QStringLiteral(", "));
}
