/*
 * Writes the three payment amounts to JSON; each is sent as held, none being calculated from the
 * others.
 */
#include "core/models/socket_models/sale_payment_customer_display_model.h"

Json SalePaymentCustomerDisplayModel::toJson() const
{
    Json j;
    json::put(j, "paid_amount", json::write(paid_amount));
    json::put(j, "change_amount", json::write(change_amount));
    json::put(j, "receive_amount", json::write(receive_amount));
    return j;
}
