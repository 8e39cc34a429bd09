// Voiding a bill line, wholly or in part. A line the server has not stored yet simply loses quantity or
// goes; a stored line keeps a deleted record of what was voided, saved with the bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_park_lines.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_bill_discount.h"

#include <chrono>

namespace {

const GuardedActionSpec &voidSpec()
{
    return guarded_actions::spec(GuardedAction::Void);
}

bool isStored(const SaleProductModel &line)
{
    return !uuid::isEmpty(line.id.value_or(QString()));
}

bool isTipLine(const SaleProductModel &line)
{
    return App::tipProductId() != 0 && line.product_id.value_or(0) == App::tipProductId();
}

// A new line voided is "voided before submit", any other "voided after submit".
int voidedStatus(const SaleProductModel &line)
{
    return line.status_id == 1 ? 3 : 4;
}

} // namespace

QCoro::Task<void> SaleController::onVoidItemPressed()
{
    QPointer<SaleController> self(this);
    auto opening = guardedOpening(voidSpec());
    co_await opening;
    if (!self || !isCanVoidItem())
        co_return;
    const SaleProductModel *line = selectedLine();
    if (!line)
        co_return;
    if (isTipLine(*line) || line->is_redeem_park == true) {
        // These go whole, without asking how many.
        auto auth = _onVoidItemAuth(0);
        co_await auth;
        co_return;
    }
    guardedNumberDialog(voidSpec(), line->quantity, [self](double quantity) {
        if (self)
            self->_onVoidItemAuth(quantity);
    });
}

QCoro::Task<void> SaleController::_onVoidItemAuth(double quantity)
{
    QPointer<SaleController> self(this);
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(100));
    co_await pause;
    if (!self)
        co_return;
    const SaleProductModel *line = selectedLine();
    if (!line)
        co_return;
    const int status = line->status_id.value_or(0);
    // The acting user is set for new lines too, so their entries never name an earlier action's user.
    guardedActingUser(voidSpec());
    if (status == 1) {
        _onVoidItemPressed(QString(), quantity);
        co_return;
    }
    if (status != 2)
        co_return;
    const bool isRedeemedPark = line->is_redeem_park == true;
    guardedGate(voidSpec(), [self, quantity, isRedeemedPark](bool byPin) {
        if (!self)
            return;
        if (byPin || !isRedeemedPark) {
            self->_onVoidItemCheckNote(quantity);
            return;
        }
        App::confirmDialogBox(
            translate(QStringLiteral("do_you_want_to_continue")),
            [self, quantity] {
                if (self)
                    self->_onVoidItemCheckNote(quantity);
            },
            translate(QStringLiteral("delete")));
    });
}

void SaleController::_onVoidItemCheckNote(double quantity)
{
    QPointer<SaleController> self(this);
    guardedReason(voidSpec(), [self, quantity](std::optional<QString> reason) {
        if (self)
            self->_onVoidItemPressed(reason.value_or(QString()), quantity);
    });
}

