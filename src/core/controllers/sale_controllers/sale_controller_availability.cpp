// Which bill and line actions the sale screens offer and enable.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"

bool SaleController::getIsCheckInTable() const
{
    return App::systemHasFeature(QStringLiteral("CHIO")) && table().require_check_in == true;
}
