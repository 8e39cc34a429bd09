#pragma once

#include "core/models/json_codec.h"

// The payment summary the customer display shows once a bill has been paid.
struct SalePaymentCustomerDisplayModel
{
    double paid_amount = 0.0;
    double change_amount = 0.0;
    double receive_amount = 0.0;

    Json toJson() const;
};
