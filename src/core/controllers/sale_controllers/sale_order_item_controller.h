#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/sale_product_model.h"

#include <QPointer>
#include <optional>
#include <vector>

class SaleController;

// The kitchen-group form of the bill lines: the shown lines cut into kitchen groups, the selection kept
// in step with the sale controller, and a line moved within its group by drag and drop. It holds no
// bill: it reads and replaces the live sale controller's.
class SaleOrderItemController : public Controller
{
    Q_OBJECT
public:
    SaleOrderItemController();

    // The live sale controller, found (never created): the sale screen registered it first.
    QPointer<SaleController> saleController;
    Observable<std::optional<SaleProductModel>> selectedSaleProduct;

    // The groups of the bill on screen: lines in the bill (valid until the bill changes), ordered by
    // kitchen group sort order, then line sort order; one group per kitchen group sort order.
    std::vector<std::vector<const SaleProductModel *>> getSaleProductHeaderGroup() const;
    // A line of the bill (by address), or none to clear the selection.
    void onSaleProductSelectChanged(const SaleProductModel *line);
    // Moves a line within its group; a drop into another group changes nothing.
    void onItemReorder(int oldItemIndex, int oldListIndex, int newItemIndex, int newListIndex);
    // Groups keep their order.
    void onListReorder(int oldListIndex, int newListIndex);

    // A line shows in the line lists when its status says so; a status the server does not know
    // hides it.
    static bool isVisibleLine(const SaleProductModel &line);
};
