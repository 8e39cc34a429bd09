// The merge steps: the merged-away copy, the lines and payments taken over, the target read again, its
// bill discount spread again and the histories of both bills.

#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/bill_customer.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_bill_discount.h"
#include "core/services/sale_service/sale_coupon.h"
#include "core/writes/bill_road.h"

namespace sale_merge {

// Joins the sale screen's bill into another bill and puts the result on the screen. mergeInto
// drives the work: it makes a copy of the source marked as deleted, prepares the lines and
// payments for the target, then reads the target again and may refuse it. Past the refusals it
// adds lines, payments and coupon to the target just read, and leaves the merged bill, the deleted
// copy and the source as it was on the SaleController. cameWith later tells which lines of a
// merged bill came from the source, relying on the ids that linesForTarget sets.
SaleModel mergedAwayBill(const SaleModel &bill)
{
    SaleModel away = SaleController::copyOf(bill);
    away.status_id = kDeletedByMerge;
    away.is_deleted = true;
    away.deleted_by = App::orderTakerName();
    away.deleted_note = kDeletedNote;
    // The closing fields name the station, shift and working day doing the merge, which need not
    // be those the bill was opened under.
    away.closed_cash_drawer_id = App::currentStation.cash_drawer_id;
    away.cash_drawer_name = App::currentStation.cash_drawer_name;
    away.closed_cashier_shift_id = App::currentCashierShift.id;
    away.closed_working_day_id = App::currentWorkingDay.id;
    away.closed_station_id = App::currentStation.id;
    away.sale_discount_value = 0;
    return away;
}

// Builds the lines as the target will hold them, working on copies so that `source` keeps its own
// ids and statuses. Deleted lines are not filtered out.
std::vector<SaleProductModel> linesForTarget(const SaleModel &source, const SaleModel &target, ISaleService &service)
{
    const bool kot = App::systemHasFeature(QStringLiteral("KOT"));
    const bool otherTable = target.table_id != source.table_id;
    std::vector<SaleProductModel> lines;
    for (const SaleProductModel &original : source.get_sale_products()) {
        SaleProductModel line = SaleProductModel::fromJson(original.toJson());
        // A status the reference data does not know sends nothing and keeps the line as it is.
        const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
        if (status && status->allow_send_to_printer_when_merge_table == true) {
            // The new status is 1 when the old one counts as an active order, otherwise 4; the
            // name is replaced only when the reference data knows the new status.
            const int next = status->active_order == true ? 1 : 4;
            line.status_id = next;
            if (const auto nextStatus = App::getSaleProductStatus(next))
                line.status_name = nextStatus->status_name;
            // Queued only when the table changes: from table 5 to table 7 it is, between two bills
            // of table 5 it is not. The line still carries its source id and sale_id at this
            // point.
            if (kot && otherTable) {
                if (const std::optional<ProductModel> product = ISaleService::placedProduct(line.product_id)) {
                    service.saleProductPrintQueue(source.sale_type.value_or(QString()),
                        source.table_name.value_or(QString()), *product, line, target.sale_type.value_or(QString()),
                        target.table_name.value_or(QString()));
                }
            }
        }
        line.is_sale_use_tax_1 = target.is_sale_use_tax_1;
        line.is_sale_use_tax_2 = target.is_sale_use_tax_2;
        line.is_sale_use_tax_3 = target.is_sale_use_tax_3;
        line.sale_id = target.id;
        // Once the id is emptied below, this is the only link back to the source, and cameWith
        // reads it.
        line.oldSaleId = source.id;
        // A redeem is known by its line: that line moves over whole, so it is never taken for a new redeem.
        if (line.is_redeem_park == true && !uuid::isEmpty(line.id.value_or(QString()))) {
            lines.push_back(std::move(line));
            continue;
        }
        line.id = uuid::kEmpty;
        // A new line of the target: its modifiers are new as well.
        if (line.sale_product_modifiers) {
            for (SaleProductModifierModel &m : *line.sale_product_modifiers) {
                m.id = uuid::kEmpty;
                m.sale_product_id = uuid::kEmpty;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A line with an empty id is matched by oldSaleId, and one that kept its id, as a saved redeem
// does, by looking that id up in the source. An unsaved source matches no line with an empty id,
// as two missing ids would otherwise count as equal.
bool cameWith(const SaleProductModel &line, const SaleModel &source)
{
    const QString id = line.id.value_or(QString());
    if (uuid::isEmpty(id))
        return !uuid::isEmpty(source.id.value_or(QString())) && line.oldSaleId == source.id;
    for (const SaleProductModel &l : source.get_sale_products()) {
        if (l.id.value_or(QString()).compare(id, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Returns true only once the merged bill is on screen; a failed read or a refusal returns false
// and closes no dialog. `target` supplies the id, table and tax flags for the moved lines, but the
// bill that receives them is the one read again here.
QCoro::Task<bool> mergeInto(QPointer<SaleController> saleController, SaleModel target, QString historyTitle,
    QString errorTitle, int dialogsToClose)
{
    if (!saleController)
        co_return false;
    SaleModel away = mergedAwayBill(saleController->sale());
    // The coupon is dropped before the summary is updated; the merged bill takes it from `source`,
    // which still has it.
    sale_coupon::dropCoupon(away);
    saleController->onUpdateSaleSummaryInformation(away);
    // Copied before the wait, so the later checks and the coupon use the same bill the lines were
    // made from, whatever the screen shows by then.
    const SaleModel source = SaleController::copyOf(saleController->sale());
    std::vector<SaleProductModel> lines = linesForTarget(source, target, saleController->saleService);
    std::vector<SalePaymentModel> payments = source.sale_payments.value_or(std::vector<SalePaymentModel> {});
    // Unlike most lines, payments keep their own ids; only the bill they point to changes.
    for (SalePaymentModel &p : payments)
        p.sale_id = target.id;

    std::optional<CashierShiftModel> shift;
    if (saleController->tablePlanController && saleController->tablePlanController->homeController)
        shift = saleController->tablePlanController->homeController->cashierShift();
    auto read
        = saleController->saleService.onLoadSaleResult(shift, saleController->isEdit(), target.id.value_or(QString()));
    LoadSaleResult loaded = co_await read;
    if (!saleController)
        co_return false;
    // Only a target read from the server takes the lines: a failed read changes nothing.
    if (!loaded.isSuccess) {
        App::error(errorTitle, translate(loaded.message));
        co_return false;
    }
    // Paid or deleted elsewhere since the list showed it: a closed bill takes no lines.
    if (loaded.sale.is_deleted == true || (loaded.sale.is_closed == true && !saleController->isEdit())) {
        // A deleted target is refused in every mode, a closed one only when the sale screen is not
        // editing.
        App::warning(errorTitle, translate(QStringLiteral("this_order_is_closed")));
        co_return false;
    }
    if (const std::optional<QString> refusal = sale_coupon::mergeRefusal(source, loaded.sale)) {
        App::warning(errorTitle, translate(*refusal));
        co_return false;
    }
    // The bill's house-account charges go with its payments: the target must be the same customer's.
    if (bill_customer::refusesChange(source, loaded.sale.customer_id))
        co_return false;

    SaleModel merged = std::move(loaded.sale);
    std::vector<SaleProductModel> &targetLines = merged.get_sale_products();
    for (SaleProductModel &line : lines)
        targetLines.push_back(std::move(line));
    if (!merged.sale_payments)
        merged.sale_payments = std::vector<SalePaymentModel> {};
    for (SalePaymentModel &p : payments)
        merged.sale_payments->push_back(std::move(p));
    sale_coupon::takeCoupon(merged, source);
    // Comes after the lines and the coupon are in, so that the spread covers the lines taken over
    // too.
    spreadBillDiscount(merged, true);
    // Needs both bills whole, so it must run before `away` and `merged` are moved from below.
    saleController->historyService.mergeBillAddSaleHistory(merged, away, historyTitle);

    saleController->mergeSourceAsRead = source;
    // The history title also decides the road: kMergeTablePressed gives kMove, any other title
    // kMerge.
    saleController->mergePressed = historyTitle == kMergeTablePressed ? bill_road::kMove : bill_road::kMerge;
    saleController->mergeSale = std::optional<SaleModel>(std::move(away));
    saleController->saleId = target.id.value_or(QString());
    saleController->replaceSale(std::move(merged));
    if (ui_port::isInstalled()) {
        for (int i = 0; i < dialogsToClose; ++i)
            ui_port::get().closeDialog();
    }
    co_return true;
}

} // namespace sale_merge
