// Ordering the selected line's item again, and redeeming an item a customer parked on an earlier, paid bill
// into this one at price 0. Neither asks for a PIN or a reason.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_redeem_controllers/redeem_popup_routes.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"

#include <QVariantMap>

namespace {

const GuardedActionSpec &reOrderSpec()
{
    return guarded_actions::spec(GuardedAction::ReOrder);
}

const GuardedActionSpec &redeemSpec()
{
    return guarded_actions::spec(GuardedAction::Redeem);
}

const ProductModel *productOf(std::optional<int> productId)
{
    for (const ProductModel &p : App::productList) {
        if (p.id == productId)
            return &p;
    }
    return nullptr;
}

bool statusAllowsAppend(const SaleProductModel &line)
{
    const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
    return status && status->allow_append_quantity == true;
}

void setStatus(SaleProductModel &line, int statusId)
{
    line.status_id = statusId;
    if (const auto status = App::getSaleProductStatus(statusId))
        line.status_name = status->status_name;
}

} // namespace

// --- re-order

void SaleController::onReOrderPressed()
{
    if (!selectedLine() || refusesNewLine())
        return;
    QPointer<SaleController> self(this);
    guardedNumberDialog(reOrderSpec(), 1, [self](double quantity) {
        App::onCloseSnackBar(); // not waited for
        if (self && quantity > 0)
            self->_onReOrderPressed(quantity);
    });
}

void SaleController::_onReOrderPressed(double quantity)
{
    if (reOrderSpec().closesSheet)
        App::onCloseBottomSheet();
    const SaleProductModel *selected = selectedLine();
    if (!selected || selected->is_deleted == true || refusesNewLine())
        return;
    if (sale_support::refusesLineAmount(selected->quantity + quantity, selected->total_price()))
        return;
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    const int index = selectedSaleProductIndex();

    // A free line never takes more: what is re-ordered is paid for.
    if (statusAllowsAppend(*selected) && selected->is_free != true && selected->is_redeem_park != true
        && !selected->park_sale_product_id) {
        lines[index].quantity += quantity;
    } else {
        const SaleProductModel &source = lines[index];
        SaleProductModel l = SaleProductModel::fromJson(source.toJson());
        const SaleOrderModel order = saleService.getSaleOrder(lines);
        const StationModel &station = App::currentStation;
        l.id = uuid::kEmpty;
        l.sale_order_id = order.id;
        l.sale_order = order;
        l.station_id = station.id;
        l.station_name_en = station.station_name_en;
        l.station_name_kh = station.station_name_kh;
        setStatus(l, 1);
        l.is_free = false;
        l.is_park = false;
        l.is_redeem_park = false;
        l.park_sale_product_id = std::nullopt;
        l.park_expired_date = std::nullopt;
        // A redeemed item is paid for again at its regular price.
        l.price = source.is_redeem_park == true ? source.reqular_price.value_or(0.0) : source.price;
        if (const ProductModel *product = productOf(l.product_id))
            l.is_inventory_product = product->is_inventory_product;
        l.created_date = clock_source::now();
        l.created_by = App::orderTakerName();
        if (l.sale_product_modifiers) {
            for (SaleProductModifierModel &m : *l.sale_product_modifiers) {
                m.id = uuid::kEmpty;
                m.sale_product_id = uuid::kEmpty;
            }
        }
        l.sale_product_modifier_name = saleService.getSaleProductModifierItems(l.sale_product_modifiers);
        l.quantity = quantity;
        // The new line prints its own ticket, never those of the line it came from.
        l.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
        if (App::systemHasFeature(QStringLiteral("KOT"))) {
            // Without a menu placement of the product there is no ticket; the line is added all the same.
            if (const auto product = ISaleService::placedProduct(l.product_id)) {
                const QString typeName = saleType().sale_type_name.value_or(QString());
                const QString tableName = table().table_name.value_or(QString());
                saleService.saleProductPrintQueue(typeName, tableName, *product, l, typeName, tableName, sessionId);
            }
        }
        lines.push_back(std::move(l));

        // Unsaved new lines of the same item, portion and modifiers become one, at the end of the bill.
        const SaleProductModel &added = lines.back();
        const auto isTwin = [&added](const SaleProductModel &x) {
            return x.status_id == added.status_id && x.id.value_or(QString()) == uuid::kEmpty && x.is_free != true
                && x.product_id == added.product_id && x.portion_id == added.portion_id && x.is_redeem_park != true
                && !x.park_sale_product_id && x.sale_product_modifier_name == added.sale_product_modifier_name;
        };
        std::optional<SaleProductModel> merged;
        double sum = 0;
        std::vector<SaleProductModel> kept;
        kept.reserve(lines.size());
        for (SaleProductModel &x : lines) {
            if (isTwin(x)) {
                sum += x.quantity;
                if (!merged)
                    merged = std::move(x);
            } else {
                kept.push_back(std::move(x));
            }
        }
        merged->quantity = sum;
        kept.push_back(std::move(*merged));
        lines = std::move(kept);
        selectSaleProductAt(int(lines.size()) - 1);
    }

    redrawGuardedChange();
}

