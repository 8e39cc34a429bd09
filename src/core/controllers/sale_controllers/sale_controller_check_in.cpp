// Check-in tables: the elapsed time of the bill and its check-out.

#include "core/controllers/sale_controllers/sale_controller.h"

QCoro::Task<void> SaleController::getCheckInDuration()
{
    // The elapsed time is kept by the check-out side; the text stays as it is.
    co_return;
}
