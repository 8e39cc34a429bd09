#include "core/controllers/sale_controllers/membership_card_sale.h"

namespace membership_card_sale {

namespace {
IMembershipCardSale *&slot()
{
    static IMembershipCardSale *sale = nullptr;
    return sale;
}
} // namespace

IMembershipCardSale *get()
{
    return slot();
}

void install(IMembershipCardSale *sale)
{
    slot() = sale;
}

} // namespace membership_card_sale