void SaleController::_onVoidItemPressed(const QString &reason, double quantity)
{
    if (!isCanVoidItem())
        return;
    const SaleProductModel *selected = selectedLine();
    if (!selected)
        return;
    const int index = selectedSaleProductIndex();
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    // A parked line voided gives its quantity back only to the redeemed line it was parked from.
    const int redeemed = selected->is_park == true ? sale_park::redeemedLineOf(lines, index) : -1;
    const std::size_t linesBefore = lines.size();

    double voided = quantity;
    if (quantity != 0 && quantity < lines[index].quantity) {
        lines[index].quantity -= quantity;
        if (isStored(lines[index])) {
            SaleProductModel copy = SaleProductModel::fromJson(lines[index].toJson());
            const SaleOrderModel order = saleService.getSaleOrder(lines);
            copy.id = uuid::kEmpty;
            copy.sale_order_id = order.id;
            copy.sale_order = order;
            copy.status_id = voidedStatus(lines[index]);
            copy.is_deleted = true;
            copy.redeem_sale_product_id = std::nullopt;
            copy.deleted_by = App::orderTakerName();
            copy.deleted_date = clock_source::now();
            copy.deleted_note = reason;
            copy.quantity = quantity;
            if (const auto status = App::getSaleProductStatus(copy.status_id.value_or(0)))
                copy.status_name = status->status_name;
            copy.created_date = clock_source::now();
            copy.created_by = App::orderTakerName();
            if (copy.sale_product_modifiers) {
                for (SaleProductModifierModel &m : *copy.sale_product_modifiers) {
                    m.id = uuid::kEmpty;
                    m.sale_product_id = uuid::kEmpty;
                }
            }
            // The copy prints only what was voided, never the tickets of the line it came from.
            copy.sale_product_print_queues = std::vector<SaleProductPrintQueueModel> {};
            if (App::systemHasFeature(QStringLiteral("KOT"))) {
                // Without a menu placement of the product there is no ticket; the void stands.
                if (const auto product = ISaleService::placedProduct(copy.product_id)) {
                    const QString typeName = saleType().sale_type_name.value_or(QString());
                    const QString tableName = table().table_name.value_or(QString());
                    saleService.saleProductPrintQueue(
                        typeName, tableName, *product, copy, typeName, tableName, sessionId);
                }
            }
            shareAmountDiscount(lines[index], &copy, quantity);
            lines.push_back(std::move(copy));
            addVoidItemToHistory(lines.back(), reason);
        } else {
            shareAmountDiscount(lines[index], nullptr, quantity);
        }
    } else {
        voided = lines[index].quantity;
        _onVoidAllSaleProductSelected(reason, index);
    }

    if (redeemed >= 0) {
        // A whole void of an unsaved line took it out of the list.
        const bool shifted = lines.size() < linesBefore && redeemed > index;
        lines[std::size_t(shifted ? redeemed - 1 : redeemed)].quantity += voided;
    }

    onUpdateSaleSummaryInformation(sale.raw());
    quantityInput = QString();
    redrawGuardedChange();
}

void SaleController::_onVoidAllSaleProductSelected(const QString &reason, std::optional<int> saleProductIndex)
{
    if (saleProductIndex && *saleProductIndex >= 0 && *saleProductIndex < int(sale().get_sale_products().size())) {
        // A plain selection: selecting through the screens would also apply a category promotion.
        m_selectedIndex = *saleProductIndex;
        selectedSaleProduct = sale().get_sale_products()[*saleProductIndex];
    }
    const SaleProductModel *selected = selectedLine();
    if (!selected)
        return;
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    if (!isStored(*selected)) {
        lines.erase(lines.begin() + selectedSaleProductIndex());
    } else {
        const QString id = *selected->id;
        const bool kot = App::systemHasFeature(QStringLiteral("KOT"));
        const QString typeName = saleType().sale_type_name.value_or(QString());
        const QString tableName = table().table_name.value_or(QString());
        for (SaleProductModel &l : lines) {
            if (l.id != id)
                continue;
            l.is_deleted = true;
            l.deleted_note = reason;
            l.status_id = voidedStatus(l);
            // Who voided and when travel with the line, as for a part voided.
            l.deleted_by = App::orderTakerName();
            l.deleted_date = clock_source::now();
            const auto status = App::getSaleProductStatus(l.status_id.value_or(0));
            if (kot && status && status->allow_send_to_printer == true) {
                if (const auto product = ISaleService::placedProduct(l.product_id))
                    saleService.saleProductPrintQueue(typeName, tableName, *product, l, typeName, tableName, sessionId);
            }
            addVoidItemToHistory(l, reason);
        }
    }
    selectSaleProductAt(std::nullopt);
}

void SaleController::addVoidItemToHistory(const SaleProductModel &line, const QString &reason)
{
    const SaleModel &bill = sale();
    const QString sentence = QStringLiteral("User ") + App::authUserName
        + QStringLiteral(" was deleted submitted item: ") + line.product_information() + QStringLiteral(" on Tbl#: ")
        + bill.table_name.value_or(QString()) + QStringLiteral(", Sale#: ") + bill.order_number()
        + QStringLiteral(", type :") + bill.sale_type.value_or(QString()) + QStringLiteral(", station : ")
        + App::currentStation.station_name_en.value_or(QString());
    addGuardedLineHistory(voidSpec().historyTitle, sentence, reason, line.get_total_amount(), line);
}
