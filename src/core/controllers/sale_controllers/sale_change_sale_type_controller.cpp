/*
 * Marks the open bill's sale type in a list of copies and applies the type the cashier presses. A
 * press takes one of three roads: the same type only closes the dialog; a type that needs a table
 * the bill lacks opens the table chooser, whose answer arrives in onTablePicked; otherwise the
 * open bills are read and counted first. Each road that completes ends in finish, which closes the
 * dialogs and redraws the bill through the shared SaleController.
 */
#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/languages/language.h"
#include "core/services/sale_service/i_sale_service.h"

SaleChangeSaleTypeController::SaleChangeSaleTypeController()
    : saleController(Registry::instance().put<SaleController>()), saleService(locator().get<ISaleService>())
{
}

void SaleChangeSaleTypeController::onInit()
{
    Controller::onInit();
    isLoading = true;
    onInitState();
}

void SaleChangeSaleTypeController::onInitState()
{
    // Copies, so the marking never touches the reference list.
    std::vector<SaleTypeModel> copies;
    for (const SaleTypeModel &t : App::saleTypeList)
        copies.push_back(SaleTypeModel::fromJson(t.toJson()));
    if (saleController) {
        const std::optional<QString> current = saleController->sale().sale_type;
        for (SaleTypeModel &t : copies) {
            if (current && t.sale_type_name == current) {
                t.is_selected = true;
                break;
            }
        }
    }
    saleTypes = std::move(copies);
    isLoading = false;
}

QCoro::Task<void> SaleChangeSaleTypeController::onSaleTypePressed(SaleTypeModel saleType)
{
    QPointer<SaleChangeSaleTypeController> self(this);
    // One choice at a time: a second press during the read would otherwise change the bill twice.
    if (!saleController || m_isCounting)
        co_return;
    SaleController *sc = saleController;
    const QString name = saleType.sale_type_name.value_or(QString());
    // Names are compared exactly, case and blanks included.
    if (saleType.sale_type_name != sc->sale().sale_type) {
        const bool usesTables = saleType.is_order_use_table == true;
        // A missing table id and an id of 0 or less both count as having no table.
        if (usesTables && sc->sale().table_id.value_or(0) <= 0) {
            if (!ui_port::isInstalled())
                co_return;
            QVariantMap args;
            args.insert(sale_select_table_dialog::argTitle, translate(QStringLiteral("choose_a_table")));
            args.insert(sale_select_table_dialog::argTable, json::dump(TableModel {}.toJson()));
            args.insert(sale_select_table_dialog::argSaleType, json::dump(saleType.toJson()));
            // With both locks off, tables can be picked whether or not they have open bills.
            args.insert(sale_select_table_dialog::argIsChangeLockTable, false);
            args.insert(sale_select_table_dialog::argIsMergeLockTable, false);
            // Runs after this coroutine has ended, so it carries its own copy of the sale type and
            // a guarded pointer to the controller.
            args.insert(sale_select_table_dialog::argOnSelected,
                QVariant::fromValue(UiValueCallback([self, saleType](const QVariant &v) {
                    if (!self)
                        return;
                    const QVariantMap picked = v.toMap();
                    try {
                        const TableModel table = TableModel::fromJson(
                            json::parse(picked.value(sale_select_table_dialog::selectedTable).toString()));
                        // An empty text reads as "[]", a table without open bills.
                        const QString salesText = picked.value(sale_select_table_dialog::selectedSales).toString();
                        QStringList seen;
                        for (const SaleModel &bill :
                            json::listFromText<SaleModel>(salesText.isEmpty() ? QStringLiteral("[]") : salesText))
                            seen.append(bill.id.value_or(QString()));
                        self->onTablePicked(saleType, table, seen);
                    } catch (const JsonError &) {
                        // no readable table: the bill stays as it is and the dialog open
                    }
                })));
            ui_port::get().showDialog(sale_select_table_dialog::name, args);
            // The bill is still unchanged here; onTablePicked sets table and type together, so
            // leaving the chooser changes nothing.
            co_return;
        }

        m_isCounting = true;
        isLoading = true;
        auto read = saleService.onGetSaleList(App::currentOutlet, true, saleType);
        const std::vector<SaleModel> sales = co_await read;
        if (!self)
            co_return;
        m_isCounting = false;
        // Fetched again because the sale controller may have gone during the read, which would
        // leave the earlier plain pointer dangling.
        sc = saleController;
        if (!sc) {
            isLoading = false;
            co_return;
        }
        int count = 0;
        if (usesTables) {
            const std::optional<int> tableId = sc->table().id;
            for (const SaleModel &s : sales) {
                // The tableId test matters because two empty optionals compare equal: without it,
                // a missing table id would count every bill that has no table.
                if (tableId && s.table_id == tableId)
                    ++count;
            }
        } else {
            // The bill on screen is added to those read: three bills give 4.
            count = int(sales.size()) + 1;
        }
        sc->totalBill = count;
        isLoading = false;
        // Type and count are written only after the read, so the bill keeps its old type while
        // waiting.
        sc->sale.raw().sale_type = name;
        sc->saleType = saleType;
    }
    finish(1);
}

void SaleChangeSaleTypeController::onTablePicked(
    const SaleTypeModel &saleType, const TableModel &table, const QStringList &tableBills)
{
    SaleController *sc = saleController;
    if (!sc)
        return;
    const int tableBillCount = int(tableBills.size());
    sc->table = table;
    sc->oldTable = table;
    // The bill goes onto that table only while no other station has put a bill on it since the picker showed it.
    sc->movedTableSeen = tableBills;
    sc->sale.raw().table_id = table.id;
    sc->sale.raw().table_name = table.table_name;
    sc->sale.raw().sale_type = saleType.sale_type_name;
    sc->saleType = saleType;
    // The table's open bills plus this one: two bills there give 3.
    sc->totalBill = tableBillCount + 1;
    // Two dialogs are open on this road, the table chooser and the sale-type dialog beneath it;
    // the chooser does not close itself.
    finish(2);
}

void SaleChangeSaleTypeController::finish(int dialogsToClose)
{
    // Closing the dialog may remove this controller: nothing of it is touched afterwards.
    const QPointer<SaleController> sc = saleController;
    for (int i = 0; i < dialogsToClose; ++i)
        App::onCloseDialog();
    if (sc) {
        // The callers edited the bill through raw(), and the refresh after this is the one that
        // redraws it.
        sc->_loadSaleMoreOption();
        sc->sale.refresh();
    }
}
