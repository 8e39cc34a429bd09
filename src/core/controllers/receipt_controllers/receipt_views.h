#pragma once

#include "core/models/sale_models/sale_model.h"

// The pages of the receipts that show a sale opened for editing from them.
namespace receipt_views {

// A receipt opened for editing was saved: its detail shows the sale as saved, and the closed and void receipt lists
// that are open under it read their rows and figures again, so that the cashier coming back sees what is saved.
void showSaved(const SaleModel &saved);

} // namespace receipt_views
