// The entries of the sale screen's more-options list.

#include "core/controllers/sale_controllers/sale_controller.h"

void SaleController::_loadSaleMoreOption()
{
    // The entries are the more-options menu's; a bill that changed hands only tells the screens.
    moreOptions.refresh();
}
