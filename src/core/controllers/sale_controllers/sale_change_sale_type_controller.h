#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_type_model.h"
#include "core/models/table_models/table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <vector>

class ISaleService;
class SaleController;

// The change-sale-type dialog: every sale type with the bill's own marked; a choice sets the sale type
// of the open bill, asking first for a table when the new type uses tables and the bill has none, and
// recounts the open bills the switch-bill action can offer. Nothing is saved here.
class SaleChangeSaleTypeController : public Controller
{
    Q_OBJECT
public:
    SaleChangeSaleTypeController();

    QPointer<SaleController> saleController; // the live sale controller, found or created
    Observable<bool> isLoading { true };
    Observable<std::vector<SaleTypeModel>> saleTypes;
    ISaleService &saleService;

    void onInit() override;
    // Copies of App::saleTypeList, the first whose name equals the bill's sale type marked.
    void onInitState();
    QCoro::Task<void> onSaleTypePressed(SaleTypeModel saleType);
    // The table picked for a type that uses tables, with the ids of that table's open bills of the type.
    void onTablePicked(const SaleTypeModel &saleType, const TableModel &table, const QStringList &tableBills);

private:
    void finish(int dialogsToClose);
    bool m_isCounting = false; // a choice is reading the bill count: further choices wait for it
};
