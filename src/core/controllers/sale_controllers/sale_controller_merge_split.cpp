// Opening the merge of a table or a bill into this one, and the split of this bill, with the refusals
// that come first. The dialogs and their controllers do the merge and the split themselves.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/languages/language.h"

using namespace sale_support;

namespace {

// Opens the table merge, the bill merge and the bill split, each after checks that warn with a
// title and a reason and then stop. A table merge takes two dialogs: the table picker answers with
// a table and its bills, and that answer opens the merge dialog. Both merges are refused while
// mergeSale still holds a bill, whereas the split looks at the lines themselves. Without an
// installed UI port nothing opens.
void refuse(const char *title, const char *message)
{
    App::warning(translate(QString::fromLatin1(title)), translate(QString::fromLatin1(message)));
}

} // namespace

void SaleController::_onMergeTablePressed()
{
    // Voided lines still count as lines here.
    if (!hasLines(sale())) {
        refuse("merge_tables", "you_cannot_merge_table_with_empty_sale_product");
        return;
    }
    // mergeSale has room for one bill, so a second merge has to wait until the first is saved.
    if (mergeSale()) {
        refuse("merge_tables", "please_submit_your_order");
        return;
    }
    if (!ui_port::isInstalled())
        return;
    QPointer<SaleController> self(this);
    QVariantMap args;
    args.insert(sale_select_table_dialog::argTitle, translate(QStringLiteral("merge_tables")));
    args.insert(sale_select_table_dialog::argTable, json::dump(oldTable().toJson()));
    args.insert(sale_select_table_dialog::argSaleType, json::dump(saleType().toJson()));
    args.insert(sale_select_table_dialog::argIsChangeLockTable, false);
    args.insert(sale_select_table_dialog::argIsMergeLockTable, true);
    // Runs later, when the cashier has picked a table, so the controller and the UI port are
    // checked again.
    args.insert(sale_select_table_dialog::argOnSelected, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        if (!self || !ui_port::isInstalled())
            return;
        const QVariantMap picked = v.toMap();
        const QString salesText = picked.value(sale_select_table_dialog::selectedSales).toString();
        bool isCurrentSale = false;
        try {
            // Empty text stands for a table without bills and the merge dialog still opens, with
            // "[]"; only text that cannot be parsed ends the merge here.
            const Json sales = json::parse(salesText.isEmpty() ? QStringLiteral("[]") : salesText);
            const QString currentId = self->sale().id.value_or(QString());
            for (const Json &s : sales) {
                // Looks for the bill on screen among the bills of the picked table. Entries that
                // are no object or have no text id are passed over, since reading them as a string
                // would throw.
                if (s.is_object() && s.contains("id") && s["id"].is_string()
                    && QString::fromStdString(s["id"].get<std::string>()) == currentId)
                    isCurrentSale = true;
            }
        } catch (const JsonError &) {
            return; // no readable bills: nothing to merge with
        }
        QVariantMap args;
        args.insert(sale_merge_table_dialog::argTitle, translate(QStringLiteral("bill_list")));
        args.insert(sale_merge_table_dialog::argIsCurrentSale, isCurrentSale);
        args.insert(sale_merge_table_dialog::argSales, salesText.isEmpty() ? QStringLiteral("[]") : salesText);
        args.insert(sale_merge_table_dialog::argTable, picked.value(sale_select_table_dialog::selectedTable));
        ui_port::get().showDialog(sale_merge_table_dialog::name, args);
    })));
    ui_port::get().showDialog(sale_select_table_dialog::name, args);
}

void SaleController::_onMergeBillPressed()
{
    // As with tables, a bill whose lines are all voided still passes this check.
    if (!hasLines(sale())) {
        refuse("merge_bills", "you_cannot_merge_bill_with_empty_sale_product");
        return;
    }
    if (mergeSale()) {
        refuse("merge_bills", "please_submit_your_order");
        return;
    }
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(sale_merge_bill_dialog::argTitle, translate(QStringLiteral("bill_list")));
    ui_port::get().showDialog(sale_merge_bill_dialog::name, args);
}

void SaleController::_onSplitBillPressed()
{
    // Only lines not voided count, and each must have been saved: a split saves the parts itself.
    const std::vector<SaleProductModel> active = sale().active_sale_products();
    if (active.empty()) {
        refuse("split_bills", "sale_product_cannot_empty");
        return;
    }
    // One unsaved line refuses the whole split: with two saved lines and a third just added, whose
    // id is still empty, the cashier is asked to submit first.
    for (const SaleProductModel &l : active) {
        if (uuid::isEmpty(l.id.value_or(QString()))) {
            refuse("split_bills", "please_submit_your_order");
            return;
        }
    }
    if (ui_port::isInstalled())
        ui_port::get().navigate(sale_split_bill_screen::route, {});
}
