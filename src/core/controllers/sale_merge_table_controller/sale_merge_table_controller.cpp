// Merging the bill on screen into a bill of another table, or moving it to that table.

#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"

SaleMergeTableController::SaleMergeTableController() : saleController(Registry::instance().put<SaleController>())
{
}

void SaleMergeTableController::onInitState(std::vector<SaleModel> bills, TableModel pickedTable)
{
    sales = std::move(bills);
    table = std::move(pickedTable);
}

QCoro::Task<void> SaleMergeTableController::onMergePressed(std::optional<SaleModel> bill)
{
    if (m_isMerging)
        co_return;
    QPointer<SaleMergeTableController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // This repeats the entry check because the wait above gives control back: the page or the sale
    // controller may be gone, or another tap may have begun a merge.
    if (!self || !saleController || m_isMerging)
        co_return;
    const QString title = translate(QStringLiteral("merge_tables"));
    if (!bill) {
        // The callback runs after this coroutine has ended, so it holds the QPointer and does
        // nothing once the page is gone.
        App::confirmDialogBox(
            translate(QStringLiteral("are_you_sure_to_create_new_bill")),
            [self] {
                if (self)
                    self->onMoveConfirmed();
            },
            title);
        co_return;
    }
    if (bill->id == saleController->sale().id) {
        App::warning(title, translate(QStringLiteral("you_cannot_merge_in_same_bill")));
        co_return;
    }
    if (bill->is_print_invoice == true) {
        App::warning(title, translate(QStringLiteral("you_cannot_merge_to_the_printed_bill")));
        co_return;
    }
    // No wait stands between the last check of the flag and this line, so two taps cannot both
    // start a merge.
    m_isMerging = true;
    // The bill list and the table picker close together.
    auto merge = sale_merge::mergeInto(saleController, *bill, sale_merge::kMergeTablePressed, title, 2);
    co_await merge;
    if (self)
        m_isMerging = false;
}

void SaleMergeTableController::onMoveConfirmed()
{
    if (!saleController || m_isMerging)
        return;
    SaleController &c = *saleController;
    // Copied before the table and price rule change, as the history entry below needs the bill as
    // it was.
    SaleModel before = SaleController::copyOf(c.sale());
    c.table = table;
    // A table without a price rule of its own takes App::priceRuleId; a table without an id leaves
    // the rule as it is.
    if (table.id)
        c.priceRuleId = table.price_rule_id.value_or(App::priceRuleId);
    // The order matters: the table's rule is kept as the default before the next line replaces
    // priceRuleId with the current menu's rule.
    c.defaultPriceRuleId = c.priceRuleId();
    c.priceRuleId = c.getMenuPriceRule(c.currentMenuId);
    // The bills listed for the table plus the one moving in: two listed bills give 3.
    c.totalBill = int(sales.size()) + 1;
    QStringList seen;
    for (const SaleModel &bill : sales)
        seen.append(bill.id.value_or(QString()));
    c.movedTableSeen = seen;
    c.sale.update([&](SaleModel &bill) {
        bill.table_id = table.id;
        bill.table_name = table.table_name;
        // The bill is known by its new table's group too.
        bill.table_group_name = table.table_group_name;
        c.historyService.mergeBillAddSaleHistory(bill, before, QStringLiteral("Merge Table"));
    });
    if (ui_port::isInstalled()) {
        ui_port::get().closeDialog();
        ui_port::get().closeDialog();
    }
}
