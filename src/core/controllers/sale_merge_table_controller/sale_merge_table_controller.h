#pragma once

#include "core/app/controller.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>
#include <vector>

class SaleController;

// The bill list of the table picked for a merge by table: the "new_bill" tile moves the bill on screen to
// that table, a bill of the table takes in the bill on screen (sale_merge_steps.h).
class SaleMergeTableController : public Controller
{
    Q_OBJECT
public:
    SaleMergeTableController();

    QPointer<SaleController> saleController;
    std::vector<SaleModel> sales; // the table's open bills of the sale type, printed ones included
    TableModel table;

    void onInitState(std::vector<SaleModel> bills, TableModel pickedTable);
    // A bill of the table, or none for the "new_bill" tile.
    QCoro::Task<void> onMergePressed(std::optional<SaleModel> bill);
    // The bill on screen goes to `table` as a bill of its own there.
    void onMoveConfirmed();
    bool isMerging() const { return m_isMerging; }

private:
    bool m_isMerging = false; // taps do nothing while a merge runs
};