// --- redeem

QCoro::Task<void> SaleController::onRedeemPressed()
{
    QPointer<SaleController> self(this);
    if (refusesNewLine())
        co_return;
    auto opening = guardedOpening(redeemSpec());
    co_await opening;
    if (!self || !ui_port::isInstalled())
        co_return;
    UiValueCallback onPicked = [self](const QVariant &value) {
        // The page closes first; a pick arriving once it has gone adds nothing.
        if (!ui_port::isInstalled() || ui_port::get().currentRoute() != redeem_popup_screen::route)
            return;
        ui_port::get().back();
        if (!self)
            return;
        try {
            self->onRedeemSaleProductPressed(SaleProductModel::fromJson(json::parse(value.toString())));
        } catch (const JsonError &) {
            // an unreadable line redeems nothing
        }
    };
    QVariantMap args;
    args.insert(redeem_popup_screen::argSale, json::dump(sale().toJson()));
    args.insert(redeem_popup_screen::argOnSaleProductPressed, QVariant::fromValue(std::move(onPicked)));
    ui_port::get().navigate(redeem_popup_screen::route, args);
}

void SaleController::onRedeemSaleProductPressed(const SaleProductModel &parked)
{
    // A saved bill that could not be read takes no line, nor one closed since the list opened.
    if (isLoadFailed() || refusesNewLine())
        return;
    SaleModel &bill = sale.raw();
    bill.park_sale_id = parked.sale_id;

    SaleProductModel l = SaleProductModel::fromJson(parked.toJson());
    const SaleOrderModel order = saleService.getSaleOrder(bill.get_sale_products());
    l.id = uuid::kEmpty;
    l.sale_id = bill.id;
    setStatus(l, 1);
    l.is_redeem_park = true;
    l.is_park = false;
    l.park_sale_product_id = parked.id;
    l.redeem_sale_product_id = std::nullopt;
    l.park_note = QString();
    l.price = 0;
    l.old_price = parked.price;
    l.sale_order_id = order.id;
    l.sale_order = order;
    // The parked line's bill came with the read for its customer; it must not travel in this bill's save.
    l.sale = std::nullopt;
    if (l.sale_product_modifiers) {
        for (SaleProductModifierModel &m : *l.sale_product_modifiers) {
            m.id = uuid::kEmpty;
            m.sale_product_id = l.id;
            m.price = 0;
            m.reqular_price = 0;
        }
    }
    l.sale_product_modifier_name = saleService.getSaleProductModifierItems(l.sale_product_modifiers);
    l.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
    if (const ProductModel *product = productOf(l.product_id)) {
        l.is_inventory_product = product->is_inventory_product;
        if (App::systemHasFeature(QStringLiteral("KOT"))) {
            const QString typeName = bill.sale_type.value_or(QString());
            const QString tableName = bill.table_name.value_or(QString());
            saleService.saleProductPrintQueue(typeName, tableName, *product, l, typeName, tableName, sessionId);
        }
    }

    // No PIN is asked: the order user redeems, and the entry names them rather than an earlier action's user.
    guardedActingUser(redeemSpec());
    historyService.redeemItemHistory(QString(), bill, l);

    if (bill.customer_id.value_or(QString()).isEmpty() && parked.sale) {
        const SaleModel &parkedBill = *parked.sale;
        bill.customer = parkedBill.customer;
        bill.customer_code = parkedBill.customer_code;
        bill.customer_id = parkedBill.customer_id;
        bill.customer_name = parkedBill.customer_name;
    }

    bill.get_sale_products().push_back(std::move(l));
    selectSaleProductAt(int(bill.get_sale_products().size()) - 1);
    sale.refresh();
    sendSaleToDisplay();
}
