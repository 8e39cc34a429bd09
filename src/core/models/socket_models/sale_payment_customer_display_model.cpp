#include "core/models/socket_models/sale_payment_customer_display_model.h"

Json SalePaymentCustomerDisplayModel::toJson() const
{
    Json j;
    j["paid_amount"] = json::write(paid_amount);
    j["change_amount"] = json::write(change_amount);
    j["receive_amount"] = json::write(receive_amount);
    return j;
}
