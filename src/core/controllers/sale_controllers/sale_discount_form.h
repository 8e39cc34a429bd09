#pragma once

#include "core/models/sale_models/sale_discount_selected_model.h"

#include <QtGlobal>
#include <memory>

// The discount form of the sale screen while its dialog or sheet is open (sale_controller_discount_openers.cpp).
struct SaleDiscountForm
{
    // The form's last report.
    std::shared_ptr<SaleDiscountSelectedModel> choice;
    // The form is the phone sheet (else the dialog); the number tells the sheet's openings apart.
    bool inSheet = false;
    quint64 sheetOpening = 0;
};
