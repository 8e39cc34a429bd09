#include "core/controllers/receipt_controllers/receipt_views.h"

#include "core/app/registry.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/sale_receipt_detail_controller.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"

namespace receipt_views {

void showSaved(const SaleModel &saved)
{
    // Not awaited: each shows its own loading, and the sale screen goes on meanwhile.
    Registry::instance().put<SaleReceiptDetailController>()->onInitState(saved);
    if (auto *closed = Registry::instance().find<CloseSaleController>())
        closed->closeSaleOnRefresh();
    if (auto *voided = Registry::instance().find<VoidSaleController>())
        voided->voidSaleOnRefresh();
}

} // namespace receipt_views
